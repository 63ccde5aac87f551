#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/SoundDirector.h"
#include "game/GameState.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "ui/MenuPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/UIManager.h"

namespace {
using engine::SoundSynth;

int Count(const std::vector<std::string>& v, const char* name) {
    return static_cast<int>(std::count(v.begin(), v.end(), std::string(name)));
}

// The bot plays one level with the signature stage on; the director's loops
// are sampled every frame by the state the game is in.
TEST(SoundDirectorScenario, TheSoundsFollowTheStagesOfALevel) {
    engine::SoundPlayer player;  // no device: silent, but it knows what it plays (it outlives the scene)
    burltest::GameHarness g(burltest::ConsentedLaunch({{"SkipSignatureStage", "false"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    AddSoundDirector(g.h().scene(), &player);
    AddAutoplayBot(g.h().scene());
    auto* bot = g.h().scene().FindObjectOfType<AutoplayBot>();

    std::map<std::string, std::map<GameState, float>> loudest;  // loop -> state -> highest volume
    const char* loops[] = {SoundSynth::kRasp, SoundSynth::kHum, SoundSynth::kHiss};
    ASSERT_TRUE(g.h().RunUntil(
        [&] {
            for (const char* l : loops) {
                float& v = loudest[l][g.state()];
                v = std::max(v, player.LoopVolume(l));
            }
            return bot->levelsPlayed() >= 1 && g.state() == GameState::Menu;
        },
        150.0));

    // Each loop is heard in its own stage and nowhere else.
    const std::map<std::string, GameState> home{{SoundSynth::kRasp, GameState::Scrape},
                                                {SoundSynth::kHum, GameState::Cut},
                                                {SoundSynth::kHiss, GameState::Paint}};
    for (const auto& [loop, byState] : loudest)
        for (const auto& [state, volume] : byState) {
            if (state == home.at(loop))
                EXPECT_GT(volume, 0.2f) << loop;
            else
                EXPECT_EQ(volume, 0.0f) << loop << " in " << GameStateName(state);
        }
    const std::vector<std::string>& played = player.History();
    EXPECT_GE(Count(played, SoundSynth::kTap), 3);    // Play, Done, the offer buttons
    EXPECT_GE(Count(played, SoundSynth::kPeel), 1);   // one per stencil
    EXPECT_EQ(Count(played, SoundSynth::kStamp), 1);  // the signature
    EXPECT_GE(Count(played, SoundSynth::kCoin), 3);   // the counter counts the sale up
    for (const char* l : loops) EXPECT_EQ(player.LoopVolume(l), 0.0f) << l;  // all quiet on the menu
}

// Buttons and switches made while the game runs tap from their first press, one
// frame after they were made, after the press has done what it does.
TEST(SoundDirectorScenario, WidgetsMadeLaterTapFromTheirFirstPress) {
    engine::SoundPlayer player;
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    AddSoundDirector(g.h().scene(), &player);
    g.StepFrames(1);
    auto* canvas = g.h().scene().Find("Canvas")->GetComponent<engine::RectTransform>();
    auto make = [&](const char* name, bool active) {
        auto* rt = engine::RectTransform::CreateObject(g.h().scene(), name, canvas);
        rt->SetSizeDelta({200, 200});
        rt->gameObject()->AddComponent<engine::Image>();
        rt->gameObject()->SetActive(active);
        return rt->gameObject();
    };
    std::vector<std::size_t> heardBefore;  // taps played when each press's own work ran
    auto* button = make("LateButton", true)->AddComponent<engine::Button>();
    button->onClick.Subscribe([&] { heardBefore.push_back(Count(player.History(), SoundSynth::kTap)); });
    engine::GameObject* hidden = make("LateSwitch", false);
    auto* toggle = hidden->AddComponent<engine::Toggle>();
    toggle->SetIsOn(false);
    g.StepFrames(1);
    player.ClearHistory();

    ASSERT_TRUE(g.h().Press("Canvas/LateButton"));
    EXPECT_EQ(Count(player.History(), SoundSynth::kTap), 1);
    EXPECT_EQ(heardBefore, std::vector<std::size_t>{0});
    // The switch wakes when it first shows, and taps when pressed on (not off).
    hidden->SetActive(true);
    g.StepFrames(1);
    ASSERT_TRUE(g.h().Press("Canvas/LateSwitch"));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Count(player.History(), SoundSynth::kTap), 2);
    ASSERT_TRUE(g.h().Press("Canvas/LateSwitch"));
    EXPECT_EQ(Count(player.History(), SoundSynth::kTap), 2);
    // Hooked once: waking again (shown after hidden) adds no second tap.
    hidden->SetActive(false);
    g.StepFrames(1);
    hidden->SetActive(true);
    g.StepFrames(1);
    ASSERT_TRUE(g.h().Press("Canvas/LateSwitch"));
    EXPECT_EQ(Count(player.History(), SoundSynth::kTap), 3);
}

TEST(SoundDirectorScenario, TheSoundSwitchMutesAtOnceAndIsRemembered) {
    std::vector<engine::PrefEntry> prefs;
    {
        engine::SoundPlayer player;
        burltest::GameHarness g(burltest::ConsentedLaunch());
        ASSERT_TRUE(g.RunUntilMenu());
        g.StepSeconds(0.5);
        AddSoundDirector(g.h().scene(), &player);
        g.StepFrames(1);
        EXPECT_FALSE(player.Muted());
        SettingsPopup* popup = g.h().scene().FindObjectOfType<UIManager>(true)->menuPanel->settingsPopup;
        ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsButton"));
        g.StepSeconds(0.3);
        ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsPopup/Container/Sound/Switch"));
        EXPECT_TRUE(player.Muted());  // before the next frame
        EXPECT_FALSE(popup->IsSoundOpen());
        player.ClearHistory();
        ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsPopup/Container/ExitButton"));
        g.StepFrames(2);
        EXPECT_TRUE(player.History().empty());  // the exit's tap is not heard

        prefs = g.Prefs();
    }
    // The next launch starts muted.
    auto o = burltest::ConsentedLaunch();
    o.prefsAtStart = prefs;
    engine::SoundPlayer second;
    burltest::GameHarness next(o);
    ASSERT_TRUE(next.RunUntilMenu());
    AddSoundDirector(next.h().scene(), &second);
    next.StepFrames(1);
    EXPECT_TRUE(second.Muted());
}

}  // namespace
