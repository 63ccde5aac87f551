#pragma once
// The testers' options in the debug console: level choice, stage skips, brush
// size and pressure, buttons that end a stage, show a rewarded video or the
// mediation debugger, and reset the stored consent. Each option reads and
// writes the game's own state, reached through DebugGameControls (the app
// supplies it); only the chosen level index is kept here (and is not saved).
// One instance, Current(), registered with the console at start-up.
#include <memory>
#include <string>

#include "platform/core/Event.h"

class DebugGameControls;
namespace engine {
class DebugOptionContainer;
}

class SROptions {
public:
    static SROptions& Current();
    // Registers Current() with the debug console as an option container (once per console).
    static void OnStartup();
    // The game the options act on (kept for the run; null: none).
    static void SetGameControls(DebugGameControls* game);

    // Options, in the order the console lists them.
    bool SRchoseLevel() const;
    void SetSRchoseLevel(bool on);
    void LoadScene();
    void Cut();
    int LevelCount() const { return _level; }
    void SetLevelCount(int level);  // outside 0..levels-1: 0
    bool WoodNormalEnabled() const;
    void SetWoodNormalEnabled(bool on);
    bool SkipScrapeStage() const;
    void SetSkipScrapeStage(bool on);
    bool SkipSignatureStage() const;
    void SetSkipSignatureStage(bool on);
    int PaintBrushRadius() const;  // the radius x 100, truncated
    void SetPaintBrushRadius(int percent);
    int PaintBrushPressure() const;  // the opacity x 100, truncated
    void SetPaintBrushPressure(int percent);
    void TryShowRewarded();
    void ShowMediationDebugger();
    void ShowGDPRSettings();
    void Clear();

    // (sender, property name); the console's container hears the same.
    engine::Event<SROptions*, std::string> PropertyChanged;
    void OnPropertyChanged(const std::string& name);

    // The console's view of these options.
    std::shared_ptr<engine::DebugOptionContainer> Container();

    // Back to the state of a fresh start (tests, a new launch in one process).
    static void ResetForNewRun();

    int _level = 0;

private:
    SROptions() = default;
    std::shared_ptr<engine::DebugOptionContainer> container_;
};
