// One level file: outline, regions, colours and signature point, drawn into
// pictures and built into a blank while it is read.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "game/GameContent.h"
#include "game/LevelData.h"

namespace {
const GameContent& Palettes() {
    // The shipped catalogue's palettes, so layers can name real colours.
    static GameContent content = [] {
        GameContent c;
        c.palettes = GameContent::Load(GameContent::kCatalogueName, "no-levels.json").palettes;
        return c;
    }();
    return content;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    (void)Palettes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    std::string error;
    if (Palettes().ParseLevel(text, "fuzz.json", level, error)) {
        // The pictures are drawn on first use: draw them, hostile shapes and all.
        for (const auto& layer : level.layerDatas) (void)layer.texture.get();
        (void)level.orderImgTexture.get();
    }
    return 0;
}
