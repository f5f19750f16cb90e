// Route maps of 10,000 and 100,000 stations laid as a map is drawn: lines
// of 50 stations, each joined to the next both ways, and each line's first
// station joined both ways to a station of the map picked at random; twice
// as many links as stations. 20 areas, every station in one of them at
// random. Every map is made from a fixed seed, so each run measures the same
// maps. Measured, for each size:
//   Add     adding the stations, their area places and the links to a new
//           model;
//   Remove  removing 1% of the stations, picked at random, each taking its
//           links and its area place with it;
//   Save    writing the whole map into the standard writer;
//   Load    reading the saved map into a new model;
// and, as the baselines of the machine's memory,
//   Walk    reading every station's identifier and both ends' identifiers
//           of every link through the model's lists: the least a save
//           has to touch, in the order a save touches it;
//   Visit   finding 1% of the stations, picked at random as Remove picks
//           them, by identifier and reading their positions: the least a
//           removal has to touch. Each run visits other stations, so that
//           it does not find those of the run before in the caches.
// Every run reports stations per second. At the end each operation's time
// on the larger map is set against its time on the smaller one: 10 when
// the work grows with the map, and the aim is at most 12. The baselines'
// ratios beside them tell how much of the growth is the larger map no
// longer fitting in the processor's caches. With --benchmark_repetitions
// the ratios are taken from the medians.
#include <algorithm>
#include <cstdint>
#include <cstdio>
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
#include "qlpim/PlugInManager.h"

namespace {

using route_map::GraphCell;
using route_map::WYNRouteMapModel;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kAreas = 20;
constexpr int kLineLength = 50;
constexpr int kRemovedPerHundred = 1;
constexpr int kMapSide = 4096;

// What a map is made of, by station index.
struct Plan {
    std::vector<std::string> names;
    std::vector<std::pair<int32_t, int32_t>> positions;
    std::vector<int> areas;
    std::vector<std::pair<int, int>> links;
    // Every station once, in random order; Remove takes the first 1%.
    std::vector<int> shuffled;
    std::vector<int> removed;
};

Plan MakePlan(int stations)
{
    std::mt19937 random(static_cast<uint32_t>(stations) * 2654435761u);
    std::uniform_int_distribution<int32_t> coordinate(0, kMapSide - 1);
    std::uniform_int_distribution<int> station(0, stations - 1);
    std::uniform_int_distribution<int> area(0, kAreas - 1);
    Plan plan;
    for (int i = 0; i < stations; ++i) {
        plan.names.push_back("Station " + std::to_string(i));
        const int32_t x = coordinate(random);
        plan.positions.emplace_back(x, coordinate(random));
        plan.areas.push_back(area(random));
    }
    for (int i = 1; i < stations; ++i) {
        const int other = i % kLineLength == 0 ? station(random) : i - 1;
        plan.links.emplace_back(i, other);
        plan.links.emplace_back(other, i);
    }
    std::vector<int> order(static_cast<size_t>(stations));
    for (int i = 0; i < stations; ++i)
        order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    plan.removed.assign(order.begin(), order.begin() + stations / 100 * kRemovedPerHundred);
    plan.shuffled = std::move(order);
    return plan;
}

const Plan& PlanFor(int stations)
{
    static std::map<int, Plan> plans;
    auto found = plans.find(stations);
    if (found == plans.end())
        found = plans.emplace(stations, MakePlan(stations)).first;
    return found->second;
}

// Fills a new model as the plan says; its nodes by station index.
std::vector<GraphCell*> Build(WYNRouteMapModel& model, const Plan& plan)
{
    std::vector<GraphCell*> nodes;
    nodes.reserve(plan.names.size());
    ql::Owned<route_map::WYNRouteMapCell> prototype(static_cast<route_map::WYNRouteMapCell*>(model.CreateCell()));
    std::vector<route_map::WYNRouteMapArea*> areas;
    for (int i = 0; i < kAreas; ++i)
        areas.push_back(model.AddArea());
    for (size_t i = 0; i < plan.names.size(); ++i) {
        prototype->name = plan.names[i];
        prototype->x = plan.positions[i].first;
        prototype->y = plan.positions[i].second;
        model.AddNode(prototype.get());
        GraphCell* node = model.FindNode(prototype->id);
        nodes.push_back(node);
        model.AddNodeToArea(node, areas[static_cast<size_t>(plan.areas[i])]);
    }
    for (const auto& [from, to] : plan.links)
        model.AddLink(nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)]);
    return nodes;
}

std::vector<uint8_t> Saved(WYNRouteMapModel& model)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    int version = 0;
    if (!model.Write(writer.get(), &version))
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

