#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/HapticType.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/math/Camera.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/AsyncGPUReadback.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "stages/ScrapeManager.h"
#include "stages/Scraper.h"
#include "support/GameHarness.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/StorePanel.h"
#include "ui/UIManager.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;
using engine::Vec3;

// Marks exactly `count` of the mask's sampled pixels (every 4th each way) as scraped.
void ScrapeSamples(engine::PaintableTexture& mask, int count) {
    engine::RenderTexture& t = *mask.current();
    t.Fill(engine::Color32{0, 0, 0, 0});
    int done = 0;
    for (int y = 0; y < t.height() && done < count; y += 4)
        for (int x = 0; x < t.width() && done < count; x += 4, ++done) t.SetPixel32(x, y, {255, 255, 255, 255});
}

class ScrapeStageScenario : public ::testing::Test {
protected:
    void TearDown() override { engine::AsyncGPUReadback::Reset(); }
};

TEST_F(ScrapeStageScenario, DraggingOverTheBarkScrapesItThenTheToolLeavesAndTheCutStarts) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    ASSERT_NE(s->Paintable(), nullptr);
    EXPECT_EQ(s->Paintable()->SampledCount(), 0);
    EXPECT_FLOAT_EQ(s->WoodMinY(), s->levelTopY + 0.001f);

    ASSERT_TRUE(d.ScrapeUntilDone());
    EXPECT_GE(s->PaintPercentage(), 0.99f);
    EXPECT_GE(s->Paintable()->SampledShare(), 0.99f);
    EXPECT_FALSE(s->scrapedWoodParent->activeSelf());
    EXPECT_TRUE(s->IsGameplayActive());  // the tool is still on its way out
    // While scraping, the tool sat on the wood and spun; chips flew and the finger felt it.
    EXPECT_GT(s->scraper->currentTurnSpeed, 100.0f);
    EXPECT_FALSE(g.haptics().Played().empty());
    EXPECT_TRUE(std::all_of(g.haptics().Played().begin(), g.haptics().Played().end(),
                            [](int p) { return p == static_cast<int>(HapticType::LightImpact); }));
    EXPECT_GT(s->scrapeParticle->particleCount(), 0);

    // 0.5 s wait, 0.5 s move out, 0.5 s wait, hidden, 0.25 s: then the cut stage.
    const double finishingAt = engine::Time::timeAsDouble();
    d.Lift();
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Cut; }, 3.0));
    EXPECT_NEAR(engine::Time::timeAsDouble() - finishingAt, 1.75, 3.5 / 60.0);
    EXPECT_FALSE(s->IsGameplayActive());
    EXPECT_FALSE(s->scraper->gameObject()->activeSelf());
    EXPECT_NEAR(glm::distance(s->scraper->transform().position(), s->OffScreenLocation()), 0.0f, 1e-3f);

    auto starts = g.analytics().EventsNamed("level_start");
    auto finishes = g.analytics().EventsNamed("level_finish");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(std::get<std::string>(finishes[0].Find("level_type")->value), "ScrapeLevel");
    EXPECT_EQ(std::get<std::string>(finishes[0].Find("result")->value), "lose");
}

TEST_F(ScrapeStageScenario, NinetyNinePercentIsTheLine4055Of4096KeepsScraping4056Ends) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    ASSERT_EQ(s->Paintable()->width(), 256);
    ASSERT_EQ(s->Paintable()->SampleTotal(), 4096);

    ScrapeSamples(*s->Paintable(), 4055);
    g.StepFrames(12);  // several read-backs answer
    EXPECT_NEAR(s->PaintPercentage(), 4055.0f / 4096.0f, 1e-6f);
    EXPECT_FALSE(s->IsFullyPainted());
    EXPECT_FALSE(s->IsFinishing());

    ScrapeSamples(*s->Paintable(), 4056);
    g.StepFrames(12);
    EXPECT_NEAR(s->PaintPercentage(), 4056.0f / 4096.0f, 1e-6f);
    EXPECT_TRUE(s->IsFullyPainted());
    EXPECT_TRUE(s->IsFinishing());
}

TEST_F(ScrapeStageScenario, ATouchInItsFirstFrameDoesNotScrapeAndTheToolMovesFromTheNextFrame) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    const engine::Vec2 at = d.AimAt({0.1f, s->WoodMinY(), 0.1f}, s->scraperOffset);

    const Vec3 before = s->scraper->transform().position();
    g.h().TouchDown(at);
    g.StepFrames(1);
    EXPECT_EQ(s->Paintable()->SampledCount(), 0);
    EXPECT_FALSE(s->scraper->IsTurning);
    // Not on the play field yet: the tool only eases 10 % toward its rest point.
    const Vec3 p1 = s->scraper->transform().position();
    EXPECT_NEAR(glm::distance(p1, before + (s->ScraperLocation() - before) * 0.1f), 0.0f, 1e-5f);

    g.StepFrames(1);  // the finger is held: now it scrapes
    EXPECT_GT(s->Paintable()->SampledCount(), 0);
    EXPECT_TRUE(s->scraper->IsTurning);
    // 18 x frame time of the way toward the touch on the wood, at the scraping height.
    const Vec3 goal{0.1f, s->WoodMinY(), 0.1f};
    const Vec3 expected = p1 + (goal - p1) * (18.0f / 60.0f);
    EXPECT_NEAR(glm::distance(s->scraper->transform().position(), expected), 0.0f, 2e-3f);
}

