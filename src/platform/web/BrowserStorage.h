#pragma once
// The browser's localStorage for this page's origin: texts under text keys,
// kept across reloads. A private window, a full quota or storage switched off
// by the user make writes fail (Set returns false) and reads find nothing.
#include <optional>
#include <string>

namespace engine {

class BrowserStorage {
public:
    static std::optional<std::string> Get(const std::string& key);
    // One item, written whole or not at all.
    static bool Set(const std::string& key, const std::string& value);
    static void Remove(const std::string& key);
    static bool Available();
};

}  // namespace engine
