#include "app/WebRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/AnalyticsServices.h"
#include "analytics/StaticNetworkEventParameters.h"
#include "app/AdServices.h"
#include "app/AppOptions.h"
#include "app/AutoplayBot.h"
#include "app/GameScene.h"
#include "app/DeviceReport.h"
#include "app/ReviewSheet.h"
#include "app/SdkSetup.h"
#include "app/StateShots.h"
#include "consent/GDPRWindowController.h"
#include "economy/ColorPickButton.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameSprites.h"
#include "game/GameState.h"
#include "game/Values.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/AnalyticsMemoryBackend.h"
#include "platform/services/HttpClient.h"
#include "platform/services/IdRandom.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/RemoteConfigServiceFactory.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/ScriptedPushMessagingService.h"
#include "platform/services/ScriptedReviewService.h"
#include "platform/storage/Prefs.h"
#include "platform/text/StbTextRasterizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/web/ConsoleLogSink.h"
#include "platform/web/LocalStoragePrefsBackend.h"
#include "platform/web/WebAnalyticsBackend.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebHapticsService.h"
#include "stages/CutManager.h"
#include "stages/PaintManager.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeManager.h"
#include "economy/OfferPanel.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/MenuPanel.h"
#include "ui/OptionButton.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/StorePanel.h"
#include "ui/PaintPanel.h"
#include "ui/UIManager.h"

#ifndef BURL_VERSION
#define BURL_VERSION "0.0.0"
#endif

