// Drawing a tip canvas of 256 x 256 cells of 16 x 16 tips (a 4096 x 4096
// layer) through TipMatrixView::Draw, every cell a reference into a tip
// buffer of 16 x 16 tips, a quarter of them turned, mirrored or flipped.
// The layer is drawn whole at scale 1 (onto 4096 x 4096 pixels, the
// destination widened by one pixel as AdjustDrawRect gives it), at scale 1/2
// (2048 x 2048) and at scale 1/32 (128 x 128).
//
// The baseline, measured in the same run, is what an unscaled draw has to
// do at the least: 4096 x 4096 32-bit pixels copied one by one into the
// 24-bit pixels of a surface of the same size, read from rows of tip pixels
// that stay in the cache as the buffer's tips do. Every run reports its
// time per canvas pixel and per surface pixel; at the end the draws are set
// against the copy (time per surface pixel, and per canvas pixel): at scale
// 1 the aim is at most 4.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/RunCounters.h"

#include "MatrixAddress.h"
#include "PixelBuffer.h"
#include "TipMatrixView.h"
#include "TipModels.h"

namespace {

constexpr int kTipSide = 16;
constexpr int kBufferSide = 16;  // tips a side in the buffer
constexpr int kCanvasSide = 256;  // cells a side in the canvas
constexpr int kLayerSide = kCanvasSide * kTipSide;
constexpr double kCanvasPixels = double{kLayerSide} * kLayerSide;

void SetGrid(tip::TipMatrixModel& model, int side)
{
    tip::TipMatrixModelProperty settings;
    settings.data = tip::TipMatrixModelData{side, side, kTipSide, kTipSide};
    model.SetProperty(&settings);
}

// Opaque pixels that differ from tip to tip and within each tip.
std::vector<uint8_t> BufferPicture()
{
    constexpr int side = kBufferSide * kTipSide;
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = static_cast<uint8_t>(x ^ y);
            pixel[3] = 255;
        }
    return pixels;
}

// The buffer, and the canvas whose cells all refer to it: every fourth
// cell (in a pattern that is no stripe) mirrored, flipped or turned.
struct Scene {
    tip::TipPaletteModel buffer;
    tip::TipCanvasModel canvas;
    tip::TipMatrixView view;

    Scene()
    {
        SetGrid(buffer, kBufferSide);
        std::vector<uint8_t> pixels = BufferPicture();
        ql::Image32 picture;
        picture.pixels = pixels.data();
        picture.width = picture.height = kBufferSide * kTipSide;
        picture.stride = picture.width * 4;
        picture.size = picture.stride * picture.height;
        for (int y = 0; y < picture.height; ++y)
            picture.rows.push_back(pixels.data() + static_cast<size_t>(y) * picture.stride);
        buffer.ImportImage(&picture);

        SetGrid(canvas, kCanvasSide);
        matrix::TMatrixAddress from;
        matrix::TMatrixAddress to;
        tip::TipMatrixCell cell;
        for (int row = 0; row < kCanvasSide; ++row)
            for (int column = 0; column < kCanvasSide; ++column) {
                from.SetLocation(ql::Point{(column * 7 + row * 3) % kBufferSide, (column + row * 5) % kBufferSide});
                to.SetLocation(ql::Point{column, row});
                buffer.GetCell(&from, &cell);
                canvas.SetCell(&to, &cell, 255, 255);
                const int turn = (column * 3 + row) % 16;
                if (turn >= 4)
                    continue;
                canvas.GetCell(&to, &cell);
                cell.SetMirror(turn == 0 || turn == 3);
                cell.SetFlip(turn == 2);
                cell.SetRotation(turn == 1 ? 1 : turn == 3 ? 3 : 0);
                canvas.SetCell(&to, &cell, 255, 255);
            }
    }
};

Scene& Shared()
{
    static Scene scene;
    return scene;
}

void CountPixels(benchmark::State& state, int surfaceSide)
{
    const auto perPixel = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_canvas_px"] = benchmark::Counter(kCanvasPixels, perPixel);
    state.counters["per_surface_px"] = benchmark::Counter(static_cast<double>(surfaceSide) * surfaceSide, perPixel);
}

// The whole layer onto a surface of side pixels: the destination is the
// surface widened by one pixel, so that side / 4096 is the exact scale.
void Draw(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Scene& scene = Shared();
    ql::TDrawSurfaceBuffer surface;
    if (!surface.Allocate(side, side)) {
        state.SkipWithError("no surface");
        return;
    }
    ql::Rect destination{0, 0, side, side};
    scene.view.AdjustDrawRect(&destination);
    const ql::Rect source{0, 0, kLayerSide, kLayerSide};
    for (auto _ : state) {
        scene.view.Draw(surface.Get(), &destination, &scene.canvas, &source, 255);
        benchmark::DoNotOptimize(surface.Get()->pixels);
        benchmark::ClobberMemory();
    }
    CountPixels(state, side);
}

// 4096 x 4096 pixels, each row read from one of 16 rows of 4096 32-bit
// pixels (256 KB, the size of the buffer's tips).
void Copy(benchmark::State& state)
{
    constexpr int kSourceRows = 16;
    std::vector<uint8_t> rows(static_cast<size_t>(kSourceRows) * kLayerSide * 4);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<uint8_t>(i * 37);
    ql::TDrawSurfaceBuffer surface;
    if (!surface.Allocate(kLayerSide, kLayerSide)) {
        state.SkipWithError("no surface");
        return;
    }
    ql::DrawSurface& target = *surface.Get();
    for (auto _ : state) {
        for (int y = 0; y < kLayerSide; ++y) {
            const uint8_t* from = &rows[static_cast<size_t>(y % kSourceRows) * kLayerSide * 4];
            uint8_t* to = target.rows[static_cast<size_t>(y)];
            for (int x = 0; x < kLayerSide; ++x, from += 4, to += 3) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
        benchmark::DoNotOptimize(target.pixels);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kLayerSide);
}

BENCHMARK(Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw)->Arg(kLayerSide)->Arg(kLayerSide / 2)->Arg(kLayerSide / 32)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench_support::CounterReporter& reporter)
{
    // A run's figure, or its median when the runs were repeated.
    const auto of = [&](const std::string& run, const char* counter) {
        const auto single = reporter.Of(run, counter);
        return single ? single : reporter.Of(run + "_median", counter);
    };
    const auto copySurface = of("Copy", "per_surface_px");
    const auto copyCanvas = of("Copy", "per_canvas_px");
    if (!copySurface || !copyCanvas || *copySurface <= 0 || *copyCanvas <= 0)
        return;
    std::printf("\ndraw / copy of 4096 x 4096 pixels (at scale 1 the aim is at most 4):\n");
    std::printf("  %-10s %-12s %16s %16s\n", "scale", "surface", "per surface px", "per canvas px");
    const struct {
        const char* scale;
        int side;
    } draws[] = {{"1", kLayerSide}, {"1/2", kLayerSide / 2}, {"1/32", kLayerSide / 32}};
    for (const auto& draw : draws) {
        const std::string name = "Draw/" + std::to_string(draw.side);
        const auto surface = of(name, "per_surface_px");
        const auto canvas = of(name, "per_canvas_px");
        if (!surface || !canvas)
            continue;
        const std::string size = std::to_string(draw.side) + " x " + std::to_string(draw.side);
        std::printf("  %-10s %-12s %16.2f %16.3f\n", draw.scale, size.c_str(), *surface / *copySurface,
                    *canvas / *copyCanvas);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintRatios);
}
