#pragma once
// Authored data loaded by name from the content folder. Names are relative
// paths inside that folder; anything that would step outside it is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // The content folder found next to the program or in the source tree.
    static std::string DefaultRoot();
    // Full path for a name, or nothing when the name is not a safe relative path.
    static std::optional<std::string> Resolve(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name);
    static bool Exists(std::string_view name);
    // File names (relative to the root) directly inside a content sub-folder, sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension = "");
    static bool IsSafeName(std::string_view name);
};

}  // namespace engine
