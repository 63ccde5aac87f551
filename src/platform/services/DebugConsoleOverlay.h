#pragma once
// The debug console's screen: a panel over the game listing every option of
// the console with its value, where switches flip, numbers step by one and
// buttons press. F1 or a three-finger tap opens and closes it (while the
// console's trigger is enabled). It lives on an object that survives scene loads.
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class InGameDebugConsoleService;
class RectTransform;
class Text;

class DebugConsoleOverlay : public Component {
public:
    InGameDebugConsoleService* console = nullptr;

    bool IsShown() const { return panel_ != nullptr; }
    // The rows' value labels, in listing order (for a test to read what the screen shows).
    std::vector<std::string> ShownLines() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Teardown();
    void Refresh();

    GameObject* panel_ = nullptr;
    std::vector<Text*> rows_;
    std::size_t builtFor_ = 0;  // options listed when the panel was built
};

}  // namespace engine
