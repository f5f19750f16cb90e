// Mask selection on square grids of 256, 1024 and 4096 cells a side, beside
// memset of the same number of bytes: flood fill and similarity selection
// read cells through the model's cell interface, polygon fill writes
// spans. Items are cells, so time per cell can be compared across sizes.
// FloodSpans is the flood's own span filling on a ready similarity map,
// without reading the model: the part that memset bounds from below.
// On RGB pictures, whose model compares whole runs of pixels, a flood of an
// empty 4096 x 4096 picture and one of 4096 x 4096 pixels of noise that are
// all alike, similarity selection on the noise and a flood that selects a
// 2 x 2 region of an 8000 x 8000 picture are set against the span filling
// of 4096 x 4096 cells at the end.
// Polygon fill is also measured against the number of vertices, with combs of
// 10,000 and 80,000 vertices on a 1024 grid: one lying wholly above the grid,
// one whose teeth cross every row of it. The time per vertex of the larger
// comb over the smaller's is printed at the end: near 1 when the fill grows
// with the vertices as n log n does.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/RunCounters.h"

#include "MaskSelect.h"
#include "MatrixMask.h"
#include "RGBImageModel.h"
#include "support/ByteCell.h"
#include "support/NullParts.h"

namespace {

using test_support::ByteCell;

// A grid of byte cells, as light as a model can be, so that what is measured
// is the mask's own work plus the cell interface's calls.
class ByteModel final : public test_support::NullModel<matrix::IMatrixModel> {
public:
    explicit ByteModel(int side) : side(side), cells(static_cast<size_t>(side) * side, 0) {}

    ql::ICell* CreateCell() override { return new ByteCell(); }
    ql::IAddress* CreateAddress() override { return new matrix::TMatrixAddress(); }
    void GetCell(ql::IAddress* at, ql::ICell* out) override { static_cast<ByteCell*>(out)->value = At(at); }
    void SetCell(ql::IAddress* at, ql::ICell* value, int, int) override { At(at) = static_cast<ByteCell*>(value)->value; }
    void GetExtent(ql::Extent* out) override { *out = ql::Extent{side, side}; }
    void GetGridSize(ql::Point* out) override { *out = ql::Point{side, side}; }
    void SetGridSize(const ql::Point&) override {}

    // Stripes of 1s every eighth row, so a flood works in many spans.
    void Stripe()
    {
        for (int y = 7; y < side; y += 8)
            std::memset(cells.data() + static_cast<size_t>(y) * side, 1, static_cast<size_t>(side));
    }

private:
    uint8_t& At(ql::IAddress* at)
    {
        ql::Point where{0, 0};
        static_cast<matrix::TMatrixAddress*>(at)->GetLocation(&where);
        return cells[static_cast<size_t>(where.y) * side + where.x];
    }

    int side;
    std::vector<uint8_t> cells;
};

// A square grid of the benchmark's size, striped or empty, and a mask fitted
// to it: what every mask benchmark starts from, outside the timed loop.
struct FittedMask {
    FittedMask(const benchmark::State& state, bool striped) : side(static_cast<int>(state.range(0))), model(side)
    {
        if (striped)
            model.Stripe();
        mask.FitToModel(&model);
    }

