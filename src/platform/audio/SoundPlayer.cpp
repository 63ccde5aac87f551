/*
 * Synthesises the whole sound bank at construction, then mixes looping and one-shot sounds into
 * blocks of samples for an audio device. Requests only change state: a one-shot adds a voice and a
 * loop gets a new target volume. Pump later works out how many frames the device is short of and
 * has Render turn that state into samples. Voices and loops point into the bank, which stays
 * unchanged after the constructor.
 */
#include "platform/audio/SoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr std::size_t kHistoryLimit = 4096;  // a long run must not grow without end
}

SoundPlayer::SoundPlayer(AudioDevice* device) : device_(device) {
    for (const std::string& name : SoundSynth::Names()) {
        bank_[name] = SoundSynth::Make(name);
        // Pointers to map values stay valid while later names are inserted, so a loop can refer to
        // its samples before the bank is complete.
        if (SoundSynth::IsLoop(name)) loops_[name].sound = &bank_[name];
    }
}

SoundPlayer::~SoundPlayer() {
    if (deviceOpen_) device_->Close();
}

void SoundPlayer::Start() {
    if (started_) return;
    started_ = true;
    OpenDevice();
}

void SoundPlayer::OpenDevice() {
    if (!device_) return;
    std::string error;
    deviceOpen_ = device_->Open(SoundSynth::kSampleRate, error);
    if (!deviceOpen_) Log::Warning("No audio device (" + error + "); playing on without sound");
}

void SoundPlayer::AttachDevice(AudioDevice* device) {
    if (device == device_) return;
    if (deviceOpen_) device_->Close();
    deviceOpen_ = false;
    voices_.clear();  // what was playing on no device is not heard from its middle
    device_ = device;
    if (started_) OpenDevice();
}

void SoundPlayer::PlayOneShot(const std::string& name, float volume) {
    if (muted_) return;
    auto it = bank_.find(name);
    if (it == bank_.end() || SoundSynth::IsLoop(name) || volume <= 0.0f) return;
    // At 4096 entries the oldest 2048 go in one step, so the cost of shifting the rest is not paid
    // on every call.
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
    history_.push_back(name);
    if (deviceOpen_) voices_.push_back({&it->second, 0, std::min(volume, 1.0f)});
}

void SoundPlayer::SetLoopVolume(const std::string& name, float volume) {
    auto it = loops_.find(name);
    if (it == loops_.end()) return;
    // NaN is turned into 0 first, because its comparisons are false and clamp would let it
    // through.
    it->second.target = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
}

void SoundPlayer::SetMuted(bool muted) {
    muted_ = muted;
    if (!muted) return;
    voices_.clear();
    for (auto& [name, loop] : loops_) {
        // The target is kept, so after unmuting the loop glides up from silence to the volume last
        // asked for.
        loop.current = 0.0f;
        loop.position = 0;
    }
}

float SoundPlayer::LoopVolume(const std::string& name) const {
    auto it = loops_.find(name);
    return (it == loops_.end() || muted_) ? 0.0f : it->second.target;
}

void SoundPlayer::Render(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    if (muted_) return;
    // Largest volume change per sample: 1 / (0.03 * 22050) is about 1/662, so a full glide from 0
    // to 1 takes roughly 662 samples.
    const float step = 1.0f / (kRampSeconds * static_cast<float>(SoundSynth::kSampleRate));
    for (auto& [name, loop] : loops_) {
        const std::vector<float>& s = *loop.sound;
        // A stopped loop rewinds only once its fade has reached 0; until then it keeps playing.
        if (s.empty() || (loop.target == 0.0f && loop.current == 0.0f)) {
            loop.position = 0;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            if (loop.current < loop.target)
                loop.current = std::min(loop.target, loop.current + step);
            else if (loop.current > loop.target)
                loop.current = std::max(loop.target, loop.current - step);
            out[i] += s[loop.position] * loop.current;
            if (++loop.position >= s.size()) loop.position = 0;
        }
    }
    for (Voice& v : voices_) {
        const std::size_t left = v.sound->size() - v.position;
        const int n = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(frames)));
        for (int i = 0; i < n; ++i) out[i] += (*v.sound)[v.position + i] * v.volume;
        v.position += static_cast<std::size_t>(n);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.sound->size(); });
    // A soft limit keeps a pile of sounds from clipping harshly.
    for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

void SoundPlayer::Pump() {
    if (!deviceOpen_) return;
    // 0.07 * 22050 gives 1543 whole frames; with 1000 still queued, 543 are rendered.
    const int ahead = static_cast<int>(kAheadSeconds * static_cast<float>(SoundSynth::kSampleRate));
    const int wanted = ahead - device_->QueuedFrames();
    if (wanted <= 0) return;
    scratch_.resize(static_cast<std::size_t>(wanted));
    Render(scratch_.data(), wanted);
    device_->Queue(scratch_.data(), wanted);
}

}  // namespace engine
