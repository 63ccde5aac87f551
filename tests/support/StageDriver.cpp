#include "support/StageDriver.h"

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

engine::Vec2 StageDriver::AimAt(engine::Vec3 world, engine::Vec2 offset) const {
    engine::Vec2 v = g_.h().WorldToViewport(world);
    const float aspect = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    return {v.x - offset.x * aspect, v.y - offset.y};
}

void StageDriver::StartScraping() {
    ASSERT_EQ(g_.state(), GameState::Menu);
    g_.game()->StartGameplay();
    ASSERT_EQ(g_.state(), GameState::Scrape);
    g_.scrape()->ExecuteDelayedGameplayStart();
    g_.StepSeconds(1.05);  // the camera's move to the scrape view
}

bool StageDriver::ScrapeUntilDone(double timeoutSeconds) {
    ScrapeManager* s = g_.scrape();
    const float y = s->WoodMinY() + 0.0005f;
    const double rowSeconds = 0.45;
    double spent = 0.0;
    bool leftToRight = true;
    for (float z = -0.5f; z <= 0.5001f && spent < timeoutSeconds; z += 0.04f) {
        const float x0 = leftToRight ? -0.56f : 0.56f;
        engine::Vec2 from = AimAt({x0, y, z}, s->scraperOffset);
        engine::Vec2 to = AimAt({-x0, y, z}, s->scraperOffset);
        g_.h().Drag(engine::Input::FindTouch(0) ? lastTouch_ : from, from, 0.05);
        g_.h().Drag(from, to, rowSeconds);
        lastTouch_ = to;
        spent += rowSeconds + 0.05;
        leftToRight = !leftToRight;
        if (s->IsFinishing() || !s->IsGameplayActive()) return true;
    }
    // The last rows' read-backs may still be on their way.
    for (int i = 0; i < 10 && !s->IsFinishing() && s->IsGameplayActive(); ++i) g_.StepFrames(1);
    return s->IsFinishing() || !s->IsGameplayActive();
}

void StageDriver::Lift() {
    g_.h().TouchUp(lastTouch_);
    g_.StepFrames(1);
}

bool StageDriver::SkipTo(GameState state) {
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
    p->ExecuteDelayedGameplayStart();
}

bool StageDriver::WaitForLayer(int index, double timeoutSeconds) {
    if (!g_.h().RunUntil([this, index] { return lastSentLayer == index; }, timeoutSeconds)) return false;
    // The paint panel flies the stencil onto the piece, then lets the player paint.
    PaintManager* p = g_.paint();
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
    if (!engine::Input::FindTouch(0)) {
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
    p->StopParticles();
    p->CanPaint = false;
    p->ChangeLayer();
}

}  // namespace burltest