    int side;
    ByteModel model;
    matrix::MatrixMask mask;
};

void Cells(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
    state.counters["seconds"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Memset(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    std::vector<uint8_t> bytes(static_cast<size_t>(side) * side);
    for (auto _ : state) {
        std::memset(bytes.data(), 255, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    Cells(state);
}

void FloodFillEmpty(benchmark::State& state)
{
    FittedMask grid(state, false);
    for (auto _ : state)
        grid.mask.FloodFill(255, &grid.model, ql::Point{grid.side / 2, grid.side / 2}, 1);
    Cells(state);
}

// A similarity map worked out in whole beforehand, as the span fill reads
// it: only the filling is measured.
struct ReadyRows {
    std::vector<uint8_t>& bytes;
    int width;

    uint8_t* Row(int y, int, int) { return bytes.data() + static_cast<size_t>(y) * width; }
};

void FloodSpans(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    matrix::MaskBitmap mask;
    mask.Resize(side, side);
    std::vector<uint8_t> similarity;
    ReadyRows rows{similarity, side};
    for (auto _ : state) {
        state.PauseTiming();
        similarity.assign(static_cast<size_t>(side) * side, 255);
        state.ResumeTiming();
        matrix::select::FloodSpans(mask, rows, ql::Point{side / 2, side / 2});
    }
    Cells(state);
}

void FloodFillStriped(benchmark::State& state)
{
    FittedMask grid(state, true);
    for (auto _ : state)
        grid.mask.FloodFill(255, &grid.model, ql::Point{0, 0}, 1);
    Cells(state);
}

void SelectSimilar(benchmark::State& state)
{
    FittedMask grid(state, true);
    for (auto _ : state)
        grid.mask.SelectSimilar(255, &grid.model, ql::Point{0, 7}, 1);
    Cells(state);
}

// ---- RGB pictures ----

// A side x side picture, every pixel transparent or noise, and a mask
// fitted to it.
struct RGBPicture {
    RGBPicture(int side, bool noisy)
    {
        const ql::Extent size{side, side};
        model.SetExtent(&size);
        ql::Image32& image = *model.GetImage();
        uint32_t state = 1;
        for (int32_t i = 0; noisy && i < image.size; ++i) {
            state = state * 1664525u + 1013904223u;
            image.pixels[i] = static_cast<uint8_t>(state >> 24);
        }
        mask.FitToModel(&model);
    }

    rgb_image::RGBImageModel model;
    matrix::MatrixMask mask;
};

void RGBFloodFillEmpty(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    RGBPicture picture(side, false);
    for (auto _ : state)
        picture.mask.FloodFill(255, &picture.model, ql::Point{side / 2, side / 2}, 1);
    Cells(state);
}

// Noise with a tolerance that finds every pixel alike: the flood fills the
// whole picture and works out the distance of every pixel.
void RGBFloodFillNoise(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    RGBPicture picture(side, true);
    for (auto _ : state)
        picture.mask.FloodFill(255, &picture.model, ql::Point{side / 2, side / 2}, 130306);
    Cells(state);
}

// A sample of middle grey with a tolerance that takes about a third of the
// noise.
void RGBSelectMatching(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    RGBPicture picture(side, true);
    rgb_image::RGBImageCell sample;
    sample.value = 0xFF808080;
    for (auto _ : state)
        picture.mask.SelectMatching(&picture.model, &sample, 40000);
    Cells(state);
}

constexpr int kLargePicture = 8000;

// One click on an opaque 2 x 2 square in the middle of a large transparent
// picture, kept for every run.
void RGBFloodSmallRegion(benchmark::State& state)
{
    static RGBPicture picture(kLargePicture, false);
    ql::Image32& image = *picture.model.GetImage();
    constexpr int middle = kLargePicture / 2;
    for (int y = middle; y < middle + 2; ++y)
        for (int x = middle; x < middle + 2; ++x)
            std::memset(image.rows[static_cast<size_t>(y)] + 4 * x, 0xFF, 4);
    for (auto _ : state)
        picture.mask.FloodFill(255, &picture.model, ql::Point{middle, middle}, 1);
    state.counters["seconds"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A diamond touching the middle of every side.
void PolygonFill(benchmark::State& state)
{
    FittedMask grid(state, false);
    const int side = grid.side;
    const int h = side / 2;
    const ql::Point diamond[] = {{h, 0}, {side, h}, {h, side}, {0, h}};
    for (auto _ : state)
        grid.mask.FillPolygon(255, diamond, 4);
    Cells(state);
}

constexpr int kCombGrid = 1024;
constexpr int kSmallComb = 10000;
constexpr int kLargeComb = 80000;

// A sawtooth of the given number of vertices, one column apart and centred on
// the grid's middle column: teeth points on row tips, gaps on row gaps, closed
// along row back. Every edge of the teeth is active between the two rows.
std::vector<ql::Point> Comb(int vertices, int tips, int gaps, int back)
{
    const int teeth = vertices - 2;
    const int left = kCombGrid / 2 - teeth / 2;
    std::vector<ql::Point> points;
    points.reserve(static_cast<size_t>(vertices));
    for (int i = 0; i < teeth; ++i)
        points.push_back(ql::Point{left + i, i % 2 == 0 ? tips : gaps});
    points.push_back(ql::Point{left + teeth - 1, back});
    points.push_back(ql::Point{left, back});
    return points;
}

void FillComb(benchmark::State& state, const std::vector<ql::Point>& comb)
{
    ByteModel model(kCombGrid);
    matrix::MatrixMask mask;
    mask.FitToModel(&model);
    for (auto _ : state)
        mask.FillPolygon(255, comb.data(), static_cast<int>(comb.size()));
    state.counters["per_vertex"] = benchmark::Counter(static_cast<double>(comb.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// Teeth from row -300 down to row -20: nothing of the comb is inside the grid.
void PolygonCombAbove(benchmark::State& state)
{
    FillComb(state, Comb(static_cast<int>(state.range(0)), -20, -300, -400));
}

// Teeth from row -64 down to 64 rows below the grid: every row of the grid
// meets every tooth, though most teeth lie left or right of it.
void PolygonCombAcross(benchmark::State& state)
{
    FillComb(state, Comb(static_cast<int>(state.range(0)), kCombGrid + 64, -64, -128));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);
}

void Largest(benchmark::internal::Benchmark* b) { b->Arg(4096)->Unit(benchmark::kMillisecond); }

void Vertices(benchmark::internal::Benchmark* b)
{
    b->Arg(kSmallComb)->Arg(kLargeComb)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Memset)->Apply(Sizes);
BENCHMARK(FloodFillEmpty)->Apply(Sizes);
BENCHMARK(FloodSpans)->Apply(Sizes);
BENCHMARK(FloodFillStriped)->Apply(Sizes);
BENCHMARK(SelectSimilar)->Apply(Sizes);
BENCHMARK(PolygonFill)->Apply(Sizes);
BENCHMARK(RGBFloodFillEmpty)->Apply(Largest);
BENCHMARK(RGBFloodFillNoise)->Apply(Largest);
BENCHMARK(RGBSelectMatching)->Apply(Largest);
BENCHMARK(RGBFloodSmallRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolygonCombAbove)->Apply(Vertices);
BENCHMARK(PolygonCombAcross)->Apply(Vertices);

// Time per vertex of the larger comb against the smaller one's.
void PrintGrowth(const bench_support::CounterReporter& runs)
{
    std::printf("\ntime per vertex, %d vertices / %d vertices (1.0 = linear, at most 1.25 aimed for):\n",
                kLargeComb, kSmallComb);
    for (const char* name : {"PolygonCombAbove", "PolygonCombAcross"}) {
        const auto small = runs.Of(std::string(name) + "/" + std::to_string(kSmallComb), "per_vertex");
        const auto large = runs.Of(std::string(name) + "/" + std::to_string(kLargeComb), "per_vertex");
        if (small && large && *small > 0)
            std::printf("  %-18s %6.2f\n", name, *large / *small);
    }
}

// The RGB selections against the span filling of 4096 x 4096 cells.
void PrintSelection(const bench_support::CounterReporter& runs)
{
    const auto kernel = runs.Of("FloodSpans/4096", "seconds");
    if (!kernel || *kernel <= 0)
        return;
    std::printf("\nRGB selection / span filling of 4096 x 4096 cells on a ready map (%.2f ms):\n", *kernel * 1e3);
    if (const auto flood = runs.Of("RGBFloodFillEmpty/4096", "seconds"))
        std::printf("  FloodFill, empty 4096 x 4096 picture      %8.2f   (aim: at most 3)\n", *flood / *kernel);
    if (const auto noise = runs.Of("RGBFloodFillNoise/4096", "seconds"))
        std::printf("  FloodFill, 4096 x 4096 noise, all alike   %8.2f\n", *noise / *kernel);
    const auto select = runs.Of("RGBSelectMatching/4096", "seconds");
    const auto rate = runs.Of("RGBSelectMatching/4096", "items_per_second");
    if (select && rate)
        std::printf("  SelectMatching, 4096 x 4096 noise         %8.2f   %.0f Mpx/s (aim: at least 300)\n",
                    *select / *kernel, *rate / 1e6);
    if (const auto small = runs.Of("RGBFloodSmallRegion", "seconds"))
        std::printf("  FloodFill, 2 x 2 region of 8000 x 8000    %8.4f   %.1f us (aim: under 1000)\n",
                    *small / *kernel, *small * 1e6);
}

void PrintFigures(const bench_support::CounterReporter& runs)
{
    PrintGrowth(runs);
    PrintSelection(runs);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintFigures);
}
