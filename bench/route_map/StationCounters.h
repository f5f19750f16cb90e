#pragma once

#include <benchmark/benchmark.h>

// The counters of a route map run: its stations, stations per second, and
// its seconds, the figure the ratios between map sizes are taken from.
inline void CountStations(benchmark::State& state, int stations)
{
    state.counters["stations"] = stations;
    state.counters["stations_per_s"] = benchmark::Counter(stations, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["seconds"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
