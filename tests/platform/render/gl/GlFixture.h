#pragma once
// A real window and renderer for the render tests, opened once per suite.
// Without any display (and without SDL's offscreen driver) the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/Screenshot.h"
#include "support/RenderWindow.h"

namespace gltest {

using engine::Color;
using engine::Color32;
using engine::Vec2;
using engine::Vec3;

class GlFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { burltest::OpenRenderWindow("Burl render test", window_, renderer_, skipReason_); }
    static void TearDownTestSuite() { burltest::CloseRenderWindow(window_, renderer_); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no window: " << skipReason_;
        ASSERT_TRUE(renderer_) << skipReason_;
        e.reset();  // tests that start over call SetUp again; one engine at a time
        e = std::make_unique<engine::Engine>();
        window_->UpdateScreenSize();
        W = window_->drawableWidth();
        H = window_->drawableHeight();
        renderer_->SetSpriteLookup({});
        e->SetRenderHook([this](engine::Scene& scene) { renderer_->Render(scene, W, H); });
    }
    void TearDown() override {
        if (window_) burltest::KeepRenderTestShot(W, H);  // BURL_RENDER_TEST_SHOTS=<folder> keeps it
        e.reset();
    }

    engine::Scene& scene() { return e->scene(); }
    engine::GlRenderer& renderer() { return *renderer_; }
    engine::GlWindow& window() { return *window_; }

    // One frame; the back buffer holds it until the next one.
    void Frame() { e->Step(1.0 / 60.0); }

    Color32 Pixel(int x, int y) {
        auto p = engine::Screenshot::ReadPixels(x, y, 1, 1);
        return {p[0], p[1], p[2], p[3]};
    }

    // An orthographic camera at z = -10 looking along +z; the view is 2 * halfHeight units tall.
    engine::Camera* MakeCamera(const Color& background, float halfHeight = 5.0f, const std::string& name = "Camera") {
        auto* o = scene().CreateObject(name);
        o->transform().SetPosition({0, 0, -10});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(halfHeight);
        cam->SetBackgroundColor(background);
        return cam;
    }

    // A square of side `size` in the xy plane facing -z (towards the camera),
    // wound clockwise as the camera sees it unless asked otherwise.
    static std::shared_ptr<engine::Mesh> Quad(float size, bool clockwise = true) {
        auto mesh = std::make_shared<engine::Mesh>("Quad");
        float h = size * 0.5f;
        mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        if (clockwise)
            mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        else
            mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        mesh->RecalculateBounds();
        return mesh;
    }

    engine::MeshRenderer* MakeQuad(const std::string& name, float size, std::shared_ptr<engine::Material> material,
                                   Vec3 position = Vec3(0.0f), bool clockwise = true) {
        auto* o = scene().CreateObject(name);
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<engine::MeshRenderer>(Quad(size, clockwise));
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    static std::shared_ptr<engine::Material> Unlit(const Color& c) {
        auto m = std::make_shared<engine::Material>("Unlit/Color");
        m->SetColor(c);
        return m;
    }

    std::unique_ptr<engine::Engine> e;
    int W = 0;
    int H = 0;

private:
    static inline std::unique_ptr<engine::GlWindow> window_;
    static inline std::unique_ptr<engine::GlRenderer> renderer_;
    static inline std::string skipReason_;
};

// Channel-wise comparison with a small tolerance for rounding in blending.
inline ::testing::AssertionResult Near(Color32 actual, int r, int g, int b, int tolerance = 3) {
    auto off = [&](int a, int want) { return a - want > tolerance || want - a > tolerance; };
    if (off(actual.r, r) || off(actual.g, g) || off(actual.b, b))
        return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << ") is not (" << r << ", " << g << ", " << b << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace gltest
