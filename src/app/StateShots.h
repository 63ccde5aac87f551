#pragma once
// Pictures of every screen a run passes through: a PNG each time the game
// state or the topmost panel changes, and one at the end. A shot is taken
// once the new screen has settled: nothing on it has moved or faded since the
// frame before (at most 2 s after the change, for screens that never stop
// moving); a screen left sooner is kept as its last frame. Files are named by frame, state and
// panel: "000612_Scrape_ScrapePanel.png", "001840_Finish_OfferPanel.png",
// "002400_end_Menu_MenuPanel.png". The scrape stage counts as a new screen
// once half the bark is gone ("Scrape-half"). Beside each PNG goes a JSON of
// what the UI pass drew in that frame (DrawListJson.h), when the runner hands
// the frame's draw list over; it says whether the screen had settled: shot once
// still, or left sooner but shown for the least settling time with no panel
// fading (not the run's last frame, nor a screen left mid-fade).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace engine {
class Scene;
}

namespace burl {

class StateShots {
public:
    // Bottom-up RGBA bytes of the frame just drawn (width * height * 4).
    using Grab = std::function<std::vector<std::uint8_t>(int width, int height)>;
    // Writes bottom-up RGBA bytes as a PNG; false when the file was not written.
    using Write = std::function<bool(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                                     int height)>;

    // What the renderer drew in the frame just drawn; null when it kept no list.
    using Drawn = std::function<const engine::DrawList*()>;

    static constexpr double kMinSettleSeconds = 0.4;  // unscaled game time before a screen counts as settled
    static constexpr double kMaxSettleSeconds = 2.0;  // shot by then even if something still moves
    static constexpr int kStillFrames = 1;             // frames without motion that make a screen settled
    static constexpr int kFadeStillFrames = 6;         // frames without a panel fading that make one left sooner so

    StateShots(std::string folder, Grab grab, Write write, Drawn drawn = {});

    // After every drawn frame, before it is shown.
    void AfterFrame(engine::Scene& scene, int width, int height);
    // Whether AfterFrame would look at this frame's pixels (a new screen, or one still
    // settling): a run nobody watches draws only those frames.
    bool NeedsFrame(engine::Scene& scene) const;
    // The last frame, once the run stops (drawn and not yet shown).
    void Finish(engine::Scene& scene, int width, int height);

    int written() const { return written_; }
    int failed() const { return failed_; }
    const std::vector<std::string>& files() const { return files_; }

    // "Menu", "Scrape-half", ... ("None" before loading ends or without a game).
    static std::string StateKey(engine::Scene& scene);
    // Name of the topmost screen drawn: the last panel (or other full-screen
    // layer with a canvas group) that is visible and blocks touches; "" when none.
    static std::string TopPanel(engine::Scene& scene);

private:
    static std::string Key(engine::Scene& scene);
    // A digest of where everything on the screen is: the topmost panel's boxes and fades, and every panel's fade.
    static std::uint64_t Motion(engine::Scene& scene, const std::string& panel, std::uint64_t fades);
    // A digest of which panels are shown and how faded.
    static std::uint64_t PanelFades(engine::Scene& scene);
    void Save(const std::string& key, long long frame, const std::vector<std::uint8_t>& pixels, int width, int height,
              const engine::DrawList* list, bool settled, const char* prefix = "");
    // The frame's draw list when it matches the picture's size, else null.
    const engine::DrawList* DrawnNow(int width, int height) const;

    std::string folder_;
    Grab grab_;
    Write write_;
    Drawn drawn_;
    std::string key_;           // screen of the last frame
    std::string pendingKey_;    // screen waiting to settle; empty once shot
    long long pendingFrame_ = 0;
    double pendingSince_ = 0.0;
    std::uint64_t lastMotion_ = 0;
    std::uint64_t lastFades_ = 0;
    int fadeStillFrames_ = 0;
    bool lastSettled_ = false;  // the last frame of the pending screen counts as settled
    int stillFrames_ = 0;
    std::vector<std::uint8_t> lastPixels_;  // last frame of the pending screen
    engine::DrawList lastList_;             // and what it drew
    bool lastHasList_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
    long long lastFrame_ = 0;
    int written_ = 0;
    int failed_ = 0;
    std::vector<std::string> files_;
};

}  // namespace burl
