// Mask selection on square grids of 256, 1024 and 4096 cells a side, beside
// memset of the same number of bytes: flood fill and similarity selection
// read every cell through the model's cell interface, polygon fill writes
// spans. Items are cells, so time per cell can be compared across sizes.
// FloodSpans is the flood's own span filling on a ready similarity map,
// without reading the model: the part that memset bounds from below.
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

void Cells(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0)); }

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

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintGrowth);
}
