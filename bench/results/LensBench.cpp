// One redraw of the textbook lens: the copy of the page and the 350 x 350 circle sampled
// bilinearly around the pointer. The lens follows the mouse, so it must stay within 4 ms.
#include "textbook/model/LensMap.h"

#include <benchmark/benchmark.h>

namespace {

QImage page() {
    QImage image(460, 653, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

void BM_LensRedraw(benchmark::State& state) {
    const QImage source = page();
    const lens::Map map = lens::mappaLente(lens::kModo);
    QImage work;
    int step = 0;
    for (auto _ : state) {
        // The pointer wanders over the page, as a hand would.
        const QPoint pointer(100 + (step * 13) % 260, 150 + (step * 7) % 350);
        lens::renderLente(source, work, map, pointer);
        benchmark::DoNotOptimize(work.constBits());
        ++step;
    }
}
BENCHMARK(BM_LensRedraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
