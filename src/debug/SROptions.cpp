/*
 * Puts debug switches, numbers and buttons on a console and passes them on to the game, the ads
 * and the consent manager. Most game values are not stored here but read from DebugGameControls at
 * each call; the chosen level is the one kept in this object. Setters act first and then announce
 * the option's name, so listeners and the console read the new value. Without a game, reads give
 * false or 0.
 */
#include "debug/SROptions.h"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "ads/KelmAds.h"
#include "consent/UserConsentManager.h"
#include "debug/DebugGameControls.h"
#include "sdk/startup/Kelm.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/paint/DecalPainter.h"
#include "platform/services/DebugConsoleService.h"
#include "platform/services/DebugOptionContainer.h"
#include "platform/storage/Prefs.h"

namespace {

std::unique_ptr<SROptions>& Slot() {
    static std::unique_ptr<SROptions> current;
    return current;
}

// A plain pointer that isn't owned: whoever calls SetGameControls must keep the object alive, or
// pass null before it goes.
DebugGameControls*& Game() {
    static DebugGameControls* game = nullptr;
    return game;
}

// Looked up at each use and not cached, as the brush may come and go with the paint stage.
engine::DecalPainter* Brush() { return Game() ? Game()->PaintBrush() : nullptr; }

// A free function that goes through Current(), so the game can keep it across ResetForNewRun
// without holding a pointer to a deleted object.
int ChosenLevel() { return SROptions::Current()._level; }

// x 100 and truncated, with a nudge for values like 0.29 that sit a hair under
// their percentage in binary (29 must not read back as 28).
// Held at the int limits: a radius set from elsewhere can be larger than any percentage.
int Percent(float v) {
    // For 0.29f the product is about 28.999999; the added 0.0001 lifts it past 29 before
    // truncation.
    double p = std::trunc(static_cast<double>(v) * 100.0 + 1e-4);
    // NaN would fail both limit tests and reach the int cast, which is undefined for it.
    if (std::isnan(p)) return 0;
    if (p <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (p >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(p);
}

// A number typed into the console, truncated to a whole number; nothing when it is not
// finite or lies past what an int holds (converting those would be undefined).
std::optional<int> WholeNumber(double v) {
    double t = std::trunc(v);
    // Written as a negated "inside" test because NaN fails both comparisons and so is refused too.
    // Truncation comes first: 2.9 gives 2, and 2147483647.5 still fits.
    if (!(t >= static_cast<double>(std::numeric_limits<int>::min()) &&
          t <= static_cast<double>(std::numeric_limits<int>::max())))
        return std::nullopt;
    return static_cast<int>(t);
}

// The console's setter for a percentage option: values no int holds are refused with a
// warning and the option keeps its value.
std::function<void(double)> PercentSetter(const char* name, std::function<void(int)> set) {
    // Only the pointer to name is captured, so it must outlive the setter; the callers here pass
    // string literals.
    return [name, set = std::move(set)](double v) {
        if (auto n = WholeNumber(v)) {
            set(*n);
            return;
        }
        engine::Log::Warning(engine::InputLimits::BadValueMessage(
            "Debug options", name, fmt::format("{}", v),
            fmt::format("{}..{}", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), "the current value"));
    };
}

}  // namespace

SROptions& SROptions::Current() {
    if (!Slot()) Slot().reset(new SROptions());
    return *Slot();
}

void SROptions::ResetForNewRun() {
    // The container must leave the console before the object is deleted, since its options call
    // back through a raw this.
    if (auto* console = engine::DebugConsoleService::Current(); console && Slot() && Slot()->container_)
        console->RemoveOptionContainer(Slot()->container_);
    Slot().reset();
    // The level choice lives in the game and would otherwise stay on into the next run.
    if (Game()) Game()->SetChooseLevel(false);
}

void SROptions::SetGameControls(DebugGameControls* game) { Game() = game; }

void SROptions::OnStartup() {
    auto* console = engine::DebugConsoleService::Current();
    if (!console) return;
    console->AddOptionContainer(Current().Container());
}

// Tells code listeners first, then the console's container. The container is null until
// Container() is first called, and a change before that needs no refresh.
void SROptions::OnPropertyChanged(const std::string& name) {
    PropertyChanged.Invoke(this, name);
    if (container_) container_->NotifyChanged(name);
}

bool SROptions::SRchoseLevel() const { return Game() && Game()->ChooseLevel(); }

void SROptions::SetSRchoseLevel(bool on) {
    if (auto* game = Game()) {
        game->SetChooseLevel(on);
        // The level catalogue asks us which level while the switch is on.
        game->SetChosenLevel(&ChosenLevel);
    }
    OnPropertyChanged("SRchoseLevel");
}

void SROptions::LoadScene() {
    if (auto* game = Game()) game->EndFinishStage();
}

void SROptions::Cut() {
    if (auto* game = Game()) game->EndCutStage();
}

void SROptions::SetLevelCount(int level) {
    int count = Game() ? Game()->LevelCount() : 0;
    // Despite the name this stores a level index. With 10 levels, 9 is kept, while 10 and -1
    // become 0; without a game the count is 0, so every input becomes 0.
    _level = level < 0 || level >= count ? 0 : level;
    // Registers the source of the level but doesn't turn the choice on; that is left to
    // SetSRchoseLevel.
    if (auto* game = Game()) game->SetChosenLevel(&ChosenLevel);
    OnPropertyChanged("LevelCount");
}

bool SROptions::WoodNormalEnabled() const { return Game() && Game()->WoodNormalEnabled(); }

void SROptions::SetWoodNormalEnabled(bool on) {
    if (auto* game = Game()) game->SetWoodNormalEnabled(on);
    OnPropertyChanged("WoodNormalEnabled");
}

bool SROptions::SkipScrapeStage() const { return Game() && Game()->SkipScrapeStage(); }

void SROptions::SetSkipScrapeStage(bool on) {
    if (auto* game = Game()) game->SetSkipScrapeStage(on);
    OnPropertyChanged("SkipScrapeStage");
}

bool SROptions::SkipSignatureStage() const { return Game() && Game()->SkipSignatureStage(); }

void SROptions::SetSkipSignatureStage(bool on) {
    if (auto* game = Game()) game->SetSkipSignatureStage(on);
    OnPropertyChanged("SkipSignatureStage");
}

int SROptions::PaintBrushRadius() const {
    auto* brush = Brush();
    return brush ? Percent(brush->radius()) : 0;
}

void SROptions::SetPaintBrushRadius(int percent) {
    // Percent to fraction, the reverse of Percent(): 29 is set as 0.29 and reads back as 29. No
    // range is applied here.
    if (auto* brush = Brush()) brush->SetRadius(static_cast<float>(percent) / 100.0f);
    OnPropertyChanged("PaintBrushRadius");
}

int SROptions::PaintBrushPressure() const {
    auto* brush = Brush();
    return brush ? Percent(brush->opacity()) : 0;
}

void SROptions::SetPaintBrushPressure(int percent) {
    if (auto* brush = Brush()) brush->SetOpacity(static_cast<float>(percent) / 100.0f);
    OnPropertyChanged("PaintBrushPressure");
}

void SROptions::TryShowRewarded() {
    Kelm::Core::KelmAds::Instance().ShowRewardedVideo([](bool) {}, "test_sr_options");
}

void SROptions::ShowMediationDebugger() { Kelm::Core::KelmAds::Instance().ShowMediationDebugger(); }

void SROptions::ShowGDPRSettings() {
    if (auto* kelm = Kelm::Core::Kelm::Instance()) kelm->ShowGDPR("");
}

void SROptions::Clear() {
    // Deleted before the consent is removed, because RemoveGDPRConsent ends its write with
    // Prefs::Save. It also stores -1 and tells the StoredConsentChanged listeners.
    engine::Prefs::DeleteKey("IDFAOptinResponse");
    PellamSDK::UserConsent::UserConsentManager::Instance().RemoveGDPRConsent();
}

// Built once and then shared, so repeated calls give the console the same container. Each value
// option's name must equal the string its setter passes to OnPropertyChanged, or the console is
// notified under a name it doesn't have.
std::shared_ptr<engine::DebugOptionContainer> SROptions::Container() {
    if (container_) return container_;
    using engine::DebugOption;
    auto c = std::make_shared<engine::DebugOptionContainer>("SROptions");
    c->AddOption(DebugOption::Toggle(
        "SRchoseLevel", [this] { return SRchoseLevel(); }, [this](bool v) { SetSRchoseLevel(v); }));
    c->AddOption(DebugOption::Button("LoadScene", [this] { LoadScene(); }));
    c->AddOption(DebugOption::Button("Cut", [this] { Cut(); }));
    c->AddOption(DebugOption::Number(
        "LevelCount", [this] { return static_cast<double>(LevelCount()); },
        // Past the int range it is outside the catalogue too, so stored as 0 like any other.
        [this](double v) { SetLevelCount(WholeNumber(v).value_or(-1)); }));
    c->AddOption(DebugOption::Toggle(
        "WoodNormalEnabled", [this] { return WoodNormalEnabled(); }, [this](bool v) { SetWoodNormalEnabled(v); }));
    c->AddOption(DebugOption::Toggle(
        "SkipScrapeStage", [this] { return SkipScrapeStage(); }, [this](bool v) { SetSkipScrapeStage(v); }));
    c->AddOption(DebugOption::Toggle(
        "SkipSignatureStage", [this] { return SkipSignatureStage(); }, [this](bool v) { SetSkipSignatureStage(v); }));
    c->AddOption(DebugOption::Number(
        "PaintBrushRadius", [this] { return static_cast<double>(PaintBrushRadius()); },
        PercentSetter("PaintBrushRadius", [this](int n) { SetPaintBrushRadius(n); })));
    c->AddOption(DebugOption::Number(
        "PaintBrushPressure", [this] { return static_cast<double>(PaintBrushPressure()); },
        PercentSetter("PaintBrushPressure", [this](int n) { SetPaintBrushPressure(n); })));
    c->AddOption(DebugOption::Button("TryShowRewarded", [this] { TryShowRewarded(); }, "Ads"));
    c->AddOption(DebugOption::Button("ShowMediationDebugger", [this] { ShowMediationDebugger(); }, "Ads"));
    c->AddOption(DebugOption::Button("ShowGDPRSettings", [this] { ShowGDPRSettings(); }, "GDPR"));
    c->AddOption(DebugOption::Button("Clear", [this] { Clear(); }, "Optin"));
    // Set only after the options are added, so a later call or notification finds the complete
    // list.
    container_ = c;
    return container_;
}
