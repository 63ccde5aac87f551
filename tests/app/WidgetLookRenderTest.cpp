// The widgets' pictures as the player sees them, drawn in a real window and
// held against reference pictures in tests/app/reference/. When a look is
// changed on purpose, draw the references again with
//   BURL_UPDATE_REFERENCES=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/default/tests/test_app
//       --gtest_filter='WidgetLookRender*'
// (one command line)
// and look at the new PNGs before committing them.
#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "game/GameSprites.h"
#include "game/UiIcons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/Texture.h"
#include "platform/render/UiPictures.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/services/RewardedVideoOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/RenderWindow.h"

namespace {

using engine::UiShape;
using engine::Vec2;

using Shot = burltest::ScreenBlock;

double MeanDifference(const Shot& a, const Shot& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(std::max<std::size_t>(1, a.rgba.size()));
}

double Luminance(const std::uint8_t* p) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

double Saturation(const Shot& s) {
    double sum = 0;
    for (std::size_t p = 0; p + 3 < s.rgba.size(); p += 4) {
        const int hi = std::max({s.rgba[p], s.rgba[p + 1], s.rgba[p + 2]});
        const int lo = std::min({s.rgba[p], s.rgba[p + 1], s.rgba[p + 2]});
        sum += hi > 0 ? static_cast<double>(hi - lo) / hi : 0.0;
    }
    return sum / static_cast<double>(std::max<std::size_t>(1, s.rgba.size() / 4));
}

// The middle height of the darkest pixels (the words), from the bottom.
double InkHeight(const Shot& s) {
    double sum = 0, n = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = s.w / 4; x < s.w * 3 / 4; ++x)
            if (Luminance(s.At(x, y)) < 0.05) {
                sum += y;
                n += 1;
            }
    return n > 0 ? sum / n : -1.0;
}

// Contrast of the words against the face they are on: the darkest pixels of
// the middle against the median of the middle.
double WordsContrast(const Shot& s) {
    std::vector<double> l;
    for (int y = s.h / 4; y < s.h * 3 / 4; ++y)
        for (int x = s.w / 4; x < s.w * 3 / 4; ++x) l.push_back(Luminance(s.At(x, y)));
    std::sort(l.begin(), l.end());
    if (l.empty()) return 0.0;
    const double ink = l[l.size() / 50], face = l[l.size() / 2];
    return (face + 0.05) / (ink + 0.05);
}

class WidgetLookRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        burltest::OpenGameRenderWindow("Burl widget look test", window_, renderer_, skip_);
    }
    static void TearDownTestSuite() { burltest::CloseRenderWindow(window_, renderer_); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no window: " << skip_;
        h_ = std::make_unique<burltest::Harness>();
        window_->UpdateScreenSize();
        GamePictures::RegisterAll();
        auto* camera = scene().CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->SetBackgroundColor({0.55f, 0.55f, 0.55f, 1.0f});  // lighter than any words
        canvas_ = engine::RectTransform::CreateObject(scene(), "Canvas");
        canvas_->gameObject()->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        if (h_) h_->engine().SetRenderHook({});
        h_.reset();
        engine::Screen::Reset();
    }

    engine::Scene& scene() { return h_->scene(); }

    // Draws a few frames and reads back the widget's box on the screen.
    Shot Take(engine::RectTransform* widget) {
        const int w = window_->drawableWidth(), h = window_->drawableHeight();
        h_->engine().SetRenderHook([w, h](engine::Scene& s) { renderer_->Render(s, w, h); });
        h_->StepFrames(2);
        h_->engine().SetRenderHook({});
        const engine::Rect r = widget->ScreenRect();
        Shot s;
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
        s.w = std::min(w, static_cast<int>(std::ceil(r.xMax()))) - x0;
        s.h = std::min(h, static_cast<int>(std::ceil(r.yMax()))) - y0;
        s.rgba = engine::Screenshot::ReadPixels(x0, y0, s.w, s.h);
        return s;
    }

    // Holds the shot against its reference (or writes the reference when asked to).
    void Compare(const std::string& name, const Shot& shot) {
        burltest::ExpectLikeReference(shot, "widget-" + name, {.meanDifference = 2.0, .farShare = 0.01});
    }

    static std::unique_ptr<engine::GlWindow> window_;
    static std::unique_ptr<engine::GlRenderer> renderer_;
    static std::string skip_;
    std::unique_ptr<burltest::Harness> h_;
    engine::RectTransform* canvas_ = nullptr;
};

