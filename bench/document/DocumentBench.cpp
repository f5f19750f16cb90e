// Saving and loading whole documents of 100 and 200 pages with 10 layers on
// each (groups holding some of them), through the real plug-in modules. The
// time per object (document, pages and layers) is reported for both sizes,
// and at the end the ratio of the larger document's time to the smaller's:
// near 2 when saving and loading grow linearly with the document.
// Sweeping the loaded document is not timed.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/Dialog.h"
#include "qlpim/PlugInManager.h"

namespace {

constexpr int kLayersPerPage = 10;

class PlugIns {
public:
    PlugIns() : manager(QLCreatePlugInManager(PLUGIN_DIR, &dialogs)) {}
    PlugIns(const PlugIns&) = delete;
    PlugIns& operator=(const PlugIns&) = delete;
    ~PlugIns() { manager->Destroy(); }

    qlpim::IPlugInManager* operator->() const { return manager; }

private:
    platform::HeadlessDialogService dialogs;
    qlpim::IPlugInManager* manager;
};

PlugIns& Shared()
{
    static PlugIns plugIns;
    return plugIns;
}

ql::ILayer* Add(const char* className, ql::IList* layers)
{
    PlugIns& plugIns = Shared();
    ql::ILayerManager* kind = plugIns->FindLayerManagerByProductClassName(className);
    ql::ILayer* layer = plugIns->CreateLayer(kind);
    plugIns->AddLayer(kind, layer);
    layer->SetName(className);
    layers->Add(layer);
    return layer;
}

// Ten layers: a group of three (one of them an empty group) and six more.
void FillPage(ql::IPage* page)
{
    ql::IList* layers = page->GetLayers();
    ql::ILayer* group = Add("BasicGroupLayer", layers);
    for (const char* child : {"WYNRouteMapLayer", "TipCanvasLayer", "BasicGroupLayer"})
        Add(child, group->GetChildren());
    for (const char* kind : {"WYNRouteMapLayer", "TipPaletteLayer", "TipCanvasLayer", "RGBImageLayer",
                             "BasicGroupLayer", "WYNRouteMapLayer"})
        Add(kind, layers);
}

ql::IDocument* MakeDocument(int pages)
{
    PlugIns& plugIns = Shared();
    ql::IDocumentManager* documentKind = plugIns->FindDocumentManagerByProductClassName("WYNDocument");
    ql::IPageManager* pageKind = plugIns->FindPageManagerByProductClassName("WYNBoardPage");
    ql::IDocument* document = plugIns->CreateDocument(documentKind);
    plugIns->AddDocument(documentKind, document);
    for (int i = 0; i < pages; ++i) {
        ql::IPage* page = plugIns->CreatePage(pageKind);
        plugIns->AddPage(pageKind, page);
        FillPage(page);
        document->GetPages()->Add(page);
    }
    return document;
}

std::vector<uint8_t> Save(ql::IDocument* document)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    Shared()->SaveDocument(writer.get(), document);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

void CountObjects(benchmark::State& state, int pages)
{
    const double objects = 1 + pages + pages * kLayersPerPage;
    state.counters["objects"] = objects;
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SaveDocument(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    ql::IDocument* document = MakeDocument(pages);
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = Save(document);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    Shared()->SweepDocument(document);
    CountObjects(state, pages);
    state.counters["bytes"] = static_cast<double>(size);
}

void LoadDocument(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    ql::IDocument* original = MakeDocument(pages);
    const std::vector<uint8_t> bytes = Save(original);
    Shared()->SweepDocument(original);
    for (auto _ : state) {
        ql::Owned<ql::IReader> reader(QLCreateStandardReader());
        reader->SetSize(static_cast<int>(bytes.size()));
        reader->CopyFrom(bytes.data());
        ql::IDocument* document = Shared()->LoadDocument(reader.get());
        state.PauseTiming();
        if (!document)
            state.SkipWithError("the saved document did not load");
        else
            Shared()->SweepDocument(document);
        state.ResumeTiming();
    }
    CountObjects(state, pages);
}

BENCHMARK(SaveDocument)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadDocument)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// Keeps the time per object of each run, to print how it grows.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                perObject[run.benchmark_name()] = run.counters.at("per_object");
    }
    void PrintGrowth() const
    {
        std::printf("\ntime for 200 pages / time for 100 pages (2.0 = linear):\n");
        for (const char* name : {"SaveDocument", "LoadDocument"}) {
            auto small = perObject.find(std::string(name) + "/100");
            auto large = perObject.find(std::string(name) + "/200");
            if (small == perObject.end() || large == perObject.end() || small->second <= 0)
                continue;
            const double ratio = (large->second * (1 + 200 + 200 * kLayersPerPage)) /
                                 (small->second * (1 + 100 + 100 * kLayersPerPage));
            std::printf("  %-14s %6.2f\n", name, ratio);
        }
    }

private:
    std::map<std::string, double> perObject;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGrowth();
    benchmark::Shutdown();
    return 0;
}
