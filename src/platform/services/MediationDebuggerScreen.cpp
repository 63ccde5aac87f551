/*
 * Builds a panel of text rows in code and returns its component. Show closes an open screen it
 * finds, creates a root object that outlives scene changes, then adds a row for each line; a click
 * on the root's button calls Close, which destroys the root and the rows under it.
 */
#include "platform/services/MediationDebuggerScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiBuilders.h"

namespace engine {

MediationDebuggerScreen* MediationDebuggerScreen::Show(Scene& scene, const std::vector<std::string>& lines) {
    if (auto* open = scene.FindObjectOfType<MediationDebuggerScreen>(false)) open->Close();
    auto* root = RectTransform::CreateObject(scene, "MediationDebuggerScreen");
    GameObject* o = root->gameObject();
    o->AddComponent<Canvas>()->SetSortingOrder(30500);
    scene.DontDestroyOnLoad(o);
    o->AddComponent<Image>()->SetColor({0.08f, 0.10f, 0.16f, 0.96f});
    auto* screen = o->AddComponent<MediationDebuggerScreen>();
    o->AddComponent<Button>()->onClick.Subscribe([screen] { screen->Close(); });
    // Rows go down in steps of 84: -80, -164, -248, leaving 4 between boxes 80 high.
    float y = -80.0f;
    for (const auto& line : lines) {
        auto* rt = MakeBox(scene, "Line", root, {0.5f, 1.0f}, {0.0f, y}, {1020.0f, 80.0f});
        AddWords(rt->gameObject(), line, 38, Color::White())->SetAlignment(TextAnchor::MiddleLeft);
        y -= 84.0f;
    }
    return screen;
}

void MediationDebuggerScreen::Close() { engine::Destroy(gameObject()); }

}  // namespace engine
