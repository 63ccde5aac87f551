#pragma once
// The game's sound effects, made from oscillators and noise when the game
// starts: no sound files to ship. Every sound is mono float PCM at kSampleRate.
// The noise comes from the synthesiser's own generator, so making the sounds
// never moves the game's seeded random draws.
#include <string>
#include <vector>

namespace engine {

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // Looping sounds (their last sample runs on into their first).
    static constexpr const char* kRasp = "rasp";    // the scraper on bark
    static constexpr const char* kHum = "hum";      // the laser while cutting
    static constexpr const char* kHiss = "hiss";    // the spray can
    // One-shots.
    static constexpr const char* kPeel = "peel";    // a stencil peeling off
    static constexpr const char* kStamp = "stamp";  // the signature stamp
    static constexpr const char* kCoin = "coin";    // one coin counted
    static constexpr const char* kChest = "chest";  // a chest opening
    static constexpr const char* kTap = "tap";      // a button press

    static const std::vector<std::string>& Names();
    static bool IsLoop(const std::string& name);
    // Empty for an unknown name.
    static std::vector<float> Make(const std::string& name);
};

}  // namespace engine
