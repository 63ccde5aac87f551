#pragma once
// What the debug options act on in the game: the level choice, the wood
// normals, the stage skips, the paint brush and two stage shortcuts. The game
// flow sits beside the debug options and the stages above them, so the app
// supplies this face. Without a game scene the reads answer false, 0 or null
// and the writes do nothing, except the level choice, which is kept for the
// whole run.
#include <functional>

namespace engine {
class DecalPainter;
}

class DebugGameControls {
public:
    virtual ~DebugGameControls() = default;

    // The level choice: while on, every new level is the one `chosen` names.
    virtual bool ChooseLevel() const = 0;
    virtual void SetChooseLevel(bool on) = 0;
    virtual void SetChosenLevel(std::function<int()> chosen) = 0;
    virtual int LevelCount() const = 0;  // levels in the catalogue

    virtual bool WoodNormalEnabled() const = 0;
    virtual void SetWoodNormalEnabled(bool on) = 0;
    virtual bool SkipScrapeStage() const = 0;
    virtual void SetSkipScrapeStage(bool on) = 0;
    virtual bool SkipSignatureStage() const = 0;
    virtual void SetSkipSignatureStage(bool on) = 0;

    // The paint stage's brush; null without one.
    virtual engine::DecalPainter* PaintBrush() const = 0;

    // Ends the finish stage the way its last step does.
    virtual void EndFinishStage() = 0;
    // Ends the cut stage at once; nothing unless the game is cutting.
    virtual void EndCutStage() = 0;
};
