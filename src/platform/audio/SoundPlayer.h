#pragma once
// Plays the synthesised sound effects: one-shots that play to their end and
// looping sounds held at a volume (0 is silent). Everything runs on the main
// thread: Pump(), called once a frame, mixes just enough to keep the device a
// few frames ahead. Without a device, or when it cannot be opened, the player
// still keeps its state (what was asked for, what the loops are set to) so a
// headless run and the tests can see what would be heard.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

class SoundPlayer {
public:
    static constexpr float kAheadSeconds = 0.07f;  // how far the device is kept fed
    static constexpr float kRampSeconds = 0.03f;   // loop volume changes glide over this

    // The device may be null (silent); it must outlive the player.
    explicit SoundPlayer(AudioDevice* device = nullptr);
    ~SoundPlayer();

    // Opens the device. A missing device is logged once; the player then stays silent.
    void Start();
    // Gives the player its device later (a window's sound starts once the first
    // frame is on screen); opened at once when the player has already started.
    // The player keeps everything it was asked for without one in the meantime.
    void AttachDevice(AudioDevice* device);
    bool HasDevice() const { return deviceOpen_; }

    void PlayOneShot(const std::string& name, float volume = 1.0f);
    // 0..1; 0 stops the loop (it starts again from its beginning).
    void SetLoopVolume(const std::string& name, float volume);
    // Muting silences everything at once: loops go quiet and one-shots are dropped.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    // Feeds the device; call once a frame.
    void Pump();
    // Mixes `frames` samples into `out` (what Pump hands the device).
    void Render(float* out, int frames);

    // What is heard now: a loop's volume (0 when muted or stopped), and the
    // one-shots started since the last ClearHistory (none while muted).
    float LoopVolume(const std::string& name) const;
    const std::vector<std::string>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }
    int PlayingOneShots() const { return static_cast<int>(voices_.size()); }

private:
    void OpenDevice();

    struct Voice {
        const std::vector<float>* sound;
        std::size_t position;
        float volume;
    };
    struct Loop {
        const std::vector<float>* sound = nullptr;
        std::size_t position = 0;
        float target = 0.0f;
        float current = 0.0f;
    };

    AudioDevice* device_;
    bool deviceOpen_ = false;
    bool started_ = false;
    bool muted_ = false;
    std::map<std::string, std::vector<float>> bank_;
    std::map<std::string, Loop> loops_;
    std::vector<Voice> voices_;
    std::vector<std::string> history_;
    std::vector<float> scratch_;
};

}  // namespace engine
