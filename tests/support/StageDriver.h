#pragma once
// Plays the craft stages by touch on top of GameHarness: aims fingers at world
// points the way each stage's tool ray is cast, scrapes the bark row by row,
// holds the cut button, and stands in for the stage panels (the scrape
// panel's start, the paint panel's colour choice, stencil hand-over and
// confirm) until those panels exist.
#include <map>
#include <string>

#include "game/GameState.h"
#include "platform/math/MathTypes.h"
#include "support/GameHarness.h"

namespace burltest {

// A launch on a device whose player has consented (so analytics events are
// delivered), with these remote tuning values.
GameHarnessOptions ConsentedLaunch(std::map<std::string, std::string> remoteValues = {});
// The same on a screen of width x height pixels (another shape of phone).
GameHarnessOptions ConsentedLaunchOnScreen(int width, int height);

class StageDriver {
public:
    explicit StageDriver(GameHarness& g) : g_(g) {}

    // The viewport point whose ray, shifted up by `offset` screen heights, passes through `world`.
    engine::Vec2 AimAt(engine::Vec3 world, engine::Vec2 offset = {0, 0}) const;

    // Menu -> scrape stage taking input, with the camera settled (1 s).
    void StartScraping();
    // One finger drags over the bark row by row (snaking) until the stage
    // starts finishing; the finger stays down. False when it does not.
    bool ScrapeUntilDone(double timeoutSeconds = 40.0);
    // Lifts finger 0 at its last point and steps a frame.
    void Lift();

    // Ends stages through their debug skip until the given state is reached.
    bool SkipTo(GameState state);

    // The cut button's viewport point, and whether cutting is allowed (line printed, button there).
    engine::Vec2 CutButtonPoint() const;
    bool WaitUntilCutAllowed(double timeoutSeconds = 5.0);

    // The paint panel's part: picks a colour and lets painting begin.
    void BeginPainting(int palette = 0, int colour = 0);
    // Waits until layer `index` has been sent, then lays the stencil on the piece and allows painting.
    bool WaitForLayer(int index, double timeoutSeconds = 6.0);
    // The stencil's centre on the piece (after WaitForLayer).
    engine::Vec3 StencilCentre() const;
    // A finger on the stencil's centre for `seconds` (down first if it is not).
    void SprayHold(double seconds, engine::Vec3 offsetFromCentre = {0, 0, 0});
    // The confirm button: stop the spray, no painting, next layer.
    void ConfirmLayer();

    int lastSentLayer = -1;

private:
    GameHarness& g_;
    engine::Vec2 lastTouch_{0.5f, 0.5f};
};

}  // namespace burltest
