#include "app/AdsSceneParts.h"

#include "ads/MediationDebugger.h"
#include "debug/SROptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/DebugConsoleOverlay.h"
#include "platform/services/InGameDebugConsoleService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilders.h"

namespace {
// The mediation debugger's hot-spot: a clear square in the top-left corner, over every other canvas.
constexpr int kDebuggerSortingOrder = 29000;
constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};
constexpr engine::Vec2 kHotSpotSize{160.0f, 160.0f};
}  // namespace

void BuildAdsSceneParts(engine::Scene& scene) {
    SROptions::OnStartup();

    // The console's screen survives reloads, like the console; one is enough.
    if (auto* console = dynamic_cast<engine::InGameDebugConsoleService*>(engine::DebugConsoleService::Current());
        console && !scene.FindObjectOfType<engine::DebugConsoleOverlay>(true)) {
        auto* o = scene.CreateObject("DebugConsoleOverlay");
        scene.DontDestroyOnLoad(o);
        o->AddComponent<engine::DebugConsoleOverlay>()->console = console;
    }

    // A clear square in the top-left corner; only there when the settings ask for it.
    auto* root = engine::RectTransform::CreateObject(scene, "MediationDebuggerCanvas");
    root->gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(kDebuggerSortingOrder);
    auto* spot = engine::MakeBox(scene, "MediationDebugger", root, kTopLeft, {0.0f, 0.0f}, kHotSpotSize);
    auto* image = spot->gameObject()->AddComponent<engine::Image>();
    image->SetColor(engine::Color::Clear());
    spot->gameObject()->AddComponent<Kelm::Components::MediationDebugger>()->image = image;
}
