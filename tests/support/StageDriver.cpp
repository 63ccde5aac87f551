#include "support/StageDriver.h"

#include "ui/ColorShopPanel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeManager.h"
#include "stages/SignatureManager.h"

namespace burltest {

GameHarnessOptions ConsentedLaunch(std::map<std::string, std::string> remoteValues) {
    GameHarnessOptions o;
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    // An empty map still answers every fetch, just with no values; only an unset optional would
    // leave fetches waiting.
    o.remoteValues = std::move(remoteValues);
    return o;
}

GameHarnessOptions ConsentedLaunchOnScreen(int width, int height) {
    GameHarnessOptions o = ConsentedLaunch();
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

engine::Vec2 StageDriver::AimAt(engine::Vec3 world, engine::Vec2 offset) const {
    engine::Vec2 v = g_.h().WorldToViewport(world);
    const float aspect = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    // The tool is drawn away from the finger, so its offset is taken off. offset.x is a fraction
    // of the screen height and is converted to one of the width: at 1080 x 1920, 0.09 becomes
    // 0.16, and both are 172.8 pixels.
    const engine::Vec2 touch{v.x - offset.x * aspect, v.y - offset.y};
    // A finger can only touch what is on the screen.
    EXPECT_TRUE(touch.x >= 0.0f && touch.x <= 1.0f && touch.y >= 0.0f && touch.y <= 1.0f)
        << "(" << world.x << ", " << world.y << ", " << world.z << ") is off screen at (" << touch.x << ", " << touch.y << ")";
    return touch;
}

void StageDriver::StartScraping() {
    // A failed ASSERT leaves only this function, so a caller that must not go on has to check for
    // the failure itself.
    ASSERT_EQ(g_.state(), GameState::Menu);
    g_.game()->StartGameplay();
    ASSERT_EQ(g_.state(), GameState::Scrape);
    g_.scrape()->ExecuteDelayedGameplayStart();
    g_.StepSeconds(1.05);  // the camera's move to the scrape view
}

bool StageDriver::ScrapeUntilDone(double timeoutSeconds) {
    ScrapeManager* s = g_.scrape();
    // An inactive stage also counts as done, so calling this before the stage has started returns
    // true after one frame.
    auto done = [s] { return s->IsFinishing() || !s->IsGameplayActive(); };
    const float y = s->WoodMinY() + 0.0005f;
    const int rowFrames = 27;  // 0.45 s per row at 60 frames a second
    int frames = 0;
    const int frameLimit = static_cast<int>(timeoutSeconds / g_.h().dt());
    // Snaking rows 0.04 apart over the whole bark, a little past its edges; the
    // finger moves one step per frame, so the stage is checked every frame.
    bool leftToRight = true;
    // The bound of 0.5001 absorbs float drift from the repeated 0.04, so the row at 0.5 is not
    // lost. That makes 26 rows of 28 touches, 728 frames or about 12 s at 60 frames a second; a
    // shorter timeout ends the sweep early.
    for (float z = -0.5f; z <= 0.5001f; z += 0.04f) {
        const float x0 = leftToRight ? -0.56f : 0.56f;
        for (int i = 0; i <= rowFrames; ++i) {
            // Runs from x0 to its mirror image: from -0.56, adding 1.12 * i / 27, to 0.56.
            const float x = x0 + (-2.0f * x0) * static_cast<float>(i) / static_cast<float>(rowFrames);
            lastTouch_ = AimAt({x, y, z}, s->scraperOffset);
            const engine::Touch* finger = engine::Input::FindTouch(0);
            // Only the first touch is a press. Later rows go on with the same stroke, as the
            // finger is not lifted between them.
            if (finger && finger->IsDown())
                g_.h().TouchMove(lastTouch_);
            else
                g_.h().TouchDown(lastTouch_);
            g_.StepFrames(1);
            if (done()) return true;
            if (++frames > frameLimit) return false;
        }
        leftToRight = !leftToRight;
    }
    // The last rows' read-backs may still be on their way.
    for (int i = 0; i < 10 && !done(); ++i) g_.StepFrames(1);
    return done();
}

void StageDriver::Lift() {
    g_.h().TouchUp(lastTouch_);
    g_.StepFrames(1);
}

bool StageDriver::SkipTo(GameState state) {
    // Each pass either starts a level from the menu or ends one stage, and the limit of 8 stops a
    // state that never comes from looping forever. Nothing happens when the state is already
    // right.
    for (int guard = 0; guard < 8 && g_.state() != state; ++guard) {
        if (g_.state() == GameState::Menu) {
            g_.game()->StartGameplay();
            continue;
        }
        g_.StepFrames(1);
        if (!g_.FinishCurrentStage()) return false;
    }
    return g_.state() == state;
}

engine::Vec2 StageDriver::CutButtonPoint() const {
    // The button is an object in the world, so its place on screen comes from the camera. No tool
    // offset applies, because the finger itself presses it.
    return g_.h().WorldToViewport(g_.cut()->physicalButton->transform().position());
}

bool StageDriver::WaitUntilCutAllowed(double timeoutSeconds) {
    CutManager* c = g_.cut();
    return g_.h().RunUntil([c] { return c->physicalButton->IsEnabled() && !c->draw; }, timeoutSeconds);
}

void StageDriver::BeginPainting(int palette, int colour) {
    PaintManager* p = g_.paint();
    p->OnSendLayerImage.Subscribe([this](int index) { lastSentLayer = index; });
    p->ChangeColor(nullptr, palette, colour);
    // The colour shop that opened by itself before painting is closed, as a
    // player would (it takes every touch while it shows).
    if (auto* shop = g_.h().scene().FindObjectOfType<ColorShopPanel>(true); shop && shop->IsShown()) shop->HidePanel();
    p->ExecuteDelayedGameplayStart();
}

bool StageDriver::WaitForLayer(int index, double timeoutSeconds) {
    // lastSentLayer keeps its value, so a layer that was already sent passes at once without
    // stepping a frame.
    if (!g_.h().RunUntil([this, index] { return lastSentLayer == index; }, timeoutSeconds)) return false;
    // The paint panel flies the stencil onto the piece, then lets the player paint.
    PaintManager* p = g_.paint();
    // Puts the layer straight where the flight would end, taking the scale from the animated copy
    // before that copy is switched off.
    p->layerParentTransform->SetPosition(g_.levels()->LayerPaintPosition());
    p->layerParentTransform->SetLocalScale(p->animatedLayerRenderer->transform().localScale());
    p->CanPaint = true;
    p->DeActivateAnimatedLayerRenderer();
    p->AllowPaintingAndChanginglayer();
    g_.StepFrames(1);  // the stencil's clear at the end of the frame
    return true;
}

engine::Vec3 StageDriver::StencilCentre() const { return g_.paint()->layerRenderer->transform().position(); }

void StageDriver::SprayHold(double seconds, engine::Vec3 offsetFromCentre) {
    engine::Vec2 at = AimAt(StencilCentre() + offsetFromCentre, g_.paint()->sprayOffset);
    const engine::Touch* finger = engine::Input::FindTouch(0);
    // A new press gets a frame of its own before the hold, so 0.5 s takes 31 frames at 1/60 with a
    // fresh finger and 30 with one already down.
    if (!finger || !finger->IsDown()) {
        g_.h().TouchDown(at);
        g_.StepFrames(1);
    } else {
        g_.h().TouchMove(at);
    }
    lastTouch_ = at;
    g_.StepSeconds(seconds);
}

void StageDriver::ConfirmLayer() {
    PaintManager* p = g_.paint();
    // Spray and painting stop before the layer changes, so paint meant for this layer does not run
    // on into the next. The finger stays down until Lift.
    p->StopParticles();
    p->CanPaint = false;
    p->ChangeLayer();
}

}  // namespace burltest
