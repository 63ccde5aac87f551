// One frame of the scrape stage as the stage runs it: the stamp under the
// finger, then the completion check: a read-back of the mask is asked for
// whenever none is in flight (each request copies the mask), and the
// answers arrive two frames later carrying the sampled share.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/AsyncGPUReadback.h"

namespace {

using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Vec2;
using engine::Vec3;

void ScrapeStageFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    engine::AsyncGPUReadback::Reset();
    PaintableTexture mask(size);
    mask.Activate();
    DecalPainter painter;
    painter.SetRadius(0.06f);  // the scraper's stamp
    const engine::Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    bool inFlight = false;
    float share = 0.0f;
    long i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++) * 0.013f;
        painter.Stamp(mask, {0.5f + 0.4f * std::cos(t), 0.5f + 0.4f * std::sin(t * 1.3f)}, down, 1.0f);
        if (!inFlight) {
            inFlight = true;
            mask.RequestReadback([&](const engine::AsyncGPUReadbackRequest&, float s) {
                share = s;
                inFlight = false;
            });
        }
        engine::AsyncGPUReadback::Tick();  // the engine's after-render step
    }
    state.counters["share"] = share;
    engine::AsyncGPUReadback::Reset();
}
BENCHMARK(ScrapeStageFrame)->Arg(256)->Arg(1024);

}  // namespace
