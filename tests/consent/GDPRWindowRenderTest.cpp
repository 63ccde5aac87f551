// The consent window as the player sees it, drawn in a real window: every
// label of the window shows ink, stays inside the screen and keeps clear of
// the others, in English, Arabic and Hindi.
#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "ads/KelmAds.h"
#include "app/GameScene.h"
#include "consent/GDPRWindowController.h"
#include "game/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AnalyticsMemoryBackend.h"
#include "platform/services/RemoteConfigScriptedBackend.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ScriptedAdMediationService.h"
#include "platform/services/ScriptedConsentFormService.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "consent/UserConsentManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/SettingsRecords.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "sdk/SdkServices.h"

namespace {
using PellamSDK::UserConsent::GDPRWindowController;
using PellamSDK::UserConsent::UserConsentManager;

// The start values are the reverse of a real box, so the first pixel taken in sets all four
// bounds. Bounds are inclusive: 10..20 and 20..30 share a column and overlap, 10..20 and 21..30 do
// not.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive pixel bounds; empty while x1 < x0
    bool Empty() const { return x1 < x0; }
    bool Overlaps(const Box& o) const { return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0); }
};

// Opens one window and renderer for the whole suite and gives each test its own engine, prefs and
// consent state. Frame steps the engine, whose render hook draws the scene, and reads the picture
// back; the checks work on those pixels.
class GDPRWindowRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        burltest::OpenRenderWindow("Burl consent window render test", window_, renderer_, skipReason_);
    }
    static void TearDownTestSuite() { burltest::CloseRenderWindow(window_, renderer_); }
    void SetUp() override {
        // The skip ends SetUp and the test body does not run, but TearDown still does, which is
        // why it checks window_ again. A window without a renderer is a failure, not a skip.
        if (!window_) GTEST_SKIP() << "no window: " << skipReason_;
        ASSERT_TRUE(renderer_) << skipReason_;
        engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>());
        engine::Log::ClearSinks();
        platform_.SetIsDebugBuild(false);
        Kelm::Core::SdkServices::SetPlatform(&platform_);
        // With no scripted answer the window stays open until something is clicked.
        UserConsentManager::SetScriptedAnswer(PellamSDK::UserConsent::ConsentScript::None);
        e_ = std::make_unique<engine::Engine>();
        window_->UpdateScreenSize();
        W = window_->drawableWidth();
        H = window_->drawableHeight();
        // W and H are read through `this` at each call, so the hook uses the sizes stored just
        // above.
        e_->SetRenderHook([this](engine::Scene& scene) { renderer_->Render(scene, W, H); });
        auto* cam = e_->scene().CreateObject("Camera")->AddComponent<engine::Camera>();
        cam->SetBackgroundColor({0.2f, 0.2f, 0.2f, 1.0f});
    }
    void TearDown() override {
        if (window_) burltest::KeepRenderTestShot(W, H);
        UserConsentManager::ResetInstance();
        // The engine goes here and not with the fixture's members: platform_ is declared after e_
        // and would be destroyed before it.
        e_.reset();
        Kelm::Core::SdkServices::Clear();
        engine::Prefs::SetBackend(nullptr);
    }

    std::vector<std::uint8_t> Frame() {
        e_->Step(1.0 / 60.0);
        return engine::Screenshot::ReadPixels(0, 0, W, H);
    }

    // The window in the device language, then each label drawn on its own against the
    // window with every label hidden: the pixels that change are that label's ink.
    void CheckLanguage(const std::string& locale) {
        // The locale is set before the window is shown, because the window takes its language from
        // it.
        platform_.SetLocale(locale);
        UserConsentManager::Instance().ShowGdprFromSettings();
        GDPRWindowController* w = UserConsentManager::Instance().Window();
        ASSERT_NE(w, nullptr);
        std::vector<engine::Text*> labels = {w->headerText, w->termsButtonText, w->privacyButtonText,
                                             w->acceptButtonText};
        // The Hindi description is spread over several child objects, each with a Text of its own,
        // so every child is measured as a separate label. Other languages use the single
        // description text.
        if (w->hindiDescription->activeSelf()) {
            for (int i = 0; i < w->hindiDescription->transform().childCount(); ++i)
                labels.push_back(w->hindiDescription->transform().GetChild(i)->gameObject()->GetComponent<engine::Text>());
        } else {
            labels.push_back(w->descriptionText);
        }
        for (auto* l : labels) {
            ASSERT_NE(l, nullptr);
            ASSERT_FALSE(l->text().empty());
        }
        // The words are kept aside because every label is emptied for the base picture.
        std::vector<std::string> texts;
        for (auto* l : labels) texts.push_back(l->text());
        for (auto* l : labels) l->SetText("");
        // After a change of text one frame is drawn and thrown away, and the next one is compared.
        Frame();
        auto base = Frame();
        std::vector<Box> boxes;
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->SetText(texts[i]);
            Frame();
            auto shot = Frame();
            // Emptied again at once, so that the next label is also measured alone.
            labels[i]->SetText("");
            Box b;
            long ink = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Four bytes a pixel, row after row: with W = 540, pixel (10, 2) starts at (2
                    // * 540 + 10) * 4 = 4360.
                    size_t at = (static_cast<size_t>(y) * W + x) * 4;
                    int d = std::abs(shot[at] - base[at]) + std::abs(shot[at + 1] - base[at + 1]) +
                            std::abs(shot[at + 2] - base[at + 2]);
                    // The differences of red, green and blue are added up: 20 in each makes 60 and
                    // counts as ink, 59 in all does not. This leaves out the faintest edges of the
                    // letters.
                    if (d < 60) continue;
                    ++ink;
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
            SCOPED_TRACE(labels[i]->gameObject()->name() + ": " + texts[i]);
            ASSERT_FALSE(b.Empty()) << "nothing drawn";
            EXPECT_GT(ink, 40);
            // Inside the screen with a margin: text cut by an edge would touch it.
            EXPECT_GT(b.x0, 0);
            EXPECT_GT(b.y0, 0);
            EXPECT_LT(b.x1, W - 1);
            EXPECT_LT(b.y1, H - 1);
            // Each label is held against the ones before it, so every pair is compared once.
            // boxes[j] belongs to labels[j] because each finished pass adds exactly one box.
            for (size_t j = 0; j < boxes.size(); ++j)
                EXPECT_FALSE(b.Overlaps(boxes[j])) << "overlaps " << labels[j]->gameObject()->name();
            boxes.push_back(b);
        }
        // The words go back so that the last frame drawn shows the complete window.
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(texts[i]);
        Frame();
    }

    std::unique_ptr<engine::Engine> e_;
    engine::DefaultPlatformInfo platform_;
    int W = 0, H = 0;

    static inline std::unique_ptr<engine::GlWindow> window_;

