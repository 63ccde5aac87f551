/*
 * Drives the paint stage with simulated touches and checks what it shows, uses up and announces.
 * The tests launch the game, and most skip ahead to Paint, begin painting and wait for a stencil
 * before they spray, lift and confirm, since the can and the first stencil come 1.5 s after the
 * start. Dye levels are read from the shared game data, paint from the pixels of the stencil's
 * mask and the canvas, and announcements from counters subscribed to the stage's events. Timing
 * checks count in frames of 1/60 s and allow a few frames of slack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/services/ScriptedHapticsService.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/SprayCan.h"
#include "stages/Wobble.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;
using engine::Vec3;

// Pixels of a paint mask that carry any paint.
int PaintedPixels(const engine::RenderTexture& t) {
    // Pixels take four bytes and the fourth one is tested, at offsets 3, 7, 11 and so on; the
    // comparison adds 1 for a painted pixel and 0 for a bare one.
    int n = 0;
    const auto& bytes = t.bytes();
    for (std::size_t i = 3; i < bytes.size(); i += 4) n += bytes[i] > 0;
    return n;
}

// Looks the mask up anew on every call, so a check made after a layer change does not rely on a
// reference taken before it. The layer renderer must already carry a paintable texture with a
// current target, as nothing here tests for null.
engine::RenderTexture& StencilMask(PaintManager& p) {
    return *p.layerRenderer->GetComponent<engine::PaintableTexture>()->current();
}

// Returns a copy of the level at the time of the call, from the game data and not from the can.
// The indices are not checked, so they must name an existing palette and colour.
float Fullness(GameHarness& g, int palette, int colour) {
    return g.data().colorPaletteData[static_cast<std::size_t>(palette)].colorData[static_cast<std::size_t>(colour)].fullness;
}

// Counts the paint stage's events.
struct PaintEvents {
    // The handlers capture this, so the object must stay where it was built, uncopied, for as long
    // as the stage can raise these events. Counting starts at construction; anything raised
    // earlier is missed.
    explicit PaintEvents(PaintManager& p) {
        p.OnDyeConsuming.Subscribe([this] { ++consuming; });
        p.OnDyeConsumed.Subscribe([this](int, int) { ++consumed; });
        p.OnDyeConsumedUI.Subscribe([this](int, int) { ++consumedUI; });
        p.OnLayerInitialSpray.Subscribe([this] { ++initialSpray; });
        p.OnGameplayFinished.Subscribe([this] { ++finished; });
    }
    int consuming = 0, consumed = 0, consumedUI = 0, initialSpray = 0, finished = 0;
};

TEST(PaintStageScenario, StartingPaintingBringsTheCanAndTheFirstStencilAfterOneAndAHalfSeconds) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    EXPECT_TRUE(p->IsGameplayActive());
    // -1 means that no stencil has been brought in yet; the first one sets it to 0.
    EXPECT_EQ(p->CurrentLayerIndex, -1);
    EXPECT_TRUE(p->layerParentTransform->gameObject()->activeSelf());
    // The piece shows its own canvas, a copy of its wood.
    LevelAsset* asset = g.levels()->CurrentLevelInstance.levelAsset.get();
    ASSERT_NE(p->CanvasTexture(), nullptr);
    EXPECT_EQ(asset->innerRenderer->material()->mainTexture(), static_cast<engine::Texture*>(p->CanvasTexture()));
    EXPECT_EQ(p->AnimatedLayerTexture()->width(), 512);

    d.BeginPainting();
    // The wait is bracketed: nothing may show at 1.4 s, and the stencil must be there within 0.3 s
    // more, which pins the 1.5 s start.
    g.StepSeconds(1.4);
    EXPECT_EQ(d.lastSentLayer, -1);
    EXPECT_FALSE(p->sprayCan->gameObject()->activeSelf());
    ASSERT_TRUE(d.WaitForLayer(0, 0.3));
    EXPECT_TRUE(p->sprayCan->gameObject()->activeSelf());
    EXPECT_TRUE(p->layerRenderer->gameObject()->activeSelf());
    // The cast to the base type gives both pointers the same type for the comparison; it is
    // identity that is checked, not equal pixels.
    EXPECT_EQ(p->layerRenderer->material()->GetTexture("_Background"),
              static_cast<engine::Texture*>(g.levels()->CurrentLevelInstance.levelData->layerDatas[0].texture.get()));
    // Only the first delayed start counts.
    p->ExecuteDelayedGameplayStart();
    // Longer than the 1.5 s delay, so a second start, had it been accepted, would have had time to
    // run its course.
    g.StepSeconds(2.0);
    EXPECT_EQ(p->CurrentLayerIndex, 0);
}

TEST(PaintStageScenario, SprayingUsesDyeAtReduceColorAmountPerSecondAndAnnouncesAnEmptyCanOncePerTouchAndRelease) {
    // At 100 a full can lasts one second of spraying, so a painting frame takes 1/60 of it: 30
    // frames bring 1.0 down to 0.5.
    GameHarness g(burltest::ConsentedLaunch({{"ReduceColorAmount", "100"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    // Subscribed before painting begins, so the first spray is counted too.
    PaintEvents events(*p);
    ASSERT_FLOAT_EQ(Fullness(g, 0, 0), 1.0f);
    d.BeginPainting(0, 0);
    ASSERT_TRUE(d.WaitForLayer(0));

    d.SprayHold(0.5);  // the touch's first frame does not paint; 30 frames do
    EXPECT_NEAR(Fullness(g, 0, 0), 0.5f, 1e-4f);
    EXPECT_EQ(events.consuming, 30);
    EXPECT_EQ(events.initialSpray, 1);
    EXPECT_TRUE(p->IsLayerInitialSprayDone());
    EXPECT_GT(PaintedPixels(StencilMask(*p)), 1000);
    EXPECT_TRUE(p->sprayParticle->isPlaying());
    EXPECT_NEAR(p->sprayCan->wobble->FillAmount, Fullness(g, 0, 0), 1e-6f);

    // The finger is still down from the hold before, so no frame is lost to a new press. The
    // remaining 0.5 lasts 30 frames, which makes 60 in all; the other 30 frames find the can
    // empty.
    d.SprayHold(1.0);  // runs dry half way and never goes below 0
    EXPECT_FLOAT_EQ(Fullness(g, 0, 0), 0.0f);
    EXPECT_GE(events.consuming, 60);  // 60 frames of 1/60 each (one more if rounding leaves a crumb)
    EXPECT_LE(events.consuming, 61);
    const int consumingWhenDry = events.consuming;
    EXPECT_EQ(events.consumed, 1);  // the ray reached the glide surface under the stencil, once
    EXPECT_EQ(events.consumedUI, 0);
    EXPECT_FALSE(p->sprayParticle->isPlaying());

    d.SprayHold(1.0, {0.1f, 0.0f, 0.0f});  // still held, moving: nothing new
    EXPECT_EQ(events.consumed, 1);
    // Lifting from an empty can raises the UI's announcement, while the one during the touch came
    // when the spray ran dry. The two counters therefore move at different moments.
    d.Lift();
    EXPECT_EQ(events.consumedUI, 1);
    g.StepFrames(30);
    EXPECT_EQ(events.consumedUI, 1);  // once per release

    d.SprayHold(0.2);
    EXPECT_EQ(events.consumed, 2);  // and again on the next touch
    d.Lift();
    EXPECT_EQ(events.consumedUI, 2);
    // Touching with an empty can announces it again but uses no dye, so this counter stands still.
    EXPECT_EQ(events.consuming, consumingWhenDry);

    // A refill makes the colour usable again.
    g.data().colorPaletteData[0].colorData[0].fullness = 1.0f;
    const int before = events.consuming;
    d.SprayHold(0.2);
    EXPECT_GT(events.consuming, before);
}

// The can in the hand: where it waits, how it follows the finger, and that a
// can swapped in the store keeps the stage's view of it.
TEST(PaintStageScenario, TheCanGlidesToItsRestAndSpraysWithItsNozzleHeldBackFromThePaint) {
    GameHarness g(burltest::ConsentedLaunch({{"PaintStageHepticLevel", "1"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    EXPECT_FLOAT_EQ(p->sprayCan->transform().position().y, 0.4f);  // waits off screen at the rest height
    EXPECT_FLOAT_EQ(p->SprayCanLocation().y, 0.4f);

    d.BeginPainting(0, 0);
    // Still inside the 1.5 s delay, so the can is hidden; the one swapped in must stay hidden too
    // until the stage shows it.
    g.StepSeconds(0.5);
    g.data().SetSelectedSprayCanIndex(1, true);  // before the stage shows the can
    EXPECT_FALSE(p->sprayCan->gameObject()->activeSelf());
    ASSERT_TRUE(d.WaitForLayer(0));
    ASSERT_TRUE(p->sprayCan->gameObject()->activeSelf());

    // No finger: a tenth of the way to the rest point each frame.
    const Vec3 rest = p->SprayCanLocation();
    const Vec3 before = p->sprayCan->transform().position();
    // Guards the next check: with the can already at rest, a tenth of no distance would pass
    // without proving anything.
    ASSERT_GT(glm::distance(before, rest), 0.01f);
    g.StepFrames(1);
    EXPECT_NEAR(glm::distance(p->sprayCan->transform().position(), before + (rest - before) * 0.1f), 0.0f, 1e-5f);
    // 120 frames at a tenth each leave 0.9 to the power 120, about 0.000003 of the distance, well
    // inside the tolerance.
    g.StepSeconds(2.0);
    EXPECT_NEAR(glm::distance(p->sprayCan->transform().position(), rest), 0.0f, 1e-3f);

    // Spraying: the nozzle settles 0.45 back from the hit along its own axis;
    // the jet sits on the nozzle, the cloud just above the hit; a pulse every 0.1 s.
    g.haptics().Clear();
    d.SprayHold(1.0);  // 60 frames that paint
    const engine::Transform* nozzle = p->sprayCan->sprayParticleReference;
    const Vec3 hit = d.StencilCentre();
    // The nozzle's forward axis points at the paint, so subtracting 0.45 of it from the hit gives
    // the place behind.
    EXPECT_NEAR(glm::distance(nozzle->position(), hit - 0.45f * nozzle->forward()), 0.0f, 2e-3f);
    EXPECT_NEAR(glm::distance(p->sprayParticle->transform().position(), nozzle->position()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(p->cloudBurstParticle->transform().position(), hit + Vec3(0.0f, 0.01f, 0.0f)), 0.0f, 2e-3f);
    EXPECT_EQ(g.haptics().Requested().size(), 10u);

    // Swapped while painting: the new can stays in the hand where the old one was.
    const Vec3 held = p->sprayCan->transform().position();
    // The swap gives the stage another SprayCan object, so the checks go through p->sprayCan again
    // and leave nozzle, which was taken from the old can, alone.
    g.data().SetSelectedSprayCanIndex(0, true);
    EXPECT_TRUE(p->sprayCan->gameObject()->activeSelf());
    EXPECT_NEAR(glm::distance(p->sprayCan->transform().position(), held), 0.0f, 1e-5f);
}

TEST(PaintStageScenario, WithTheDefaultReduceColorAmountDyeNeverRunsOut) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    d.BeginPainting(0, 0);
    ASSERT_TRUE(d.WaitForLayer(0));
    // Twice the time that empties a full can when the amount is 100, so a drain at that rate could
    // not be missed.
    d.SprayHold(2.0);
    EXPECT_FLOAT_EQ(Fullness(g, 0, 0), 1.0f);
}

TEST(PaintStageScenario, ConfirmingBurnsThePaintInAndPeelsTheStencilFor2Point4SecondsBeforeTheNextLayer) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    const int layers = p->TotalLayerCount();
    // The test goes on to wait for layer 1, which needs a second layer.
    ASSERT_GE(layers, 2);
    d.BeginPainting(0, 0);
    ASSERT_TRUE(d.WaitForLayer(0));
    // A copy of the pixels, because confirming changes the canvas itself and a reference would
    // compare it with itself.
    const std::vector<std::uint8_t> canvasBefore = p->CanvasTexture()->bytes();
    d.SprayHold(1.0);
    d.Lift();

    d.ConfirmLayer();
    const double confirmedAt = engine::Time::timeAsDouble();
    EXPECT_NE(p->CanvasTexture()->bytes(), canvasBefore);  // paint went through the stencil's holes
    // Cleared by the confirm, so the next stencil starts with its first spray still to come.
    EXPECT_FALSE(p->IsLayerInitialSprayDone());
    EXPECT_FALSE(p->layerRenderer->gameObject()->activeSelf());
    EXPECT_TRUE(p->animatedLayerRenderer->gameObject()->activeSelf());
    EXPECT_EQ(p->animatedLayerRenderer->material()->GetInt("_ZTest"), 6);
    EXPECT_TRUE(p->IsPeeling());

    // At 2.0 s the peel must still be showing; the next layer then has to arrive about 2.4 s after
    // the confirm, give or take three frames (0.05 s).
    g.StepSeconds(2.0);
    EXPECT_TRUE(p->animatedLayerRenderer->gameObject()->activeSelf());
    ASSERT_TRUE(d.WaitForLayer(1, 1.0));
    EXPECT_NEAR(engine::Time::timeAsDouble() - confirmedAt, 2.4, 3.0 / 60.0);
    EXPECT_FALSE(p->animatedLayerRenderer->gameObject()->activeSelf());
    // The value 6 set for the peel has gone back to 2 by the time the next layer is in place.
    EXPECT_EQ(p->animatedLayerRenderer->material()->GetInt("_ZTest"), 2);
    EXPECT_EQ(p->CurrentLayerIndex, 1);
    // The fresh stencil has no paint on it.
    EXPECT_EQ(PaintedPixels(StencilMask(*p)), 0);
    EXPECT_EQ(p->layerRenderer->material()->GetTexture("_Background"),
              static_cast<engine::Texture*>(g.levels()->CurrentLevelInstance.levelData->layerDatas[1].texture.get()));
}

TEST(PaintStageScenario, AOneLayerLevelFinishesAfterTheConfirmAndThePeel) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    // Both lists are trimmed before the stages run, so the level has one layer whichever list it
    // comes from. The loop takes levels by reference; copies would leave the game's data as it
    // was.
    for (auto* list : {&g.levels()->levelDatas, &g.levels()->premiumLevelDatas})
        for (auto& level : *list) level.layerDatas.resize(1);
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    ASSERT_EQ(p->TotalLayerCount(), 1);
    PaintEvents events(*p);
    d.BeginPainting();
    ASSERT_TRUE(d.WaitForLayer(0));
    d.SprayHold(0.3);
    d.Lift();
    d.ConfirmLayer();
    const double confirmedAt = engine::Time::timeAsDouble();
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Finish; }, 3.0));
    EXPECT_NEAR(engine::Time::timeAsDouble() - confirmedAt, 2.4, 3.0 / 60.0);
    EXPECT_EQ(events.finished, 1);
    EXPECT_FALSE(p->IsGameplayActive());
    EXPECT_FALSE(p->layerParentTransform->gameObject()->activeSelf());
    EXPECT_FALSE(p->sprayCan->gameObject()->activeSelf());
    // Without the signature stage the finished layer shows now.
    EXPECT_TRUE(g.levels()->CurrentLevelInstance.levelAsset->LastLayer->gameObject()->activeSelf());
    // Earlier stages send this event as well, so the latest one is the one that belongs to
    // painting.
    auto finishes = g.analytics().EventsNamed("level_finish");
    EXPECT_EQ(std::get<std::string>(finishes.back().Find("level_type")->value), "Painting");

    // A confirm that arrives after the end peels nothing and finishes nothing again.
    const int startsOfFinish = g.finish()->startCount;
    p->ChangeLayer();
    // Longer than the 2.4 s peel, so a second peel would have ended and raised its finish within
    // this wait.
    g.StepSeconds(3.0);
    EXPECT_EQ(events.finished, 1);
    EXPECT_EQ(g.finish()->startCount, startsOfFinish);
    EXPECT_FALSE(p->animatedLayerRenderer->gameObject()->activeSelf());
}

TEST(PaintStageScenario, ChangingTheColourTintsCanStampAndSpray) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    PaintManager* p = g.paint();
    const engine::Color c = g.data().colorPaletteData[1].colorData[2].color;
    p->ChangeColor(nullptr, 1, 2);
    EXPECT_EQ(p->SelectedPaletteIndex(), 1);
    EXPECT_EQ(p->SelectedColorIndex(), 2);
    EXPECT_EQ(p->decalPainter->color(), c);
    EXPECT_EQ(p->sprayParticle->main().startColor, c);
    EXPECT_EQ(p->cloudBurstParticle->main().startColor, c);
    EXPECT_EQ(p->sprayCan->fluidMaterial->GetColor("_Tint"), c);
    EXPECT_EQ(p->sprayCan->fluidMaterial->GetColor("_RimColor"), c);
    // The fill shown moves to the new colour's own level, not the level of the colour used before.
    EXPECT_FLOAT_EQ(p->sprayCan->wobble->FillAmount, g.data().colorPaletteData[1].colorData[2].fullness);
}

TEST(PaintStageScenario, ChangingTheSelectedCanRebuildsItAtOnceAndTheTuningSetsTheStamp) {
    GameHarness g(burltest::ConsentedLaunch({{"PaintBrushRadius", "250"}, {"PaintBrushPressure", "35"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    // The stage is checked from the menu, without entering Paint: the tuning is already on the
    // stamp by then, and 35 comes out as 0.35.
    PaintManager* p = g.paint();
    EXPECT_FLOAT_EQ(p->decalPainter->radius(), 1.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(p->decalPainter->opacity(), 0.35f);
    SprayCan* before = p->sprayCan;
    ASSERT_GE(g.data().sprayCanData.size(), 2u);
    // No frame is stepped between a selection and its checks, so the can and the stamp's texture
    // must change within the call.
    g.data().SetSelectedSprayCanIndex(1, true);
    EXPECT_NE(p->sprayCan, before);
    // The rebuilt can must hang under the stage and bring its own nozzle reference, which marks
    // where the jet sits.
    EXPECT_EQ(p->sprayCan->transform().parent(), &p->transform());
    EXPECT_NE(p->sprayCan->sprayParticleReference, nullptr);
    g.data().SetSelectedBrushIndex(1, true);
    EXPECT_EQ(p->decalPainter->texture(), g.data().brushData[1].texture.get());
}

}  // namespace
