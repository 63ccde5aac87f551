/*
 * Plays the two stages that close a level, signing and finishing, in a full game harness and
 * checks them against the game's clock. Each test launches the game, runs it to the menu and has a
 * StageDriver skip to its stage. From there the harness steps time, and the expectations read the
 * stage manager and the current level's asset at chosen moments. The start time is taken straight
 * after the skip, so a step added before a later check shifts what that check sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"
#include "stages/FinishManager.h"
#include "stages/SignatureManager.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;
using burltest::StageDriver;
using engine::Vec3;

// The signing test needs the stage to be played, so its launch sets SkipSignatureStage to "0"; the
// finish test launches without this setting.
GameHarnessOptions WithSignature() { return burltest::ConsentedLaunch({{"SkipSignatureStage", "0"}}); }

TEST(SignatureStageScenario, TheArmStampsTheSelectedSignatureInFiveAndAHalfSeconds) {
    GameHarness g(WithSignature());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    SignatureManager* s = g.signature();
    // Two entries are needed: index 1 is chosen before the stage begins and index 0 during it, and
    // the material check below tells which one was used.
    ASSERT_GE(g.data().signatureData.size(), 2u);
    g.data().SetSelectedSignatureIndex(1, true);
    ASSERT_TRUE(d.SkipTo(GameState::Signature));
    const double startedAt = engine::Time::timeAsDouble();
    LevelAsset* asset = g.levels()->CurrentLevelInstance.levelAsset.get();
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(s->IsGameplayActive());
    EXPECT_TRUE(s->signatureDrawer->activeSelf());
    EXPECT_FALSE(asset->LastLayer->gameObject()->activeSelf());  // painting left it to the signing
    EXPECT_TRUE(s->signatureParticleSystem->isPlaying());
    EXPECT_FLOAT_EQ(s->signatureParticleSystem->main().startSpeed, 0.08f);
    EXPECT_FLOAT_EQ(s->signatureParticleSystem->emission().rateOverDistance, 20.0f);
    // Ink drops, not sheets: a drop stays smaller than the stamp head.
    EXPECT_FLOAT_EQ(s->signatureParticleSystem->main().startSize, 3.0f * s->inkSizeUnit);
    // With a start size of 3 units, this keeps inkSizeUnit below about 0.0167.
    EXPECT_LT(s->signatureParticleSystem->main().startSize, 0.05f);
    // Kept for the last check, which expects the drawer to be back where it started.
    const Vec3 start = s->signatureDrawer->transform().position();

    // Changing the selection now affects only the next signing.
    g.data().SetSelectedSignatureIndex(0, true);

    g.StepSeconds(1.0);  // over the signature point
    EXPECT_NEAR(glm::distance(s->signatureDrawer->transform().position(), asset->signaturePos->position()), 0.0f, 1e-3f);
    // The extra 0.02 s is a little more than one frame at 60 a second, so the clock is past the 2
    // s mark when the signature is looked for.
    g.StepSeconds(1.02);  // the stamp has come down: the signature is on the piece
    ASSERT_NE(s->Signature(), nullptr);
    EXPECT_EQ(s->Signature()->transform().parent(), &asset->levelShape->transform());
    EXPECT_FLOAT_EQ(s->Signature()->transform().localPosition().z, s->signatureOffsetZ);
    EXPECT_FLOAT_EQ(s->Signature()->transform().localPosition().x, asset->signaturePos->localPosition().x);
    // Still entry 1, although entry 0 was selected before the arm had moved.
    EXPECT_EQ(s->Signature()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), g.data().signatureData[1].material.get());
    EXPECT_EQ(s->Signature()->layer(), asset->innerRenderer->gameObject()->layer());
    // The drops double from 3 units to 6 once the stamp is down.
    EXPECT_FLOAT_EQ(s->signatureParticleSystem->main().startSize, 6.0f * s->inkSizeUnit);
    // The stamp's inked pad is down on the piece, over the whole signature it leaves.
    engine::GameObject* pad = nullptr;
    for (auto* r : s->stamp->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->gameObject()->name() == "Pad") pad = r->gameObject();
    // Without a child named "Pad" the pointer stays null, and the test must stop here because
    // worldBox dereferences it.
    ASSERT_NE(pad, nullptr);
    // Gives the world-space, axis-aligned box around an object's mesh by transforming the eight
    // corners of its local bounds. For a tilted object this box is larger than the mesh itself.
    auto worldBox = [](engine::GameObject* o) {
        const auto* mesh = o->GetComponent<engine::MeshRenderer>()->mesh();
        const engine::Mat4 m = o->transform().localToWorldMatrix();
        // The box starts inside out, so the first corner replaces both limits.
        Vec3 lo(1e9f), hi(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 e = mesh->bounds().extents();
            // Bits 1, 2 and 4 of the corner number choose the sign on x, y and z: corner 5 is +x,
            // -y, +z.
            const Vec3 local = mesh->bounds().center() + Vec3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z);
            const Vec3 w(m * engine::Vec4(local, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return std::pair{lo, hi};
    };
    const auto [padLo, padHi] = worldBox(pad);
    const auto [inkLo, inkHi] = worldBox(s->Signature());
    EXPECT_NEAR(padLo.y, inkHi.y, 0.01f) << "the pad's face is on the piece";
    EXPECT_LE(padLo.x, inkLo.x);
    EXPECT_GE(padHi.x, inkHi.x);
    EXPECT_LE(padLo.z, inkLo.z);
    EXPECT_GE(padHi.z, inkHi.z);

    // About 2 s of the 5.5 have been stepped already, so the 5 s limit leaves room for the
    // remaining 3.5.
    ASSERT_TRUE(g.h().RunUntil([&] { return g.state() == GameState::Finish; }, 5.0));
    // Three frames of slack, 0.05 s, because the state is only seen to change on a frame.
    EXPECT_NEAR(engine::Time::timeAsDouble() - startedAt, 5.5, 3.0 / 60.0);
    EXPECT_FALSE(s->IsGameplayActive());
    EXPECT_TRUE(asset->LastLayer->gameObject()->activeSelf());
    EXPECT_FALSE(s->signatureDrawer->activeSelf());
    EXPECT_NEAR(glm::distance(s->signatureDrawer->transform().position(), start), 0.0f, 1e-3f);
}

TEST(FinishStageScenario, ThePieceIsShownThenTheOffersMayBeginAndPostFinishReturnsToTheMenu) {
    GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    StageDriver d(g);
    FinishManager* f = g.finish();
    int turned = 0;
    // Subscribed before the skip, so that an event raised while entering the stage would be
    // counted too.
    f->OnLevelTurnFinished.Subscribe([&] { ++turned; });
    ASSERT_TRUE(d.SkipTo(GameState::Finish));
    const double startedAt = engine::Time::timeAsDouble();
    LevelAsset* asset = g.levels()->CurrentLevelInstance.levelAsset.get();
    EXPECT_TRUE(f->IsGameplayActive());
    EXPECT_TRUE(f->platform->activeSelf());
    // The piece still lies on the board, where the platform would stand in front of it: the
    // platform waits at no size until the piece has risen above it.
    EXPECT_EQ(f->platform->transform().localScale(), Vec3(0.0f));
    EXPECT_TRUE(f->firework->isPlaying());
    EXPECT_TRUE(f->confetti1->isPlaying());
    EXPECT_TRUE(f->confetti3->gameObject()->activeSelf());
    EXPECT_TRUE(f->FinishBackgroundSunSprite2->activeSelf());

    g.StepSeconds(1.0);
    EXPECT_NEAR(glm::distance(asset->transform().position(), Vec3(0.0f, 0.8f, -0.4f)), 0.0f, 1e-3f);
    EXPECT_NEAR(f->FinishBackgroundSunSprite->transform().localScale().x, 0.5f, 1e-3f);
    EXPECT_NEAR(f->platform->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_LT(f->platform->transform().position().y, asset->transform().position().y);
    // One second is already gone, so the event is due about 2 s into this wait.
    ASSERT_TRUE(g.h().RunUntil([&] { return turned == 1; }, 3.0));
    // 1 s of turning, 0.5 s to the show pose, then 1.5 s of real time.
    EXPECT_NEAR(engine::Time::timeAsDouble() - startedAt, 3.0, 3.0 / 60.0);
    // The angle of the rotation that leads from a to b. It has no sign, so it can't tell by itself
    // which way something turned.
    auto degreesBetween = [](const engine::Quat& a, const engine::Quat& b) {
        return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
    };
    EXPECT_LT(degreesBetween(asset->transform().rotation(), engine::EulerDegrees({35.0f, -15.0f, 0.0f})), 0.1f);
    // The sunbursts turn at 360 degrees per 15 s, the other way round from each other.
    const engine::Quat rest = engine::EulerDegrees({90.0f, 0.0f, 0.0f});
    const engine::Quat sun1 = f->FinishBackgroundSunSprite->transform().localRotation();
    const engine::Quat sun2 = f->FinishBackgroundSunSprite2->transform().localRotation();
    // 360 / 15 is 24 degrees a second, which makes 72 after 3 s; the 1.5 degrees of slack is just
    // under four frames of turning.
    EXPECT_NEAR(degreesBetween(rest, sun1), 72.0f, 1.5f);
    EXPECT_NEAR(degreesBetween(rest, sun2), 72.0f, 1.5f);
    // This check proves the opposite directions: turning the same way, the two would be about 0
    // degrees apart instead of 72 + 72.
    EXPECT_NEAR(degreesBetween(sun1, sun2), 144.0f, 3.0f);

    // The offer screen moves the piece out of view; the platform goes with it.
    const Vec3 underPiece = f->platform->transform().position() - asset->transform().position();
    asset->transform().SetPosition(asset->transform().position() + Vec3(500.0f));
    // The platform catches up during a frame, so one must pass before the offset is compared.
    g.StepFrames(1);
    EXPECT_NEAR(glm::distance(f->platform->transform().position() - asset->transform().position(), underPiece), 0.0f,
                1e-3f);

    f->PostFinishGameplay();
    // No frame is stepped after the call, so the state change and the resets below must all happen
    // inside it.
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_FALSE(f->IsGameplayActive());
    EXPECT_FALSE(f->platform->activeSelf());
    EXPECT_EQ(f->platform->transform().localPosition(), Vec3(0.962f, -0.804f, -0.224f));
    EXPECT_FALSE(f->FinishBackgroundSunSprite->activeSelf());
    EXPECT_LT(degreesBetween(f->FinishBackgroundSunSprite->transform().localRotation(), rest), 0.01f);
    EXPECT_FALSE(f->firework->gameObject()->activeSelf());
    // A tween left running could go on moving the objects that were just reset.
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0);
    f->PostFinishGameplay();  // a second call has nothing left to end
    EXPECT_EQ(g.state(), GameState::Menu);
}

}  // namespace
