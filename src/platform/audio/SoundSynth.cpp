/*
 * Builds each sound effect as a buffer of samples from sine waves, sawtooths and filtered noise.
 * Make picks a builder by name; the builder shapes its source with envelopes sample by sample and
 * finishes by scaling the buffer to its own peak level. Noise-based loops are first cross-faded at
 * the seam, while the tonal loop relies on whole cycles. Generators and filters are local to a
 * builder and start from fixed values, so repeated calls give equal buffers.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

// A small xorshift generator, seeded per sound so each sound is the same every run.
class Noise {
public:
    // Xorshift maps zero to zero, so a zero seed would repeat the same value for ever.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits, 0 to 16777215, are divided by 8388607 and shifted down, giving roughly
        // -1 to 1.
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
    }

private:
    std::uint32_t state_;
};

int Frames(float seconds) { return static_cast<int>(seconds * kRate); }

// One-pole low-pass, coefficient from a cut-off frequency.
class LowPass {
public:
    explicit LowPass(float cutoff) { SetCutoff(cutoff); }
    // A higher cut-off gives a coefficient nearer 1, so the output follows the input faster: 2600
    // Hz at this rate gives about 0.52. The filter's stored output is untouched, so it can be
    // retuned between samples without a jump.
    void SetCutoff(float cutoff) { a_ = 1.0f - std::exp(-kTau * cutoff / kRate); }
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1.0f, y_ = 0.0f;
};

void Normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0.0f)
        for (float& v : s) v *= peak / m;
}

// A loop fades its tail into its head so the seam does not click.
void CloseLoop(std::vector<float>& s, int fade) {
    const int n = static_cast<int>(s.size());
    // Capping the fade at half the length keeps the head being written apart from the tail being
    // read.
    fade = std::min(fade, n / 2);
    for (int i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the head is purely the first tail sample, which originally followed the sample
        // that is last after the resize, so the wrap is continuous. With 13230 samples and a fade
        // of 1102, 12128 remain.
        s[i] = s[i] * t + s[n - fade + i] * (1.0f - t);
    }
    s.resize(n - fade);
}

std::vector<float> Rasp() {
    // Band-limited noise in quick, uneven grains: wood fibres catching on the blade.
    std::vector<float> s(Frames(0.6f));
    Noise noise(11);
    LowPass low(2600.0f), lower(500.0f);
    float grain = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.Next();
        // Subtracting the lower low-pass from the higher one leaves mainly the band between 500
        // and 2600 Hz.
        const float band = low(n) - lower(n);
        // A new level between 0.55 and 1 is drawn about every 10 ms, starting at sample 0. It
        // takes an extra value from the same generator, so changing the interval also changes the
        // noise that follows.
        if (i % 220 == 0) grain = 0.55f + 0.45f * std::fabs(noise.Next());
        const float flutter = 0.6f + 0.4f * std::sin(kTau * 31.0f * t);
        s[i] = band * grain * flutter;
    }
    CloseLoop(s, Frames(0.05f));
    // Scaling comes after the cross-fade, since blending head and tail can change the peak.
    Normalise(s, 0.8f);
    return s;
}

std::vector<float> Hum() {
    // 0.5 s holds whole cycles of both tones, so the loop is seamless.
    std::vector<float> s(Frames(0.5f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // In 0.5 s the saw makes 55 cycles, the sines 110 and 440, and the tremolo 3. Changing a
        // frequency or the length must keep these counts whole, as no cross-fade hides the seam
        // here.
        const float phase = std::fmod(110.0f * t, 1.0f);
        const float saw = 2.0f * phase - 1.0f;
        const float tremolo = 0.85f + 0.15f * std::sin(kTau * 6.0f * t);
        s[i] = (0.35f * saw + 0.5f * std::sin(kTau * 220.0f * t) + 0.15f * std::sin(kTau * 880.0f * t)) * tremolo;
    }
    Normalise(s, 0.6f);
    return s;
}

std::vector<float> Hiss() {
    std::vector<float> s(Frames(0.6f));
    Noise noise(23);
    LowPass low(1800.0f);
    for (float& v : s) {
        const float n = noise.Next();
        v = n - low(n);  // what the low-pass leaves out: the high hiss
    }
    CloseLoop(s, Frames(0.05f));
    Normalise(s, 0.55f);
    return s;
}

std::vector<float> Peel() {
    // A tearing sweep: noise whose band slides up, in a swell.
    std::vector<float> s(Frames(0.45f));
    Noise noise(37);
    LowPass low(400.0f);
    const float n = static_cast<float>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = static_cast<float>(i) / n;
        low.SetCutoff(400.0f + 3600.0f * x);
        const float crackle = (i % 97 < 30) ? 1.0f : 0.6f;
        // The half sine rises from 0 to full level at the middle and falls back close to 0, so
        // neither end clicks.
        s[i] = low(noise.Next()) * std::sin(3.14159f * x) * crackle;
    }
    Normalise(s, 0.7f);
    return s;
}

std::vector<float> Stamp() {
    // A thud with a short knock on top.
    std::vector<float> s(Frames(0.3f));
    Noise noise(41);
    LowPass low(1200.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The factor on t slides from 90 to 50 during the first 0.1 s and is then held, which
        // keeps the phase continuous. The knock below decays five times as fast, leaving only the
        // thud ringing.
        const float thud = std::sin(kTau * (90.0f - 40.0f * std::min(t / 0.1f, 1.0f)) * t) * std::exp(-t * 18.0f);
        const float knock = low(noise.Next()) * std::exp(-t * 90.0f);
        s[i] = thud + 1.5f * knock;
    }
    Normalise(s, 0.9f);
    return s;
}

std::vector<float> Coin() {
    // Two bright partials, the second a fourth above, as a coin rings.
    std::vector<float> s(Frames(0.14f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float tone = t < 0.04f ? std::sin(kTau * 1318.5f * t) : std::sin(kTau * 1760.0f * t);
        // The 2 ms ramp softens the attack: at 1 ms the tone is at half its decayed level.
        s[i] = tone * std::exp(-t * 28.0f) * std::min(t / 0.002f, 1.0f);
    }
    Normalise(s, 0.5f);
    return s;
}

std::vector<float> Chest() {
    // The lid's creak, then a rising sparkle.
    std::vector<float> s(Frames(0.9f));
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        if (t < 0.3f) {
            const float f = 85.0f + 25.0f * std::sin(kTau * 9.0f * t);
            const float phase = std::fmod(f * t, 1.0f);
            // This envelope returns to 0 at 0.3 s, just as the first note starts.
            v += (2.0f * phase - 1.0f) * 0.35f * std::sin(3.14159f * t / 0.3f);
        }
        for (int k = 0; k < 4; ++k) {
            const float start = 0.3f + 0.1f * static_cast<float>(k);
            if (t >= start) {
                // Time is counted from the note's own start, so it enters at a zero crossing with
                // full decay ahead of it. Notes overlap: at 0.45 s the first two are both
                // sounding.
                const float u = t - start;
                v += 0.4f * std::sin(kTau * notes[k] * u) * std::exp(-u * 6.0f);
            }
        }
        s[i] = v;
    }
    Normalise(s, 0.75f);
    return s;
}

std::vector<float> Tap() {
    std::vector<float> s(Frames(0.06f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = std::sin(kTau * 740.0f * t) * std::exp(-t * 70.0f) * std::min(t / 0.001f, 1.0f);
    }
    Normalise(s, 0.45f);
    return s;
}

}  // namespace

const std::vector<std::string>& SoundSynth::Names() {
    static const std::vector<std::string> names{kRasp, kHum, kHiss, kPeel, kStamp, kCoin, kChest, kTap};
    return names;
}

bool SoundSynth::IsLoop(const std::string& name) { return name == kRasp || name == kHum || name == kHiss; }

std::vector<float> SoundSynth::Make(const std::string& name) {
    if (name == kRasp) return Rasp();
    if (name == kHum) return Hum();
    if (name == kHiss) return Hiss();
    if (name == kPeel) return Peel();
    if (name == kStamp) return Stamp();
    if (name == kCoin) return Coin();
    if (name == kChest) return Chest();
    if (name == kTap) return Tap();
    return {};
}

}  // namespace engine
