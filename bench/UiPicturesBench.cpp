// What a widget picture costs to draw the first time it is shown: a button,
// a card and the wall behind the board, each at its size on a 540 x 960
// screen and on a 1080 x 1920 one. Pictures are drawn once per size and
// state and kept, so this is paid on the frame a widget first shows (and
// again only when the screen changes size).
//
// Judged by: a button under 0.3 ms and a card or the wall under 4 ms at
// 1080 x 1920, so a screen's first frame never waits long on its pictures.
#include <benchmark/benchmark.h>

#include "platform/render/Texture2D.h"
#include "platform/render/UiPictures.h"

namespace {

using engine::UiPictures;
using engine::UiPictureSpec;
using engine::UiShape;

void Draw(benchmark::State& state, UiShape shape, int w, int h, int radius) {
    UiPictureSpec spec;
    spec.shape = shape;
    spec.width = w;
    spec.height = h;
    spec.radius = radius;
    spec.colour = {245, 204, 115, 255};
    for (auto _ : state) {
        auto picture = UiPictures::Draw(spec);
        benchmark::DoNotOptimize(picture->data());
    }
    state.counters["pixels"] = static_cast<double>(w) * h;
}

// The menu's Play button, the store's card and the wall (drawn at half the screen).
BENCHMARK_CAPTURE(Draw, Button540, UiShape::Button, 260, 90, 23)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Draw, Button1080, UiShape::Button, 520, 180, 47)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Draw, Card540, UiShape::Card, 500, 850, 40)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Draw, Card1080, UiShape::Card, 1000, 1700, 80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Draw, Sign540, UiShape::Sign, 400, 130, 18)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Draw, Wall540, UiShape::Wood, 270, 480, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Draw, Wall1080, UiShape::Wood, 540, 960, 0)->Unit(benchmark::kMicrosecond);

}  // namespace
