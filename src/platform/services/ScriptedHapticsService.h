#pragma once
// Haptics that remember what was asked and what actually played.
#include <vector>

#include "platform/services/HapticsService.h"

namespace engine {

class ScriptedHapticsService : public HapticsService {
public:
    static constexpr int kPresetCount = 9;  // valid presets are 0 .. 8

    void PlayPreset(int preset) override;
    void SetHapticsEnabled(bool enabled) override { enabled_ = enabled; }
    bool HapticsEnabled() const override { return enabled_; }

    const std::vector<int>& Requested() const { return requested_; }  // every PlayPreset call
    const std::vector<int>& Played() const { return played_; }        // only what vibrated
    void Clear();

private:
    bool enabled_ = true;
    std::vector<int> requested_, played_;
};

}  // namespace engine