std::unique_ptr<engine::GlWindow> WidgetLookRender::window_;
std::unique_ptr<engine::GlRenderer> WidgetLookRender::renderer_;
std::string WidgetLookRender::skip_;

TEST_F(WidgetLookRender, AButtonLooksRaisedSinksWhenPressedAndGreysWhenDisabled) {
    auto* button = uiwidgets::MakeButton(scene(), "Button", canvas_, uiwidgets::anchors::kMiddle, {0.0f, 0.0f},
                                         {520.0f, 180.0f}, "Play", 80);
    auto* rt = uiwidgets::RectOf(button);
    const Shot normal = Take(rt);
    Compare("button-normal", normal);

    engine::PointerEventData finger;
    button->OnPointerDown(finger);
    const Shot pressed = Take(rt);
    Compare("button-pressed", pressed);
    button->OnPointerUp(finger);

    button->SetInteractable(false);
    const Shot disabled = Take(rt);
    Compare("button-disabled", disabled);

    // Whatever the references say: pressed is darker and its words lower, disabled
    // is grey with words still readable, and letting go brings the raised look back.
    EXPECT_GT(MeanDifference(normal, pressed), 6.0);
    EXPECT_LT(InkHeight(pressed), InkHeight(normal) - 2.0);
    EXPECT_LT(Saturation(disabled), Saturation(normal) * 0.5);
    EXPECT_GT(WordsContrast(disabled), 4.5);
    EXPECT_GT(WordsContrast(normal), 4.5);
    button->SetInteractable(true);
    EXPECT_LT(MeanDifference(normal, Take(rt)), 0.5);
}

// A dark button with white words (the chest room's way out) greys to a light
// face: its words turn dark with it instead of fading into it.
TEST_F(WidgetLookRender, AButtonWithLightWordsStaysReadableWhenDisabled) {
    auto* button = uiwidgets::MakeButton(scene(), "Dark", canvas_, uiwidgets::anchors::kMiddle, {0.0f, 0.0f},
                                         {520.0f, 180.0f}, "No, Thanks.", 56);
    button->GetComponent<engine::Image>()->SetColor(uiwidgets::kInk);
    button->gameObject()->GetComponentInChildren<engine::Text>()->SetColor(engine::Color::White());
    button->SetInteractable(false);
    EXPECT_GT(WordsContrast(Take(uiwidgets::RectOf(button))), 4.5);
}

TEST_F(WidgetLookRender, IconButtonCardTrackAndSignMatchTheirReferences) {
    using uiwidgets::anchors::kMiddle;
    auto* iconButton = uiwidgets::MakeButton(scene(), "Price", canvas_, kMiddle, {-250.0f, 600.0f}, {420.0f, 140.0f},
                                             "200", 56);
    UiIcons::RegisterAll();
    uiwidgets::ButtonIcon(scene(), iconButton, UiIcons::kStore);
    auto* card = uiwidgets::Box(scene(), "Card", canvas_, kMiddle, {0.0f, 100.0f}, {800.0f, 500.0f});
    uiwidgets::Card(card->gameObject(), uiwidgets::kPaper);
    auto* track = uiwidgets::Box(scene(), "Track", canvas_, kMiddle, {0.0f, -300.0f}, {860.0f, 40.0f});
    uiwidgets::Picture(track->gameObject(), uiwidgets::kBarBack);
    uiwidgets::Shaped(track->gameObject(), UiShape::Pill);
    auto* sign = uiwidgets::Box(scene(), "Sign", canvas_, kMiddle, {0.0f, -600.0f}, {800.0f, 260.0f});
    uiwidgets::Picture(sign->gameObject(), uiwidgets::kSign);
    uiwidgets::Shaped(sign->gameObject(), UiShape::Sign);
    Compare("icon-button", Take(uiwidgets::RectOf(iconButton)));
    Compare("card", Take(card));
    Compare("track", Take(track));
    Compare("sign", Take(sign));
}

