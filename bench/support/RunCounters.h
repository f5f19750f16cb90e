#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench_support {

// The console report, and the counters of every run kept by the run's name
// ("SaveDocument/200"), for the ratios a benchmark program prints after its
// runs: each figure is set against a baseline measured in the same run.
class CounterReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                counters[run.benchmark_name()] = run.counters;
    }

    // A counter of a run; nothing when the run did not happen, failed or has
    // no such counter.
    std::optional<double> Of(const std::string& run, const char* counter) const
    {
        const auto found = counters.find(run);
        if (found == counters.end())
            return std::nullopt;
        const auto value = found->second.find(counter);
        if (value == found->second.end())
            return std::nullopt;
        return value->second.value;
    }

    // All runs with their counters, by name.
    const std::map<std::string, benchmark::UserCounters>& Runs() const { return counters; }

private:
    std::map<std::string, benchmark::UserCounters> counters;
};

// Runs the benchmarks the command line selects, then prints the ratios.
template <class PrintRatios>
int RunAndPrintRatios(int argc, char** argv, PrintRatios printRatios)
{
    benchmark::Initialize(&argc, argv);
    CounterReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
