// Route maps of 10,000 and 100,000 stations drawn by the route map view
// into a 4096 x 4096 surface, pixel for pixel, with pictures of the
// module's sizes: a 32 x 32 station, a 21 x 21 link and connection. The
// stations are laid as a map is drawn: lines of 50 stations, each a step of
// 16 to 40 pixels from the one before, each joined to the next both ways,
// and each line starting near a station of the map picked at random and
// joined to it both ways; twice as many links as stations, every link short
// as on a board. 20 areas, every station in one of them at random. Every map
// is made from a fixed seed, so each run measures the same maps.
// Measured, for each size:
//   Draw    the view's drawing: the pictures prepared, each two-way pair of
//           links laid once, every station blended with its area's colour;
//           it counts the preparations of the pictures (which build the
//           strip) per drawing;
// and, as the baseline of the machine's memory,
//   Stamp   a plain copy of the station picture's pixels at every station:
//           the least the stations' drawing has to write, where it writes.
// At the end each one's time on the larger map is set against its time on
// the smaller one: 10 when the work grows with what is drawn, and the aim
// is at most 12; and the drawing's time against the baseline's on each map.
// With --benchmark_repetitions the ratios are taken from the medians.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/RunCounters.h"
#include "StationCounters.h"

#include "RouteMapModel.h"
#include "RouteMapView.h"

namespace {

using route_map::GraphCell;
using route_map::WYNRouteMapModel;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kAreas = 20;
constexpr int kLineLength = 50;
constexpr int kSurfaceSide = 4096;
constexpr int kStationSide = 32;
constexpr int kLinkSide = 21;
constexpr double kTurn = 6.283185307179586;

// Counts the preparations of the pictures.
class CountingRouteMap : public WYNRouteMapModel {
public:
    int64_t preparations = 0;

    void PreparePictures(route_map::PreparedPictures* prepared) override
    {
        ++preparations;
        WYNRouteMapModel::PreparePictures(prepared);
    }
};

// A picture of the given size: a disc of one colour striped with another,
// over black, the transparent colour of its top-left corner.
void Picture(ql::TImage32Buffer& picture, int side, const uint8_t* colour, const uint8_t* stripe)
{
    picture.Allocate(side, side);
    const double centre = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = picture.Get()->rows[static_cast<size_t>(y)] + x * 4;
            const bool inside = std::hypot(x - centre, y - centre) <= side / 2.0;
            const uint8_t* chosen = (x + y) % 4 == 0 ? stripe : colour;
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = inside ? chosen[channel] : 0;
            pixel[3] = 255;
        }
}

struct Map {
    CountingRouteMap model;
    std::vector<std::pair<int32_t, int32_t>> positions;
};

int32_t Within(int32_t value) { return std::clamp(value, 0, kSurfaceSide - 1); }

std::unique_ptr<Map> MakeMap(int stations)
{
    auto map = std::make_unique<Map>();
    WYNRouteMapModel& model = map->model;
    const uint8_t white[3] = {255, 255, 255};
    const uint8_t red[3] = {40, 40, 220};
    const uint8_t brown[3] = {40, 80, 120};
    const uint8_t grey[3] = {90, 90, 90};
    Picture(model.nodePicture, kStationSide, white, red);
    Picture(model.linkPicture, kLinkSide, brown, grey);
    Picture(model.connectionPicture, kLinkSide, red, grey);
    std::mt19937 random(static_cast<uint32_t>(stations) * 2654435761u);
    std::uniform_int_distribution<int32_t> coordinate(0, kSurfaceSide - 1);
    std::uniform_int_distribution<int32_t> step(16, 40);
    std::uniform_real_distribution<double> angle(0, kTurn);
    std::uniform_int_distribution<int> area(0, kAreas - 1);
    std::vector<route_map::WYNRouteMapArea*> areas;
    for (int i = 0; i < kAreas; ++i)
        areas.push_back(model.AddArea());
    ql::Owned<ql::ICell> cell(model.CreateCell());
    auto* prototype = static_cast<GraphCell*>(cell.get());
    std::vector<GraphCell*> nodes;
    for (int i = 0; i < stations; ++i) {
        int32_t x = coordinate(random);
        int32_t y = coordinate(random);
        GraphCell* junction = nullptr;
        if (i % kLineLength != 0) {
            junction = nodes.back();
        } else if (i > 0) {
            junction = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
        }
        if (junction) {
            const double towards = angle(random);
            const int32_t length = step(random);
            x = Within(junction->x + static_cast<int32_t>(length * std::cos(towards)));
            y = Within(junction->y + static_cast<int32_t>(length * std::sin(towards)));
        }
        prototype->x = x;
        prototype->y = y;
        model.AddNode(prototype);
        GraphCell* node = model.FindNode(prototype->id);
        nodes.push_back(node);
        map->positions.emplace_back(x, y);
        model.AddNodeToArea(node, areas[static_cast<size_t>(area(random))]);
        if (junction) {
            model.AddLink(junction, node);
            model.AddLink(node, junction);
        }
    }
    return map;
}