private:
    static inline std::unique_ptr<engine::GlRenderer> renderer_;
    static inline std::string skipReason_;
};

// The whole game on a fresh device: the window comes up over the loading screen, a
// click on accept stores the answer and the game goes on to the menu.
TEST_F(GDPRWindowRender, AClickOnAcceptLetsAFreshGameReachTheMenu) {
    // The script, locale and platform are set after this reset, so the test does not depend on
    // what the reset leaves of SetUp's work.
    burltest::ResetGameProcessState();
    UserConsentManager::SetScriptedAnswer(PellamSDK::UserConsent::ConsentScript::None);
    platform_.SetLocale(std::string("en_US"));
    Kelm::Core::SdkServices::SetPlatform(&platform_);
    engine::ScriptedConsentFormService form;
    Kelm::Core::SdkServices::SetConsentForm(&form);
    auto ads = std::make_shared<engine::ScriptedAdMediationService>();
    engine::AdMediationService::SetCurrent(ads);
    auto backend = std::make_unique<engine::RemoteConfigScriptedBackend>();
    // Set before the move below, which leaves `backend` empty.
    backend->autoAnswer = engine::RemoteConfigFetchResult::Success({});
    engine::RemoteConfigService remote(std::move(backend));
    engine::AnalyticsMemoryBackend analytics;
    GameServices services;
    services.remoteConfig = &remote;
    services.analytics = &analytics;
    engine::SceneManager::ClearBuilders();
    // The builder holds `services` by reference, and that points at locals of this test; the scene
    // therefore has to be gone before the test returns.
    engine::SceneManager::RegisterBuilder(0, [&](engine::Scene& scene) { BuildGameScene(scene, services); });
    engine::SceneManager::LoadScene(0);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_NE(UserConsentManager::Instance().Window(), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance()->CurrentGameState(), GameState::Menu);

    // The accept button sits 540 canvas units below the middle of the 1080 x 1920 canvas.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
    // Mouse events count in window units from the top, which may differ from drawable pixels. In a
    // window 960 high this gives 480 + 270 = 750.
    const int x = ww / 2, y = wh / 2 + static_cast<int>(540.0f * wh / 1920.0f);
    auto pixels = Frame();
    // Scales to drawable pixels and turns the row round: with window and drawable both 960 high, y
    // = 750 becomes row 960 - 1 - 750 = 209.
    const int px = x * W / ww, py = H - 1 - y * H / wh;  // read-back rows run from the bottom
    size_t at = (static_cast<size_t>(py) * W + px) * 4;
    EXPECT_GT(pixels[at + 1], pixels[at] + 40) << "the green accept button is drawn over the loading screen";
    // Press and release each get a frame of their own, as with a real click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        window_->HandleEvent(ev, *e_);
        Frame();
    }
    // At most 720 frames, 12 seconds of game time; it stops as soon as the menu is reached.
    for (int i = 0; i < 60 * 12 && GameManager::Instance()->CurrentGameState() != GameState::Menu; ++i) Frame();
    EXPECT_EQ(engine::Prefs::GetInt("cons", 0), 1);
    EXPECT_EQ(UserConsentManager::Instance().Window(), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Menu);
    // The game's statics go back only once its scene is gone.
    engine::SceneManager::ClearBuilders();
    // The engine and its scene go while the form, remote config and analytics locals still exist.
    // TearDown then finds e_ already empty.
    UserConsentManager::ResetInstance();
    e_.reset();
    burltest::ResetGameProcessState();
    engine::AdMediationService::SetCurrent(nullptr);
}

TEST_F(GDPRWindowRender, EnglishLabelsAreVisibleAndApart) { CheckLanguage("en_US"); }
TEST_F(GDPRWindowRender, ArabicLabelsAreVisibleAndApart) { CheckLanguage("ar_EG"); }
TEST_F(GDPRWindowRender, HindiLabelsAreVisibleAndApart) { CheckLanguage("hi_IN"); }
TEST_F(GDPRWindowRender, ThaiAndHebrewLabelsAreVisibleAndApart) {
    CheckLanguage("th_TH");
    // Dropping the manager makes the second language start from a new window, not the one built
    // for Thai. "iw" is the older language code for Hebrew.
    UserConsentManager::ResetInstance();
    CheckLanguage("iw_IL");
}

}  // namespace
#endif