TEST_F(ScrapeStageScenario, TouchesOverTheUiNeverScrape) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    // A panel over the whole screen.
    auto* canvasObject = g.h().scene().CreateObject("TestCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* panel = engine::RectTransform::CreateObject(g.h().scene(), "Cover", canvasObject->GetComponent<engine::RectTransform>());
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    auto* image = panel->gameObject()->AddComponent<engine::Image>();

    const engine::Vec2 at = d.AimAt({0.0f, s->WoodMinY(), 0.0f}, s->scraperOffset);
    g.h().TouchDown(at);
    g.StepFrames(20);
    EXPECT_EQ(s->Paintable()->SampledCount(), 0);
    EXPECT_FALSE(s->scraper->IsTurning);

    image->SetRaycastTarget(false);  // the same finger, no longer over the UI
    g.StepFrames(2);
    EXPECT_GT(s->Paintable()->SampledCount(), 0);
}

TEST_F(ScrapeStageScenario, BeforeTheDelayedStartTouchesDoNothingAndOnlyTheFirstStartCounts) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.data().CurrentLevel = 1;  // the store opens before this scrape and holds its start
    g.game()->StartGameplay();
    ScrapeManager* s = g.scrape();
    // The store is made see-through here so the finger reaches the bark: only the
    // stage's own rule holds the scrape back.
    StorePanel* store = g.h().scene().FindObjectOfType<UIManager>(true)->storePanel;
    ASSERT_TRUE(store->IsShown());
    store->canvasGroup->SetBlocksRaycasts(false);
    store->canvasGroup->SetInteractable(false);
    g.StepSeconds(1.05);
    g.h().TouchDown(StageDriver(g).AimAt({0.0f, s->WoodMinY(), 0.0f}, s->scraperOffset));
    g.StepFrames(10);
    EXPECT_EQ(s->Paintable()->SampledCount(), 0);
    EXPECT_FALSE(s->DelayedGameplayStarted());
    s->ExecuteDelayedGameplayStart();
    s->ExecuteDelayedGameplayStart();
    EXPECT_TRUE(s->DelayedGameplayStarted());
    g.StepFrames(2);
    EXPECT_GT(s->Paintable()->SampledCount(), 0);
}

TEST_F(ScrapeStageScenario, AFailedReadBackIsLoggedAndLeavesTheShare) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    ScrapeSamples(*s->Paintable(), 2048);
    g.StepFrames(6);
    ASSERT_NEAR(s->PaintPercentage(), 0.5f, 1e-6f);

    ScrapeSamples(*s->Paintable(), 4096);
    engine::AsyncGPUReadback::SetFailNext(true);
    g.StepFrames(1);
    // The check in flight when the mask changed still reads 0.5; the failed one changes nothing.
    g.h().RunUntil([&] { return g.log().Contains("GPU Readback error!"); }, 0.5);
    EXPECT_TRUE(g.log().Contains("GPU Readback error!"));
    EXPECT_FALSE(s->IsFinishing());
    g.StepFrames(6);  // the next check reads the full mask
    EXPECT_TRUE(s->IsFinishing());
}

TEST_F(ScrapeStageScenario, AReadBackThatNeverAnswersIsDroppedAfterHalfASecondAndAskedAgain) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    g.StepFrames(6);  // let the checks in flight land
    engine::AsyncGPUReadback::SetNeverComplete(true);
    g.StepFrames(3);  // one request that will never answer
    engine::AsyncGPUReadback::SetNeverComplete(false);
    ScrapeSamples(*s->Paintable(), 4096);
    g.StepSeconds(0.4);
    EXPECT_FALSE(s->IsFinishing());  // still waiting for the lost answer
    g.StepSeconds(0.25);
    EXPECT_TRUE(s->IsFinishing());
    EXPECT_FALSE(g.log().Contains("GPU Readback error!"));
}

