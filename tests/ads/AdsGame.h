#pragma once
// A launched game whose scripted ad network the test drives: boots to the
// menu, turns the SDK log up to Debug, and counts the answers every request
// gets back.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads/KelmAds.h"
#include "platform/core/Time.h"
#include "sdk/Log.h"
#include "sdk/Settings.h"
#include "support/GameHarness.h"

namespace adstest {

inline const std::string kRewardedUnit = "c4a81f0e6d3b2975";  // the settings record's rewarded unit

// Every answer one request got, in order.
struct Answers {
    std::vector<bool> got;
    std::function<void(bool)> Callback() {
        return [this](bool b) { got.push_back(b); };
    }
};

class AdsGame {
public:
    explicit AdsGame(burltest::GameHarnessOptions options = {}, bool boot = true)
        : game_(std::make_unique<burltest::GameHarness>(WithVideos(std::move(options)))) {
        if (boot) Boot();
    }
    ~AdsGame() {
        game_.reset();
        Kelm::Data::Settings::Reset();
    }

    static burltest::GameHarnessOptions WithVideos(burltest::GameHarnessOptions o) {
        o.adsFill = true;
        return o;
    }

    void Boot() {
        game_->RunUntilMenu();
        Kelm::Components::Log::SetLogLevel(Kelm::Components::LogLevel::Debug);
    }

    burltest::GameHarness& g() { return *game_; }
    engine::ScriptedAdMediationService& net() { return game_->ads(); }
    Kelm::Core::KelmAds& ads() { return Kelm::Core::KelmAds::Instance(); }

    // Steps until the rewarded unit has a video; false after `seconds`.
    bool WaitLoaded(double seconds = 5.0) {
        return game_->h().RunUntil([this] { return ads().IsRewardedLoaded(false); }, seconds);
    }

    static std::int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::Now().time_since_epoch()).count();
    }
    // Moves the wall clock (not the frames) to `ms` past the last accepted request.
    void AdvanceClockSinceLastRequest(std::int64_t ms) {
        std::int64_t target = ads().lastRewardedCalledFromClient + ms;
        double seconds = static_cast<double>(target - NowMs()) / 1000.0;
        if (seconds > 0) game_->h().clock().Advance(seconds + 1e-6);
    }

    int LogCount(const std::string& text) { return game_->log().Count(text); }
    bool LogHas(const std::string& text) { return game_->log().Contains(text); }

private:
    std::unique_ptr<burltest::GameHarness> game_;
};

}  // namespace adstest
