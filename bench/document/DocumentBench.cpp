// Saving and loading whole documents of 100 and 200 pages with 10 layers on
// each (groups holding some of them), through the real plug-in modules, and
// sweeping a document of 10,000 and 40,000 layers that stand behind another
// open document's in the managers' product lists. The time per object
// (document, pages and layers) is reported for every size, and at the end
// the ratio of the larger document's time to the smaller's, beside the ratio
// of their sizes: equal when the work grows linearly with the document.
// Sweeping a loaded document is not part of the load's time.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/RunCounters.h"

#include "platform/Dialog.h"
#include "qlpim/PlugIns.h"

namespace {

constexpr int kLayersPerPage = 10;

struct PlugIns {
    platform::HeadlessDialogService dialogs;
    qlpim::PlugIns manager{PLUGIN_DIR, &dialogs};
};

qlpim::PlugIns& Shared()
{
    static PlugIns plugIns;
    return plugIns.manager;
}

ql::ILayer* Add(const char* className, ql::IList* layers)
{
    qlpim::PlugIns& plugIns = Shared();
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

// A registered board-game document of the given number of board pages, each
// filled by fill.
template <class Fill>
ql::IDocument* MakeDocument(int pages, Fill fill)
{
    qlpim::PlugIns& plugIns = Shared();
    ql::IDocumentManager* documentKind = plugIns->FindDocumentManagerByProductClassName("WYNDocument");
    ql::IPageManager* pageKind = plugIns->FindPageManagerByProductClassName("WYNBoardPage");
    ql::IDocument* document = plugIns->CreateDocument(documentKind);
    plugIns->AddDocument(documentKind, document);
    for (int i = 0; i < pages; ++i) {
        ql::IPage* page = plugIns->CreatePage(pageKind);
        plugIns->AddPage(pageKind, page);
        fill(page);
        document->GetPages()->Add(page);
    }
    return document;
}

ql::IDocument* MakeDocument(int pages)
{
    return MakeDocument(pages, FillPage);
}

std::vector<uint8_t> Save(ql::IDocument* document)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    Shared()->SaveDocument(writer.get(), document);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

void CountObjects(benchmark::State& state, double objects)
{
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
    CountObjects(state, 1 + pages + pages * kLayersPerPage);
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
    CountObjects(state, 1 + pages + pages * kLayersPerPage);
}

constexpr int kSweptLayersPerPage = 100;

// Plain groups: the layers whose sweeping costs least, so that finding each
// one in the product lists shows.
void FillWithGroups(ql::IPage* page)
{
    for (int i = 0; i < kSweptLayersPerPage; ++i)
        Add("BasicGroupLayer", page->GetLayers());
}

// Sweeps a document while another one, made first, stays open: every layer
// swept stands behind the other document's layers in its manager's list.
void SweepBehindAnother(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    const int pages = layers / kSweptLayersPerPage;
    ql::IDocument* first = MakeDocument(pages, FillWithGroups);
    for (auto _ : state) {
        state.PauseTiming();
        ql::IDocument* second = MakeDocument(pages, FillWithGroups);
        state.ResumeTiming();
        Shared()->SweepDocument(second);
    }
    Shared()->SweepDocument(first);
    CountObjects(state, 1 + pages + layers);
}

BENCHMARK(SaveDocument)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadDocument)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepBehindAnother)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Time of the larger document against the smaller one's, beside the ratio of
// their sizes.
void PrintGrowth(const bench_support::CounterReporter& runs)
{
    struct Pair {
        const char* name;
        const char* small;
        const char* large;
    };
    const Pair pairs[] = {
        {"SaveDocument", "100", "200"},
        {"LoadDocument", "100", "200"},
        {"SweepBehindAnother", "10000", "40000"},
    };
    std::printf("\ntime of the larger document / time of the smaller (objects ratio = linear):\n");
    for (const auto& [name, small, large] : pairs) {
        const std::string smaller = std::string(name) + "/" + small;
        const std::string larger = std::string(name) + "/" + large;
        const auto smallTime = runs.Of(smaller, "per_object");
        const auto largeTime = runs.Of(larger, "per_object");
        const auto smallObjects = runs.Of(smaller, "objects");
        const auto largeObjects = runs.Of(larger, "objects");
        if (!smallTime || !largeTime || !smallObjects || !largeObjects || *smallTime <= 0)
            continue;
        std::printf("  %-20s %6.2f  (objects %.2f)\n", name,
                    *largeTime * *largeObjects / (*smallTime * *smallObjects), *largeObjects / *smallObjects);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunAndPrintRatios(argc, argv, PrintGrowth);
}