// A filled model is destroyed outside the measured time.
void Add(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    const Plan& plan = PlanFor(stations);
    for (auto _ : state) {
        auto model = std::make_unique<WYNRouteMapModel>();
        benchmark::DoNotOptimize(Build(*model, plan).data());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    CountStations(state, stations);
}

// Counted by the stations of the map, as the other operations are.
void Remove(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    const Plan& plan = PlanFor(stations);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<WYNRouteMapModel>();
        const std::vector<GraphCell*> nodes = Build(*model, plan);
        state.ResumeTiming();
        for (int station : plan.removed)
            model->RemoveNode(nodes[static_cast<size_t>(station)]);
        state.PauseTiming();
        if (model->GetNodes()->GetCount() != stations - static_cast<int>(plan.removed.size()))
            state.SkipWithError("a station was not removed");
        model.reset();
        state.ResumeTiming();
    }
    CountStations(state, stations);
}

void Save(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    WYNRouteMapModel model;
    Build(model, PlanFor(stations));
    size_t size = 0;
    for (auto _ : state) {
        ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
        int version = 0;
        if (!model.Write(writer.get(), &version))
            state.SkipWithError("the map was not written");
        size = static_cast<size_t>(writer->GetSize());
    }
    CountStations(state, stations);
    state.counters["bytes"] = static_cast<double>(size);
}

void Load(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    std::vector<uint8_t> bytes;
    {
        WYNRouteMapModel model;
        Build(model, PlanFor(stations));
        bytes = Saved(model);
    }
    for (auto _ : state) {
        state.PauseTiming();
        ql::Owned<ql::IReader> reader(QLCreateStandardReader());
        reader->SetSize(static_cast<int>(bytes.size()));
        reader->CopyFrom(bytes.data());
        auto model = std::make_unique<WYNRouteMapModel>();
        state.ResumeTiming();
        const bool read = model->Read(reader.get(), 100);
        state.PauseTiming();
        if (!read || model->GetNodes()->GetCount() != stations)
            state.SkipWithError("the saved map did not load");
        model.reset();
        state.ResumeTiming();
    }
    CountStations(state, stations);
}

// Every station's identifier and both ends' identifiers of every link.
int64_t WalkAll(WYNRouteMapModel& model)
{
    int64_t sum = 0;
    ql::ForEach(model.GetNodes(), [&](ql::IObject* node) { sum += static_cast<GraphCell*>(node)->id; });
    ql::ForEach(model.GetLinks(), [&](ql::IObject* object) {
        auto* link = static_cast<ql::IPair*>(object);
        sum += static_cast<GraphCell*>(link->GetLeft())->id - static_cast<GraphCell*>(link->GetRight())->id;
    });
    return sum;
}

void Walk(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    WYNRouteMapModel model;
    Build(model, PlanFor(stations));
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkAll(model));
    CountStations(state, stations);
}

void Visit(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    const Plan& plan = PlanFor(stations);
    WYNRouteMapModel model;
    const std::vector<GraphCell*> nodes = Build(model, plan);
    std::vector<int32_t> identifiers;
    for (int station : plan.shuffled)
        identifiers.push_back(nodes[static_cast<size_t>(station)]->id);
    const size_t visited = plan.removed.size();
    size_t first = 0;
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = first; i < first + visited; ++i) {
            const GraphCell* node = model.FindNode(identifiers[i]);
            sum += node->x + node->y;
        }
        benchmark::DoNotOptimize(sum);
        first = first + 2 * visited <= identifiers.size() ? first + visited : 0;
    }
    CountStations(state, stations);
}

BENCHMARK(Add)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
// Each run builds its map outside the measured time; a fixed number of runs
// keeps the building from taking the benchmark's time.
constexpr int kRemoveRuns = 30;
BENCHMARK(Remove)->Arg(kSmall)->Arg(kLarge)->Iterations(kRemoveRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(Walk)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(Visit)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_support::CounterReporter& reporter)
{
    // A run's figure, or its median when the runs were repeated.
    const auto of = [&](const std::string& run, const char* counter) {
        const auto single = reporter.Of(run, counter);
        return single ? single : reporter.Of(run + "_median", counter);
    };
    std::printf("\ntime with %d stations / time with %d (10 when linear; the aim is at most 12):\n", kLarge, kSmall);
    for (const std::string operation : {"Add", "Remove", "Save", "Load", "Walk", "Visit"}) {
        const std::string runs = operation == "Remove" ? "/iterations:" + std::to_string(kRemoveRuns) : "";
        const auto small = of(operation + "/" + std::to_string(kSmall) + runs, "seconds");
        const auto large = of(operation + "/" + std::to_string(kLarge) + runs, "seconds");
        if (!small || !large || *small <= 0)
            continue;
        std::printf("  %-8s %6.2f\n", operation.c_str(), *large / *small);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintRatios);
}
