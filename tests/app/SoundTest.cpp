#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#ifdef BURL_HAVE_GL
#include <cstdlib>

#include "platform/audio/sdl/SdlAudioDevice.h"
#endif

namespace {
using engine::SoundPlayer;
using engine::SoundSynth;

// A sound card that takes what it is given, or refuses to open.
class FakeDevice : public engine::AudioDevice {
public:
    bool refuse = false;
    int opens = 0;
    int sampleRate = 0;
    std::vector<float> played;
    int queued = 0;
    bool Open(int rate, std::string& error) override {
        ++opens;
        sampleRate = rate;
        if (refuse) error = "no card";
        return !refuse;
    }
    int QueuedFrames() const override { return queued; }
    void Queue(const float* samples, int frames) override {
        played.insert(played.end(), samples, samples + frames);
        queued += frames;
    }
    void Close() override {}
};

float Peak(const std::vector<float>& s) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

TEST(SoundSynthTest, EverySoundIsMadeAudibleWithinRangeAndTheSameEachTime) {
    for (const std::string& name : SoundSynth::Names()) {
        SCOPED_TRACE(name);
        const std::vector<float> a = SoundSynth::Make(name);
        ASSERT_GT(a.size(), 100u);
        EXPECT_LT(a.size(), static_cast<std::size_t>(SoundSynth::kSampleRate));  // short effects, under a second
        EXPECT_GT(Peak(a), 0.3f);
        EXPECT_LE(Peak(a), 1.0f);
        for (float v : a) ASSERT_FALSE(std::isnan(v));
        EXPECT_EQ(SoundSynth::Make(name), a);
    }
    EXPECT_TRUE(SoundSynth::Make("bell").empty());
}

TEST(SoundPlayerTest, MixesLoopsAndOneShotsAndMutesAtOnce) {
    FakeDevice card;
    SoundPlayer player(&card);
    player.Start();
    ASSERT_TRUE(player.HasDevice());
    EXPECT_EQ(card.sampleRate, SoundSynth::kSampleRate);

    std::vector<float> out(2000);
    player.Render(out.data(), 2000);
    EXPECT_EQ(Peak(out), 0.0f);  // nothing asked for: silence

    player.SetLoopVolume(SoundSynth::kHum, 0.7f);
    EXPECT_FLOAT_EQ(player.LoopVolume(SoundSynth::kHum), 0.7f);
    player.Render(out.data(), 2000);
    EXPECT_GT(Peak(out), 0.1f);
    EXPECT_LT(std::fabs(out[0]), 0.05f);  // the loop fades in, it does not click on

    player.SetLoopVolume(SoundSynth::kHum, 0.0f);
    player.Render(out.data(), 2000);  // fades out over the ramp
    player.Render(out.data(), 2000);
    EXPECT_EQ(Peak(out), 0.0f);

    player.PlayOneShot(SoundSynth::kTap);
    player.PlayOneShot(SoundSynth::kHiss);  // a loop is not a one-shot
    EXPECT_EQ(player.History(), (std::vector<std::string>{SoundSynth::kTap}));
    EXPECT_EQ(player.PlayingOneShots(), 1);
    player.Render(out.data(), 2000);
    EXPECT_GT(Peak(out), 0.1f);
    EXPECT_EQ(player.PlayingOneShots(), 0);  // the tap is shorter than 2000 samples

    // Muted: the loops and the one-shot in flight stop at once; nothing new plays.
    player.SetLoopVolume(SoundSynth::kRasp, 1.0f);
    player.PlayOneShot(SoundSynth::kChest);
    player.SetMuted(true);
    EXPECT_EQ(player.LoopVolume(SoundSynth::kRasp), 0.0f);
    EXPECT_EQ(player.PlayingOneShots(), 0);
    player.PlayOneShot(SoundSynth::kCoin);
    player.Render(out.data(), 2000);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_EQ(player.History().back(), SoundSynth::kChest);
    player.SetMuted(false);
    EXPECT_FLOAT_EQ(player.LoopVolume(SoundSynth::kRasp), 1.0f);  // the loop comes back with the sound
}

TEST(SoundPlayerTest, PumpKeepsTheDeviceJustAhead) {
    FakeDevice card;
    SoundPlayer player(&card);
    player.Start();
    player.Pump();
    const int ahead = static_cast<int>(SoundPlayer::kAheadSeconds * SoundSynth::kSampleRate);
    EXPECT_EQ(static_cast<int>(card.played.size()), ahead);
    player.Pump();  // still full: nothing more
    EXPECT_EQ(static_cast<int>(card.played.size()), ahead);
    card.queued = ahead - 100;  // the card played 100 frames
    player.Pump();
    EXPECT_EQ(static_cast<int>(card.played.size()), ahead + 100);
}

TEST(SoundPlayerTest, AMissingDeviceIsLoggedOnceAndThePlayerGoesOnSilently) {
    auto log = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(log);
    FakeDevice card;
    card.refuse = true;
    SoundPlayer player(&card);
    player.Start();
    player.Start();
    engine::Log::RemoveSink(log);
    EXPECT_EQ(card.opens, 1);
    EXPECT_FALSE(player.HasDevice());
    EXPECT_EQ(log->Count("No audio device (no card); playing on without sound"), 1);
    player.SetLoopVolume(SoundSynth::kHiss, 0.5f);
    player.PlayOneShot(SoundSynth::kStamp);
    player.Pump();
    EXPECT_TRUE(card.played.empty());
    // What would be heard is still known.
    EXPECT_FLOAT_EQ(player.LoopVolume(SoundSynth::kHiss), 0.5f);
    EXPECT_EQ(player.History(), (std::vector<std::string>{SoundSynth::kStamp}));
}

// A card given after the start (a window's, once its first frame is shown)
// opens then and plays the loops already set; what was played before is not
// heard from its middle. Given before the start it waits for the start.
TEST(SoundPlayerTest, ACardAttachedLaterOpensAtOnceIfThePlayerHasStarted) {
    FakeDevice card;
    SoundPlayer player;
    player.Start();
    player.SetLoopVolume(SoundSynth::kHiss, 1.0f);
    player.PlayOneShot(SoundSynth::kStamp);
    player.AttachDevice(&card);
    EXPECT_EQ(card.opens, 1);
    EXPECT_TRUE(player.HasDevice());
    EXPECT_EQ(player.PlayingOneShots(), 0);
    player.Pump();
    EXPECT_GT(Peak(card.played), 0.0f) << "the hiss plays";
    player.AttachDevice(&card);
    EXPECT_EQ(card.opens, 1) << "the same card again changes nothing";

    FakeDevice early;
    SoundPlayer waiting;
    waiting.AttachDevice(&early);
    EXPECT_EQ(early.opens, 0);
    waiting.Start();
    EXPECT_EQ(early.opens, 1);
}

#ifdef BURL_HAVE_GL
// SDL's silent "dummy" driver stands in for a sound card; it plays what is queued in real time.
TEST(SdlAudioDeviceTest, OpensQueuesAndClosesOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudioDevice card;
    std::string error;
    ASSERT_TRUE(card.Open(SoundSynth::kSampleRate, error)) << error;
    EXPECT_EQ(card.QueuedFrames(), 0);
    std::vector<float> tone = SoundSynth::Make(SoundSynth::kTap);
    card.Queue(tone.data(), static_cast<int>(tone.size()));
    EXPECT_GT(card.QueuedFrames(), 0);
    EXPECT_LE(card.QueuedFrames(), static_cast<int>(tone.size()));
    card.Close();
    EXPECT_EQ(card.QueuedFrames(), 0);
    card.Queue(tone.data(), static_cast<int>(tone.size()));  // closed: dropped, no crash
    ::unsetenv("SDL_AUDIODRIVER");
}
#endif

}  // namespace