namespace burl {
namespace {

constexpr double kMaxFrameTime = 0.1;  // seconds: a stall does not fling things across the screen

// The page address's query as (name, value) pairs, decoded.
EM_JS(char*, burl_query_json, (), {
    var out = [];
    try {
        new URLSearchParams(window.location.search).forEach(function(v, k) { out.push([ k, v ]); });
    } catch (e) {
    }
    var s = JSON.stringify(out);
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// The page's own address without query or fragment.
EM_JS(char*, burl_page_address, (), {
    var s = window.location.origin + window.location.pathname;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

EM_JS(char*, burl_browser_language, (), {
    var s = (navigator.language || "en-US");
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// The page's online and offline events keep the answer; the game reads it whenever it looks.
EM_JS(void, burl_watch_online, (), {
    Module.burlOnline = navigator.onLine ? 1 : 0;
    window.addEventListener("online", function() {
        Module.burlOnline = 1;
        console.log("Network: online");
    });
    window.addEventListener("offline", function() {
        Module.burlOnline = 0;
        console.log("Network: offline");
    });
});
EM_JS(int, burl_browser_online, (), { return Module.burlOnline ? 1 : 0; });

// The page's device: its operating system as the browser names it, the whole
// screen in device pixels and their density (96 CSS pixels to the inch times
// the device pixel ratio), and the processors the browser reports.
EM_JS(char*, burl_browser_device, (), {
    var ratio = window.devicePixelRatio || 1;
    var platform = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || "";
    var s = JSON.stringify({
        platform: platform,
        userAgent: navigator.userAgent || "",
        screenWidth: Math.round(screen.width * ratio),
        screenHeight: Math.round(screen.height * ratio),
        dpi: 96 * ratio,
        processors: navigator.hardwareConcurrency || 0
    });
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// Whether the page was opened from this computer (a developer's own server).
EM_JS(int, burl_page_on_loopback, (), {
    var h = window.location.hostname;
    return (h === "127.0.0.1" || h === "localhost" || h === "[::1]" || h === "::1") ? 1 : 0;
});

// Whether an address from the page's link may be used: the page's own server, or any
// server on this computer when the page itself comes from this computer.
EM_JS(int, burl_address_allowed, (const char* address), {
    try {
        var u = new URL(UTF8ToString(address));
        if (u.protocol !== "http:" && u.protocol !== "https:") return 0;
        if (u.origin === window.location.origin) return 1;
        var loop = function(h) { return h === "127.0.0.1" || h === "localhost" || h === "[::1]" || h === "::1"; };
        return loop(window.location.hostname) && loop(u.hostname) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The page hides its "loading" note once the first frame is on the canvas.
EM_JS(void, burl_first_frame, (), {
    if (typeof window.burlFirstFrame === "function") window.burlFirstFrame();
});

// The page keeps the screen awake while a level is played (false: the menu).
EM_JS(void, burl_playing, (int playing), {
    if (typeof window.burlPlaying === "function") window.burlPlaying(!!playing);
});

// A character no face at hand draws: the page fetches a face that has it.
EM_JS(void, burl_face_wanted, (int codepoint), {
    if (typeof window.burlFaceWanted === "function") window.burlFaceWanted(codepoint);
});
void FaceWanted(char32_t c) { burl_face_wanted(static_cast<int>(c)); }

std::string TakeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// "pt-BR" -> "pt_BR"; anything but letters, digits and separators is refused.
std::string LocaleTag(std::string tag) {
    if (tag.size() > 35) return {};
    for (char& c : tag) {
        if (c == '-') c = '_';
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return {};
    }
    return tag;
}

engine::LogType ParseLogLevel(const std::string& level) {
    if (level == "debug") return engine::LogType::Debug;
    if (level == "warning") return engine::LogType::Warning;
    if (level == "error") return engine::LogType::Error;
    return engine::LogType::Normal;
}

// Addresses in a link are the link maker's, not the player's: the game's settings,
// analytics and probe go only to the page's own server (or, for a page served from
// this computer, to another server on it).
constexpr const char* kForeign =
    "Page option refused: only the page's own server (or, on this computer, a local one) may be given for ";
bool Allowed(const std::string& url) { return IsWebAddress(url) && burl_address_allowed(url.c_str()); }

AppOptions OptionsFromPage() {
    AppOptions opt;
    opt.headless = false;
    std::string query = TakeString(burl_query_json());
    auto pairs = nlohmann::json::parse(query, nullptr, false);
    if (pairs.is_array()) {
        for (const auto& pair : pairs) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
            const std::string key = pair[0], value = pair[1];
            if (key == "seed") {
                try {
                    opt.seed = std::stoull(value);
                } catch (const std::exception&) {
                    engine::Log::Warning("Page option seed=" + value + " is not a number; ignored");
                }
            } else if (key == "autoplay") {
                opt.autoplay = value == "1" || value == "true";
            } else if (key == "locale") {
                opt.locale = LocaleTag(value);
            } else if (key == "remote-config") {
                if (value == "none" || Allowed(value)) opt.remoteConfig = value;
                else engine::Log::Warning(kForeign + std::string("remote-config"));
            } else if (key == "analytics-url") {
                if (Allowed(value)) opt.analyticsUrl = value;
                else engine::Log::Warning(kForeign + std::string("analytics-url"));
            } else if (key == "probe-url") {
                if (Allowed(value)) opt.probeUrl = value;
                else engine::Log::Warning(kForeign + std::string("probe-url"));
            } else if (key == "log-level") {
                if (value == "debug" || value == "info" || value == "warning" || value == "error") opt.logLevel = value;
            } else if (key == "debug-option") {
                // A link from anyone must not rewrite a player's game: only on a developer's own server.
                if (burl_page_on_loopback()) opt.debugOptions.push_back(value);
                else engine::Log::Warning("Page option debug-option is only taken on a page served from this computer; ignored");
            }
        }
    }
    if (opt.locale.empty()) opt.locale = LocaleTag(TakeString(burl_browser_language()));
    if (opt.probeUrl.empty()) opt.probeUrl = TakeString(burl_page_address());
    return opt;
}

// Everything one visit of the page runs on; made once and kept for the page's life
// (the browser calls the frame function long after main has returned).
struct WebGame {
    AppOptions opt;
    engine::HttpClient http;
    std::unique_ptr<engine::RemoteConfigService> remote;
    std::unique_ptr<SdkSetup> sdk;
    std::unique_ptr<engine::AnalyticsService> analytics;
    engine::WebAnalyticsBackend* webAnalytics = nullptr;  // the same, when events go to a collector
    engine::ScriptedPushMessagingService push;
    engine::ScriptedReviewService review;
    GameServices services;
    engine::WebAudioDevice soundCard;  // before the player, which closes it
    std::unique_ptr<engine::SoundPlayer> sound;
    engine::WebHapticsService haptics;  // the page's vibration
    std::unique_ptr<AdServices> ads;
    std::unique_ptr<engine::Engine> engine;
    engine::WebCanvas canvas;
    engine::GlRenderer renderer;
    double lastFrame = 0.0;
    bool drawn = false;  // whether this frame's render drew (an unchanged one does not)
    bool firstFrameShown = false;
    int playing = -1;  // whether a level was being played at the last frame (-1: not told yet)
    // Frames stepped and drawn, and the rates over the last whole second.
    long long steps = 0, draws = 0;
    double rateStart = 0.0;
    long long rateSteps = 0, rateDraws = 0;
    double stepRate = 0.0, drawRate = 0.0;
};

WebGame* g_game = nullptr;

void Frame(void* user) {
    auto& g = *static_cast<WebGame*>(user);
    const double now = emscripten_get_now() / 1000.0;
    double dt = g.lastFrame > 0.0 ? now - g.lastFrame : 1.0 / 60.0;
    g.lastFrame = now;
    dt = std::clamp(dt, 0.0, kMaxFrameTime);
    g.canvas.UpdateSize();
    if (g.canvas.TakeExposed()) g.renderer.ForceNextFrame();
    g.drawn = false;
    g.engine->Step(dt);
    ++g.steps;
    const bool drawn = g.drawn;
    if (drawn) ++g.draws;
    if (drawn && !g.firstFrameShown) {
        g.firstFrameShown = true;
        burl_first_frame();
    }
    if (GameManager* game = GameManager::Instance(); game && game->IsLoadingFinished()) {
        const GameState state = game->CurrentGameState();
        const int playing = state != GameState::None && state != GameState::Menu ? 1 : 0;
        if (playing != g.playing) {
            g.playing = playing;
            burl_playing(playing);
        }
    }
    if (g.rateStart <= 0.0) g.rateStart = now;
    if (now - g.rateStart >= 1.0) {
        g.stepRate = (g.steps - g.rateSteps) / (now - g.rateStart);
        g.drawRate = (g.draws - g.rateDraws) / (now - g.rateStart);
        g.rateStart = now;
        g.rateSteps = g.steps;
        g.rateDraws = g.draws;
    }
}

// A widget's box in screen pixels from the bottom-left, or null when it is not on screen
// (or, for a button, when a tap would not press it).
nlohmann::json RectOf(engine::Component* widget) {
    if (!widget || !widget->gameObject()->activeInHierarchy()) return nullptr;
    if (auto* button = dynamic_cast<engine::Selectable*>(widget); button && !button->IsInteractable()) return nullptr;
    auto* rect = widget->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return nullptr;
    const engine::Rect r = rect->ScreenRect();
    return {{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
}

// Where a finger goes to put a tool over a world point (tools sit `offset` screen heights from the finger).
nlohmann::json FingerFor(const engine::Vec3& world, engine::Vec2 offset) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vec3 s = camera->WorldToScreenPoint(world);
    const float h = static_cast<float>(engine::Screen::height());
    return {{"x", s.x - offset.x * h}, {"y", s.y - offset.y * h}};
}

}  // namespace

int RunBurlWeb(int, char**) {
    engine::Log::ClearSinks();
    engine::Log::AddSink(std::make_shared<engine::ConsoleLogSink>());
    auto* g = new WebGame;
    g_game = g;
    g->opt = OptionsFromPage();
    engine::Log::SetMinimumType(ParseLogLevel(g->opt.logLevel));
    const AppOptions& opt = g->opt;

    const std::uint64_t seed = opt.seed ? *opt.seed : static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                                                          static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
    engine::Random::InitState(seed);
    engine::IdRandom::InitState(seed);  // the made-up outside ids, a stream of their own
    engine::Prefs::SetBackend(std::make_shared<engine::LocalStoragePrefsBackend>());

    g->remote = engine::MakeRemoteConfigService(opt.remoteConfig, &g->http);
    g->sdk = std::make_unique<SdkSetup>(opt, &g->http, g->remote.get());
    int processors = 0;
    {
        auto device = nlohmann::json::parse(TakeString(burl_browser_device()), nullptr, false);
        if (device.is_object()) {
            auto& p = g->sdk->platform();
            p.SetPlatformName("web");
            p.SetOs(device.value("platform", std::string()), std::string());
            p.SetApiLevel(0);
            p.SetCarrier(std::string());
            p.SetInstallerPackage(std::string());
            g->sdk->SetDisplay(device.value("screenWidth", 0), device.value("screenHeight", 0), device.value("dpi", 0.0f));
            processors = device.value("processors", 0);
        }
    }
    burl_watch_online();
    g->sdk->platform().SetReachabilitySource([] {
        return burl_browser_online() ? engine::NetworkReachability::ViaLocalAreaNetwork
                                     : engine::NetworkReachability::NotReachable;
    });
    if (!opt.analyticsUrl.empty()) {
        engine::WebAnalyticsBackend::Options o;
        o.url = opt.analyticsUrl;
        auto backend = std::make_unique<engine::WebAnalyticsBackend>(o, &g->http);
        g->webAnalytics = backend.get();
        g->analytics = std::move(backend);
    } else {
        g->analytics = std::make_unique<engine::AnalyticsMemoryBackend>();
    }
    g->analytics->SetAnalyticsCollectionEnabled(engine::Prefs::GetInt("cons", 0) > 0);
    Kelm::Analytics::AnalyticsServices::SetAnalytics(g->analytics.get());
    Kelm::Analytics::AnalyticsServices::SetPush(&g->push);
    g->review.SetPresenter([](std::function<void()> closed) { ReviewSheet::Show(std::move(closed)); });
    Kelm::Analytics::AnalyticsServices::SetReview(&g->review);
    g->services.remoteConfig = g->remote.get();
    g->services.analytics = g->analytics.get();
    g->sound = std::make_unique<engine::SoundPlayer>(&g->soundCard);
    g->services.sound = g->sound.get();
    g->services.haptics = &g->haptics;
    g->ads = std::make_unique<AdServices>(opt);

    if (!g->canvas.Open()) {
        engine::Log::Error("The game cannot draw here: " + g->canvas.error());
        return 1;
    }
    if (!g->renderer.Initialize()) return 1;
    engine::Log::Info("Canvas ready: " + g->canvas.contextVersion() + ", " +
                      std::to_string(g->canvas.drawableWidth()) + "x" + std::to_string(g->canvas.drawableHeight()));
    engine::Log::Info(DeviceLine(g->sdk->platform(), {"page", g->canvas.drawableWidth(), g->canvas.drawableHeight()},
                                 processors));
    g->renderer.SetSpriteLookup(
        [](const std::string& name) -> const engine::Texture* { return GameSprites::FindTexture(name); });
    engine::StbTextRasterizer::SetMissingCharacterHook(FaceWanted);
    // The browser keeps showing the last frame it was given: an unchanged frame is not drawn again.
    g->renderer.SetSkipUnchangedFrames(true);

    g->engine = std::make_unique<engine::Engine>(std::make_shared<engine::SystemClock>());
    engine::SceneManager::ClearBuilders();
    engine::SceneManager::RegisterBuilder(0, [g](engine::Scene& s) {
        BuildGameScene(s, g->services);
        if (g->opt.autoplay) AddAutoplayBot(s, g->opt.consent != "wait");
        AddDebugOptionAssignments(s, g->opt.debugOptions, false);
    });
    engine::SceneManager::LoadScene(0);
    g->engine->SetRenderHook([g](engine::Scene& scene) {
        g->drawn = g->renderer.Render(scene, g->canvas.drawableWidth(), g->canvas.drawableHeight());
    });
    g->canvas.Attach(*g->engine);
    engine::Log::Info(std::string("Burl ") + BURL_VERSION + " in the browser");
    // The browser's animation frames drive the loop; main returns and the page lives on.
    emscripten_set_main_loop_arg(Frame, g, 0, EM_FALSE);
    return 0;
}

}  // namespace burl

// What a page script (the browser test, a curious player in the console) can ask.
extern "C" {

// The game as a player sees it, as JSON: state, topmost panel, coins, level,
// frame rates, and where on the canvas the things to touch are now (screen
// pixels from the canvas's bottom-left; the page turns them into page points).
EMSCRIPTEN_KEEPALIVE const char* burl_status() {
    static std::string text;
    nlohmann::json s;
    burl::WebGame* g = burl::g_game;
    GameManager* game = GameManager::Instance();
    s["width"] = engine::Screen::width();
    s["height"] = engine::Screen::height();
    if (g) {
        s["steps"] = g->steps;
        s["draws"] = g->draws;
        s["stepsPerSecond"] = g->stepRate;
        s["drawsPerSecond"] = g->drawRate;
        // Frames drawn over the kept picture of what stands still, and how often that was drawn.
        s["stillLayerFrames"] = g->renderer.stillLayerFrames();
        s["stillLayerDraws"] = g->renderer.stillLayerDraws();
        s["paused"] = g->engine && g->engine->IsPaused();
    }
    // What the SDK's once-a-second network watch last saw.
    s["connected"] = Kelm::Analytics::StaticNetworkEventParameters::IsConnectedToInternet;
    s["loading"] = !game || !game->IsLoadingFinished();
    if (!game || !g || !g->engine) {
        text = s.dump();
        return text.c_str();
    }
    engine::Scene& scene = g->engine->scene();
    s["state"] = GameStateName(game->CurrentGameState());
    s["panel"] = burl::StateShots::TopPanel(scene);
    if (game->gameData) {
        s["coins"] = game->gameData->Currency;
        s["level"] = game->gameData->CurrentLevel;
    }
    nlohmann::json at = nlohmann::json::object();
    if (auto* consent = scene.FindObjectOfType<PellamSDK::UserConsent::GDPRWindowController>())
        at["consentAccept"] = burl::RectOf(consent->acceptButton);
    if (auto* ui = scene.FindObjectOfType<UIManager>(true)) {
        if (ui->menuPanel) at["play"] = burl::RectOf(ui->menuPanel->startButton);
        if (ui->paintPanel) at["confirm"] = burl::RectOf(ui->paintPanel->confirmButton);
        if (ui->offerPanel && ui->offerPanel->isShown) {
            at["offerAccept"] = burl::RectOf(ui->offerPanel->acceptBtn);
            // After the sale: the way on (plain coins, the can's progress, the chest room).
            OfferPanel* o = ui->offerPanel;
            for (engine::Button* b : {o->noThxbutton, o->sprayProgressClaimBtn, o->sprayProgressUseItBtn, o->chestRoomButton})
                if (auto r = burl::RectOf(b); !r.is_null()) {
                    at["offerDone"] = r;
                    break;
                }
        }
        if (ui->storePanel && ui->storePanel->IsShown()) at["storeClose"] = burl::RectOf(ui->storePanel->closeButton);
        if (ui->colorShopPanel && ui->colorShopPanel->IsShown())
            at["colorShopClose"] = burl::RectOf(ui->colorShopPanel->closeButton);
        if (ui->chestRoomPanel && ui->chestRoomPanel->IsShown())
            at["chestExit"] = burl::RectOf(ui->chestRoomPanel->exitButton);
        if (ui->challengePanel && ui->challengePanel->IsShown())
            at["orderRefuse"] = burl::RectOf(ui->challengePanel->refuseChallengeBtn);
        // The vibration switch: on the menu's settings popup, and in a level behind the stages' gear.
        if (MenuPanel* menu = ui->menuPanel) {
            at["settings"] = burl::RectOf(menu->settingsButton);
            if (SettingsPopup* popup = menu->settingsPopup; popup && popup->IsShow()) {
                if (popup->hapticButton) at["popupVibration"] = burl::RectOf(popup->hapticButton->button);
                at["popupExit"] = burl::RectOf(popup->exitButton);
            }
        }
        if (engine::GameObject* gear = scene.Find("Canvas/StageHud/Card/SettingsButton"))
            at["stageSettings"] = burl::RectOf(gear->GetComponent<engine::Button>());
        if (SettingsPanel* panel = ui->settingsPanel; panel && panel->IsShown()) {
            at["panelVibration"] = burl::RectOf(panel->vibrationToggle);
            at["panelClose"] = burl::RectOf(panel->closeButton);
        }
    }
    s["vibrationOn"] = Values::VibrationOn();
    if (auto* scrape = scene.FindObjectOfType<ScrapeManager>(true); scrape && scrape->IsGameplayActive()) {
        // The bark's corners, where a finger drags to scrape them.
        // The bark's corners as seen, and where a finger drags to scrape them.
        nlohmann::json seen = nlohmann::json::array(), corners = nlohmann::json::array();
        for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
            const engine::Vec3 corner{x, scrape->WoodMinY() + 0.0005f, z};
            seen.push_back(burl::FingerFor(corner, {0.0f, 0.0f}));
            corners.push_back(burl::FingerFor(corner, scrape->scraperOffset));
        }
        at["barkSeen"] = seen;
        at["bark"] = corners;
        s["scraped"] = scrape->PaintPercentage();
    }
    if (auto* cut = scene.FindObjectOfType<CutManager>(true); cut && cut->physicalButton) {
        PhysicalButton* button = cut->physicalButton;
        s["cutting"] = cut->IsGameplayActive();
        if (cut->IsGameplayActive() && button->IsEnabled() && button->gameObject()->activeInHierarchy())
            at["cutButton"] = burl::FingerFor(button->transform().position(), {0.0f, 0.0f});
    }
    if (auto* paint = scene.FindObjectOfType<PaintManager>(true); paint && paint->IsGameplayActive()) {
        s["canPaint"] = paint->CanPaint;
        s["layers"] = paint->TotalLayerCount();
        s["layer"] = paint->CurrentLayerIndex;
        if (paint->layerRenderer) {
            // The stencil's centre as seen and for the finger, and about how far its edge is (screen pixels).
            const engine::Vec3 centre = paint->layerRenderer->transform().position();
            at["stencilSeen"] = burl::FingerFor(centre, {0.0f, 0.0f});
            at["stencil"] = burl::FingerFor(centre, paint->sprayOffset);
            const nlohmann::json edge = burl::FingerFor(centre + engine::Vec3(0.2f, 0.0f, 0.0f), {0.0f, 0.0f});
            if (!edge.is_null() && !at["stencilSeen"].is_null())
                s["stencilRadius"] = std::hypot(edge["x"].get<double>() - at["stencilSeen"]["x"].get<double>(),
                                                edge["y"].get<double>() - at["stencilSeen"]["y"].get<double>());
        }
        nlohmann::json cans = nlohmann::json::array();
        std::vector<ColorPickButton*> found = scene.FindObjectsOfType<ColorPickButton>();
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) {
            return a->PaletteIndex() != b->PaletteIndex() ? a->PaletteIndex() < b->PaletteIndex()
                                                          : a->ColorIndex() < b->ColorIndex();
        });
        for (ColorPickButton* can : found)
            if (can->gameObject()->activeInHierarchy() && can->Toggle())
                if (auto r = burl::RectOf(can->Toggle()); !r.is_null()) cans.push_back(r);
        at["cans"] = cans;
    }
    s["at"] = at;
    text = s.dump();
    return text.c_str();
}

// A face the game asked for is in the page's files now: labels are drawn again with it.
EMSCRIPTEN_KEEPALIVE void burl_faces_arrived() {
    engine::StbTextRasterizer::FacesChanged();
    if (burl::g_game) burl::g_game->renderer.ForceNextFrame();
}

// The browser lost (0) or found (1) its network: events kept while there was none go out now
// that there is (the game's reachability reads the browser's answer by itself).
EMSCRIPTEN_KEEPALIVE void burl_network_changed(int online) {
    burl::WebGame* g = burl::g_game;
    if (g && online && g->webAnalytics) g->webAnalytics->NetworkReturned();
}

// Flushes the stored preferences now; 1 when they landed.
EMSCRIPTEN_KEEPALIVE int burl_save_now() { return engine::Prefs::Save() ? 1 : 0; }

}