Map& MapOf(int stations)
{
    static std::map<int, std::unique_ptr<Map>> maps;
    auto found = maps.find(stations);
    if (found == maps.end())
        found = maps.emplace(stations, MakeMap(stations)).first;
    return *found->second;
}

ql::TDrawSurfaceBuffer& Surface()
{
    static ql::TDrawSurfaceBuffer surface;
    if (surface.Get()->width != kSurfaceSide)
        surface.Allocate(kSurfaceSide, kSurfaceSide);
    return surface;
}

void Draw(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    Map& map = MapOf(stations);
    ql::DrawSurface& surface = *Surface().Get();
    route_map::WYNRouteMapView view;
    const ql::Rect whole{0, 0, kSurfaceSide, kSurfaceSide};
    const int64_t before = map.model.preparations;
    for (auto _ : state) {
        view.Draw(&surface, &whole, &map.model, &whole, 255);
        benchmark::ClobberMemory();
    }
    CountStations(state, stations);
    state.counters["links"] = map.model.GetLinks()->GetCount();
    state.counters["preparations_per_drawing"] =
        static_cast<double>(map.model.preparations - before) / static_cast<double>(state.iterations());
}

// The station picture's rows copied whole at every station, clipped to the
// surface.
void Stamp(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    Map& map = MapOf(stations);
    ql::DrawSurface& surface = *Surface().Get();
    const ql::Image32& picture = *map.model.nodePicture.Get();
    const int half = kStationSide / 2;
    for (auto _ : state) {
        for (const auto& [x, y] : map.positions) {
            const int left = std::max(x - half, 0);
            const int right = std::min(x + half, kSurfaceSide);
            for (int row = std::max(y - half, 0); row < std::min(y + half, kSurfaceSide); ++row) {
                const uint8_t* from = picture.rows[static_cast<size_t>(row - y + half)] + (left - x + half) * 4;
                uint8_t* to = surface.rows[static_cast<size_t>(row)] + left * 3;
                for (int column = left; column < right; ++column, from += 4, to += 3)
                    std::memcpy(to, from, 3);
            }
        }
        benchmark::ClobberMemory();
    }
    CountStations(state, stations);
}

BENCHMARK(Draw)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(Stamp)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench_support::CounterReporter& reporter)
{
    // A run's figure, or its median when the runs were repeated.
    const auto of = [&](const std::string& operation, int stations) {
        const std::string run = operation + "/" + std::to_string(stations);
        const auto single = reporter.Of(run, "seconds");
        return single ? single : reporter.Of(run + "_median", "seconds");
    };
    std::printf("\ntime with %d stations / time with %d (10 when it grows with what is drawn; the aim is at most "
                "12):\n",
                kLarge, kSmall);
    for (const char* operation : {"Draw", "Stamp"}) {
        const auto small = of(operation, kSmall);
        const auto large = of(operation, kLarge);
        if (small && large && *small > 0)
            std::printf("  %-8s %6.2f\n", operation, *large / *small);
    }
    std::printf("drawing / stamping the station pictures, on the same map:\n");
    for (const int stations : {kSmall, kLarge}) {
        const auto draw = of("Draw", stations);
        const auto stamp = of("Stamp", stations);
        if (draw && stamp && *stamp > 0)
            std::printf("  %-8d %6.2f\n", stations, *draw / *stamp);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintRatios);
}
