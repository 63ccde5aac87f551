#pragma once
// The phone's vibration presets. Presets are numbered (selection 0, success 1,
// warning 2, failure 3, light 4, medium 5, heavy 6, rigid 7, soft 8); while
// haptics are globally disabled, playing does nothing.
namespace engine {

class HapticsService {
public:
    virtual ~HapticsService() = default;

    virtual void PlayPreset(int preset) = 0;
    virtual void SetHapticsEnabled(bool enabled) = 0;
    virtual bool HapticsEnabled() const = 0;
};

}  // namespace engine
