// Standard writer and reader throughput on 64 MiB, as 1 MiB byte runs and as
// 4-byte values, beside memcpy of the same bytes; the ratios to memcpy are
// printed at the end. The writer starts empty in every iteration, so its
// buffer growth is part of what is measured, and so is the kernel's first
// touch of the fresh pages; MemcpyFresh, a memcpy into a newly allocated
// buffer, shows what that first touch alone costs.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/RunCounters.h"

#include "qlpim/PlugInManager.h"

namespace {

// 64 MiB, the bytes every benchmark moves per iteration; kRun divides it exactly, so each run loop
// makes 64 whole 1 MiB steps and never reaches past the end.
constexpr std::size_t kTotal = 64u << 20;
constexpr std::size_t kRun = 1u << 20;
// 16,777,216 four-byte values fill the same 64 MiB, so the value benchmarks report the same bytes
// as the run benchmarks.
constexpr std::size_t kValues = kTotal / 4;

const std::vector<uint8_t>& Source()
{
    // Built once, on the first call, from a function-local static; every benchmark calls Source or
    // FilledReader before its timed loop, so the fill is never timed.
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(kTotal);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 131 + 7);
        return b;
    }();
    return bytes;
}

ql::IReader* FilledReader()
{
    // The caller owns the reader and must Destroy it; it holds a full copy of Source, sized first
    // so CopyFrom has room for all kTotal bytes.
    ql::IReader* reader = QLCreateStandardReader();
    reader->SetSize(static_cast<int>(kTotal));
    reader->CopyFrom(Source().data());
    return reader;
}

void Memcpy(benchmark::State& state)
{
    const std::vector<uint8_t>& source = Source();
    // Filled with 1 before timing so its pages are already touched, unlike MemcpyFresh's buffer.
    std::vector<uint8_t> destination(kTotal, 1);
    for (auto _ : state) {
        for (std::size_t at = 0; at < kTotal; at += kRun)
            std::memcpy(destination.data() + at, source.data() + at, kRun);
        benchmark::ClobberMemory();
    }
    // The bytes_per_second counter this produces is the figure PrintRatios divides by.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void MemcpyFresh(benchmark::State& state)
{
    const std::vector<uint8_t>& source = Source();
    for (auto _ : state) {
        // The array is not value-initialised, so its pages are first written by the memcpy inside
        // the timed loop; it is freed at the end of each iteration.
        std::unique_ptr<uint8_t[]> destination(new uint8_t[kTotal]);
        for (std::size_t at = 0; at < kTotal; at += kRun)
            std::memcpy(destination.get() + at, source.data() + at, kRun);
        // Keeps the copy from being dropped, since nothing reads the buffer afterwards.
        benchmark::DoNotOptimize(destination.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void WriteRuns(benchmark::State& state)
{
    const std::vector<uint8_t>& source = Source();
    for (auto _ : state) {
        ql::IWriter* writer = QLCreateStandardWriter();
        for (std::size_t at = 0; at < kTotal; at += kRun)
            writer->WriteBytes(source.data() + at, static_cast<int>(kRun));
        // Using the size keeps the writes live before the writer is destroyed.
        benchmark::DoNotOptimize(writer->GetSize());
        writer->Destroy();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void WriteValues(benchmark::State& state)
{
    for (auto _ : state) {
        ql::IWriter* writer = QLCreateStandardWriter();
        for (uint32_t i = 0; i < kValues; ++i)
            writer->WriteUInt(i);
        benchmark::DoNotOptimize(writer->GetSize());
        writer->Destroy();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void ReadRuns(benchmark::State& state)
{
    // Created and filled once outside the loop, so only reading is timed.
    ql::IReader* reader = FilledReader();
    std::vector<uint8_t> destination(kTotal, 1);
    for (auto _ : state) {
        // Each pass starts again from the first byte and reads the same 64 MiB.
        reader->Rewind();
        for (std::size_t at = 0; at < kTotal; at += kRun)
            reader->ReadBytes(destination.data() + at, static_cast<int>(kRun));
        benchmark::ClobberMemory();
    }
    reader->Destroy();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void ReadValues(benchmark::State& state)
{
    ql::IReader* reader = FilledReader();
    for (auto _ : state) {
        reader->Rewind();
        uint32_t sum = 0;
        for (std::size_t i = 0; i < kValues; ++i) {
            uint32_t value;
            reader->ReadUInt(&value);
            // Unsigned addition wraps on overflow; the sum only exists so the reads are used.
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    reader->Destroy();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteValues)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadValues)->Unit(benchmark::kMillisecond);

// Every benchmark's throughput against memcpy's of the same bytes, into
// warm and into fresh memory.
void PrintRatios(const bench_support::CounterReporter& runs)
{
    const auto warm = runs.Of("Memcpy", "bytes_per_second");
    const auto fresh = runs.Of("MemcpyFresh", "bytes_per_second");
    // Both baselines must have run without error and have a positive rate, or nothing is printed.
    if (!warm || !fresh || *warm <= 0 || *fresh <= 0)
        return;
    std::printf("\nthroughput relative to memcpy of the same 64 MiB:\n");
    std::printf("  %-12s %8s %8s\n", "", "memcpy", "fresh");
    // Runs are visited in name order, and the two baselines are skipped.
    for (const auto& [name, counters] : runs.Runs()) {
        const auto rate = runs.Of(name, "bytes_per_second");
        if (rate && name != "Memcpy" && name != "MemcpyFresh")
            std::printf("  %-12s %8.3f %8.3f\n", name.c_str(), *rate / *warm, *rate / *fresh);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintRatios);
}
