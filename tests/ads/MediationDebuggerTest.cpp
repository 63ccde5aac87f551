/*
 * Holds a finger on a hidden hot spot in simulated time and counts how often the scripted ad
 * network was asked for its debugger. HotSpot sets up the network, the setting and the component,
 * and undoes the shared state afterwards. One test walks through a long and then an interrupted
 * hold, the other checks that the setting switches the spot off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/KelmAds.h"
#include "ads/MediationDebugger.h"
#include "platform/core/GameObject.h"
#include "platform/services/ScriptedAdMediationService.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "sdk/Settings.h"
#include "support/Harness.h"

using Kelm::Components::MediationDebugger;

namespace {

struct HotSpot {
    burltest::Harness h;
    std::shared_ptr<engine::ScriptedAdMediationService> net = std::make_shared<engine::ScriptedAdMediationService>();
    MediationDebugger* spot = nullptr;
    engine::Image* image = nullptr;

    explicit HotSpot(bool enabled) {
        // The network and the setting are in place before the component is added, and the frame
        // comes last, so the component's first frame already sees both.
        engine::AdMediationService::SetCurrent(net);
        Kelm::Data::Settings::Reset();
        if (auto* s = Kelm::Data::Settings::Instance()) s->MediationDebugger = enabled;
        auto* o = h.scene().CreateObject("MediationDebugger");
        image = o->AddComponent<engine::Image>();
        spot = o->AddComponent<MediationDebugger>();
        h.StepFrame();
    }
    ~HotSpot() {
        // These are process-wide, so without the reset the next test would start with this one's
        // network and settings.
        Kelm::Core::KelmAds::ResetInstance();
        engine::AdMediationService::SetCurrent(nullptr);
        Kelm::Data::Settings::Reset();
    }
};

}  // namespace

TEST(MediationDebuggerHotSpot, HeldPastTwoSecondsOpensTheDebuggerOnce) {
    HotSpot t(true);
    ASSERT_TRUE(t.spot->gameObject()->activeSelf());
    engine::PointerEventData press;
    t.spot->OnPointerDown(press);
    EXPECT_EQ(t.image->color().a, t.spot->pressedColor.a);
    t.h.StepSeconds(1.9);
    EXPECT_EQ(t.net->DebuggerShownCount(), 0);
    // 1.9 s and then 2.1 s in total: the two checks close in on the two-second limit from both
    // sides.
    t.h.StepSeconds(0.2);
    EXPECT_EQ(t.net->DebuggerShownCount(), 1);
    t.h.StepSeconds(3.0);  // still held: the press was used up
    EXPECT_EQ(t.net->DebuggerShownCount(), 1);
    t.spot->OnPointerUp(press);
    EXPECT_EQ(t.image->color().a, 0.0f);

    // A short press opens nothing and starts from zero next time.
    t.spot->OnPointerDown(press);
    t.h.StepSeconds(1.0);
    t.spot->OnPointerUp(press);
    t.spot->OnPointerDown(press);
    // 1.0 s and 1.5 s would make 2.5 s if the hold time survived the release, and the count would
    // then rise to 2.
    t.h.StepSeconds(1.5);
    EXPECT_EQ(t.net->DebuggerShownCount(), 1);
}

TEST(MediationDebuggerHotSpot, HiddenUnlessTheSettingsAskForIt) {
    HotSpot t(false);
    EXPECT_FALSE(t.spot->gameObject()->activeSelf());
}
