#pragma once
// A 1080 x 1920 screen with one canvas and an event system, plus small
// builders for boxes and buttons placed in canvas units from the bottom-left.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

using engine::Rect;
using engine::Vec2;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() { engine::Screen::Reset(); }
    ~UiFixture() override { engine::Screen::Reset(); }

    void SetUp() override {
        canvasObject = e.scene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        root = canvasObject->GetComponent<engine::RectTransform>();
        events = e.scene().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e.Step(1.0 / 60);
    }

    // A box anchored at the parent's bottom-left corner with its pivot there too,
    // so `at` is its bottom-left corner inside the parent (canvas units).
    engine::RectTransform* Box(const std::string& name, engine::RectTransform* parent, Vec2 at, Vec2 size) {
        auto* rt = engine::RectTransform::CreateObject(e.scene(), name, parent ? parent : root);
        rt->SetAnchors(Vec2(0), Vec2(0));
        rt->SetPivot(Vec2(0));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return rt;
    }

    engine::Image* Panel(const std::string& name, engine::RectTransform* parent, Vec2 at, Vec2 size) {
        return Box(name, parent, at, size)->gameObject()->AddComponent<engine::Image>();
    }

    // A button with an image; every click adds one to clicks[name].
    engine::Button* MakeButton(const std::string& name, engine::RectTransform* parent, Vec2 at, Vec2 size,
                               int* clicks) {
        auto* rt = Box(name, parent, at, size);
        rt->gameObject()->AddComponent<engine::Image>();
        auto* b = rt->gameObject()->AddComponent<engine::Button>();
        if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    void Tap(Vec2 screen, int finger = 0) {
        engine::Input::QueuePress(screen, finger);
        engine::Input::QueueRelease(screen, finger);
        Step(2);
    }

    engine::Engine e;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
    engine::EventSystem* events = nullptr;
};

}  // namespace uitest