TEST_F(WidgetLookRender, ASwitchSlidesBetweenItsEndsAndATabShowsWhetherItIsChosen) {
    using uiwidgets::anchors::kMiddle;
    auto* switchRect = uiwidgets::Box(scene(), "Switch", canvas_, kMiddle, {0.0f, 400.0f}, {240.0f, 110.0f});
    const uiwidgets::SwitchFace sw = uiwidgets::MakeSwitchFace(scene(), switchRect, 94.0f, {65.0f, 0.0f});
    sw.track->SetColor(uiwidgets::kGreen);
    h_->StepSeconds(0.3);
    const Shot on = Take(switchRect);
    Compare("switch-on", on);
    sw.knob->SetAnchoredPosition({-65.0f, 0.0f});
    sw.track->SetColor({0.62f, 0.58f, 0.54f, 1.0f});
    const Shot sliding = Take(switchRect);  // two frames into the slide
    h_->StepSeconds(0.3);
    const Shot off = Take(switchRect);
    Compare("switch-off", off);
    EXPECT_GT(MeanDifference(on, off), 10.0);
    EXPECT_GT(MeanDifference(sliding, on), 2.0);  // on its way: neither end yet
    EXPECT_GT(MeanDifference(sliding, off), 2.0);

    auto* tabRect = uiwidgets::Box(scene(), "Tab", canvas_, kMiddle, {0.0f, -200.0f}, {290.0f, 120.0f});
    engine::Image* chosenFace = uiwidgets::MakeTabFace(scene(), tabRect);
    uiwidgets::Label(scene(), tabRect, "Woods", 48);
    const Shot chosen = Take(tabRect);
    Compare("tab-chosen", chosen);
    chosenFace->SetEnabled(false);  // what the tab's toggle does when another is chosen
    const Shot other = Take(tabRect);
    Compare("tab-other", other);
    EXPECT_GT(MeanDifference(chosen, other), 20.0);
}

// The rewarded video's card while it plays, and the notice an early close leaves.
TEST_F(WidgetLookRender, TheVideoIsAnAdCardAndAnEarlyCloseLeavesANotice) {
    std::vector<bool> watched;
    engine::RewardedVideoOverlay::Show(scene(), "Birchwood Exchange", 4.0,
                                       [&](bool w, bool) { watched.push_back(w); });
    h_->StepSeconds(1.0);  // a quarter of the bar
    auto* card = h_->Find("RewardedVideoOverlay/Card")->GetComponent<engine::RectTransform>();
    Compare("ad-card", Take(card));
    scene().FindObjectOfType<engine::RewardedVideoOverlay>()->Close();
    h_->StepFrames(1);
    EXPECT_EQ(watched, std::vector<bool>{false});
    auto* notice = h_->Find("RewardedVideoNotice/Notice")->GetComponent<engine::RectTransform>();
    Compare("ad-notice", Take(notice));
}

// Drawn at the screen's real resolution: the button's picture has exactly the
// pixels of its box on this screen, and a screen twice as big gets a picture
// twice as big (not the small one stretched).
TEST_F(WidgetLookRender, PicturesAreDrawnAtTheBoxsPixelSize) {
    auto* button = uiwidgets::MakeButton(scene(), "Button", canvas_, uiwidgets::anchors::kMiddle, {0.0f, 0.0f},
                                         {520.0f, 180.0f}, "Play", 80);
    auto* image = button->GetComponent<engine::Image>();
    h_->StepFrames(1);
    const engine::Texture* small = GameSprites::FindTexture(image->sprite());
    ASSERT_NE(small, nullptr) << image->sprite();
    const engine::Rect on = uiwidgets::RectOf(button)->ScreenRect();
    EXPECT_EQ(small->width(), static_cast<int>(std::lround(on.width)));
    EXPECT_EQ(small->height(), static_cast<int>(std::lround(on.height)));

    engine::Screen::SetSize(engine::Screen::width() * 2, engine::Screen::height() * 2);
    h_->StepFrames(1);
    const engine::Texture* big = GameSprites::FindTexture(image->sprite());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width(), small->width() * 2);
    EXPECT_EQ(big->height(), small->height() * 2);
}

}  // namespace
#endif  // BURL_HAVE_GL
