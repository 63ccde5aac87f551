/*
 * Shows the console's options as a panel built in code, with buttons that act on them. Each frame
 * Update reads the trigger, makes the panel match the console's open state and then rewrites the
 * row texts. The console holds the values: a button only calls it, and the next Refresh shows the
 * result. Rows are matched to AllOptions by position, and a change in the number of options
 * rebuilds the whole panel.
 */
#include "platform/services/DebugConsoleOverlay.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/InGameDebugConsoleService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiBuilders.h"

namespace engine {
namespace {

constexpr int kSortingOrder = 31000;  // above the game and a playing video
constexpr float kRowHeight = 96.0f;

Button* SmallButton(Scene& scene, RectTransform* parent, const std::string& name, Vec2 at, float width,
                    const std::string& label) {
    auto* rt = MakeBox(scene, name, parent, {1.0f, 0.5f}, at, {width, kRowHeight - 16.0f});
    rt->gameObject()->AddComponent<Image>()->SetColor({0.30f, 0.34f, 0.42f, 1.0f});
    auto* b = rt->gameObject()->AddComponent<Button>();
    MakeWords(scene, rt, label, 40, Color::White());
    return b;
}

// True only in a frame where at least three fingers are down and one has just landed, so holding
// them does not toggle the console again on each frame.
bool ThreeFingerTap() {
    if (Input::touchCount() < 3) return false;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

void DebugConsoleOverlay::Update() {
    if (!console) return;
    if (console->IsTriggerEnabled() && (Input::GetKeyDown(KeyCode::F1) || ThreeFingerTap())) {
        if (console->IsOpen())
            console->Close();
        else
            console->Open();
    }
    // Covers both a console just opened and options added or removed while it is open: going from
    // 5 to 6 options rebuilds the rows and their buttons.
    if (console->IsOpen() && (!panel_ || builtFor_ != console->AllOptions().size())) {
        Teardown();
        Build();
    }
    // The Close button only closes the console and leaves the panel to this line, so the button is
    // not destroyed from inside its own click callback.
    if (!console->IsOpen() && panel_) Teardown();
    if (panel_) Refresh();
}

// The panel is a root object of its own, not a child of this one, so it has to be destroyed
// explicitly.
void DebugConsoleOverlay::OnDestroy() { Teardown(); }

std::vector<std::string> DebugConsoleOverlay::ShownLines() const {
    std::vector<std::string> out;
    for (auto* t : rows_) out.push_back(t->text());
    return out;
}

void DebugConsoleOverlay::Build() {
    Scene& scene = *gameObject()->scene();
    auto* root = RectTransform::CreateObject(scene, "DebugConsole");
    panel_ = root->gameObject();
    panel_->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    scene.DontDestroyOnLoad(panel_);
    auto* back = RectTransform::CreateObject(scene, "Backdrop", root);
    back->StretchToParent();
    back->gameObject()->AddComponent<Image>()->SetColor({0.05f, 0.06f, 0.09f, 0.92f});

    auto* title = MakeBox(scene, "Title", root, {0.5f, 1.0f}, {0.0f, -40.0f}, {1000.0f, 100.0f});
    MakeWords(scene, title, "Debug options", 60, Color::White());
    auto* close = MakeBox(scene, "CloseButton", root, {1.0f, 1.0f}, {-30.0f, -40.0f}, {180.0f, 100.0f});
    close->gameObject()->AddComponent<Image>()->SetColor({0.6f, 0.2f, 0.2f, 1.0f});
    close->gameObject()->AddComponent<Button>()->onClick.Subscribe([this] { console->Close(); });
    MakeWords(scene, close, "Close", 44, Color::White());

    rows_.clear();
    auto options = console->AllOptions();
    builtFor_ = options.size();
    // Rows step down by kRowHeight from here: -170, -266, -362 and so on.
    float y = -170.0f;
    for (const DebugOption* o : options) {
        // Copied for the callbacks, which run long after this loop and look the option up by name
        // on each press instead of holding the pointer o.
        std::string name = o->name;
        auto* row = MakeBox(scene, "Row_" + name, root, {0.5f, 1.0f}, {0.0f, y}, {1040.0f, kRowHeight});
        auto* label = MakeBox(scene, "Label", row, {0.0f, 0.5f}, {10.0f, 0.0f}, {700.0f, kRowHeight});
        Text* t = MakeWords(scene, label, "", 40, Color::White());
        t->SetAlignment(TextAnchor::MiddleLeft);
        rows_.push_back(t);
        // The row callbacks capture this pointer rather than the overlay, so the console must
        // outlive the panel.
        InGameDebugConsoleService* c = console;
        switch (o->kind) {
            case DebugOptionKind::Button:
                SmallButton(scene, row, "Press", {-10.0f, 0.0f}, 220.0f, "Run")
                    ->onClick.Subscribe([c, name] { c->Press(name); });
                break;
            case DebugOptionKind::Toggle:
                SmallButton(scene, row, "Flip", {-10.0f, 0.0f}, 220.0f, "Switch")->onClick.Subscribe([c, name] {
                    // Read at press time, so a value changed elsewhere since the panel was built
                    // is still flipped correctly; no value means no change.
                    auto v = c->ToggleValue(name);
                    if (v) c->SetToggle(name, !*v);
                });
                break;
            case DebugOptionKind::Number:
                SmallButton(scene, row, "Plus", {-10.0f, 0.0f}, 100.0f, "+")->onClick.Subscribe([c, name] {
                    if (auto v = c->NumberValue(name)) c->SetNumber(name, *v + 1.0);
                });
                // Sits 110 to the left of Plus: its width of 100 and a gap of 10.
                SmallButton(scene, row, "Minus", {-120.0f, 0.0f}, 100.0f, "-")->onClick.Subscribe([c, name] {
                    if (auto v = c->NumberValue(name)) c->SetNumber(name, *v - 1.0);
                });
                break;
            // Text options get no button; their row only shows the value.
            case DebugOptionKind::Text: break;
        }
        y -= kRowHeight;
    }
    Refresh();
}

void DebugConsoleOverlay::Refresh() {
    auto options = console->AllOptions();
    // Bounded by both sizes, as the option list is fetched anew here and may differ in length from
    // the rows.
    for (std::size_t i = 0; i < rows_.size() && i < options.size(); ++i) {
        const DebugOption* o = options[i];
        // An option "Speed" in category "Game" reads "[Game] Speed = " and its value; a button has
        // no value, so its row stops at the name.
        std::string prefix = o->category.empty() ? "" : "[" + o->category + "] ";
        rows_[i]->SetText(o->kind == DebugOptionKind::Button
                              ? prefix + o->name
                              : prefix + o->name + " = " + InGameDebugConsoleService::ValueText(*o));
    }
}

void DebugConsoleOverlay::Teardown() {
    // The row pointers belong to texts inside the panel, so they are dropped before it is
    // destroyed. Calling this with no panel is harmless, which lets OnDestroy run it whether or
    // not the console was open.
    rows_.clear();
    builtFor_ = 0;
    if (panel_) engine::Destroy(panel_);
    panel_ = nullptr;
}

}  // namespace engine