TEST_F(ScrapeStageScenario, WithoutAsynchronousReadBackTheMaskIsCopiedAtTheEndOfTheFrame) {
    GameHarness g(burltest::ConsentedLaunch());
    // The device's capability is read when the stage is created: a scene built on such a device.
    engine::AsyncGPUReadback::SetSupported(false);
    engine::SceneManager::LoadScene(0);
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    ScrapeSamples(*s->Paintable(), 1024);
    g.StepFrames(1);
    EXPECT_NEAR(s->PaintPercentage(), 0.25f, 1e-6f);  // read in the same frame
    ScrapeSamples(*s->Paintable(), 4056);
    g.StepFrames(2);
    EXPECT_TRUE(s->IsFinishing());
}

TEST_F(ScrapeStageScenario, ChangingTheWoodOnTheMenuChangesTheBarkAtOnce) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    ScrapeManager* s = g.scrape();
    auto& data = g.data();
    ASSERT_GE(data.woodData.size(), 2u);
    const int other = data.SelectedWoodIndex == 0 ? 1 : 0;
    data.SetSelectedWoodIndex(other, true);
    EXPECT_EQ(s->scrapePaintRenderer->material()->GetTexture("_Background"),
              static_cast<engine::Texture*>(data.woodData[static_cast<std::size_t>(other)].treeBarkTexture.get()));
}

// Where the tool goes: it comes in from off screen, rests on the side while no
// finger is on the play field, glides over the table at the scraping height
// without scraping, and keeps its place when the finger points at nothing.
TEST_F(ScrapeStageScenario, TheToolRestsGlidesOverTheTableAndHoldsStillOverNothing) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ScrapeManager* s = g.scrape();
    Vec3 offScreen = engine::Camera::main()->ViewportToWorldPoint(Vec3(1.5f, 0.5f, 1.5f));
    offScreen.y = 0.4f;
    g.game()->StartGameplay();
    EXPECT_TRUE(s->scraper->gameObject()->activeSelf());
    EXPECT_NEAR(glm::distance(s->scraper->transform().position(), offScreen), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s->ScraperLocation().y, 0.4f);

    s->ExecuteDelayedGameplayStart();
    g.StepSeconds(1.05);  // 10 % of the way a frame
    EXPECT_NEAR(glm::distance(s->scraper->transform().position(), s->ScraperLocation()), 0.0f, 5e-3f);
    EXPECT_FALSE(s->scraper->IsTurning);

    g.h().TouchDown(d.AimAt({0.65f, 0.1f, 0.0f}, s->scraperOffset));  // the table beside the bark
    g.StepSeconds(0.5);
    const Vec3 onTable = s->scraper->transform().position();
    EXPECT_NEAR(glm::distance(onTable, Vec3(0.65f, s->WoodMinY(), 0.0f)), 0.0f, 1e-3f);
    EXPECT_TRUE(s->scraper->IsTurning);
    EXPECT_EQ(s->Paintable()->SampledCount(), 0);

    g.h().scene().FindByName("GlideSurface")->SetActive(false);  // nothing under the finger now
    g.h().TouchMove(d.AimAt({0.7f, 0.1f, 0.3f}, s->scraperOffset));
    g.StepSeconds(0.5);
    EXPECT_NEAR(glm::distance(s->scraper->transform().position(), onTable), 0.0f, 1e-4f);
    EXPECT_TRUE(s->scraper->IsTurning);
}

// Chips fly and the phone pulses while the share grows, at most one pulse per
// 0.1 s; 0.2 s after the share stops growing both stop.
TEST_F(ScrapeStageScenario, ChipsAndPulsesFollowTheGrowingShareAndStopSoonAfter) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    d.StartScraping();
    ScrapeManager* s = g.scrape();
    g.haptics().Clear();
    const float y = s->WoodMinY() + 0.0005f;
    g.h().TouchDown(d.AimAt({-0.45f, y, 0.0f}, s->scraperOffset));
    for (int i = 1; i <= 60; ++i) {  // one second across the bark
        g.h().TouchMove(d.AimAt({-0.45f + 0.9f * static_cast<float>(i) / 60.0f, y, 0.0f}, s->scraperOffset));
        g.StepFrames(1);
    }
    EXPECT_FLOAT_EQ(s->scrapeParticle->emission().rateOverDistance, 100.0f);
    const std::size_t pulses = g.haptics().Played().size();
    EXPECT_GE(pulses, 8u);
    EXPECT_LE(pulses, 11u);

    g.h().TouchUp(d.AimAt({0.45f, y, 0.0f}, s->scraperOffset));
    g.StepSeconds(0.1);  // the last read-backs land: the share stops growing
    EXPECT_FLOAT_EQ(s->scrapeParticle->emission().rateOverDistance, 100.0f);
    g.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(s->scrapeParticle->emission().rateOverDistance, 0.0f);
    const std::size_t afterStop = g.haptics().Played().size();
    g.StepSeconds(1.0);
    EXPECT_EQ(g.haptics().Played().size(), afterStop);
    EXPECT_FALSE(s->IsFinishing());
}

}  // namespace
