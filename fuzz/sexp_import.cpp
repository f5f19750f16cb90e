// Any bytes as a route map file: imported into a new route map, the map
// must hold together, and its export must import and export again to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "RouteMapModel.h"
#include "SExpExport.h"
#include "SExpImport.h"

namespace {

// Traps instead of throwing or returning, so the fuzzer records any broken promise as a crash
// together with the input that caused it.
void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

std::string FilePath()
{
    // The name is static, so each process reuses one file across all runs, and the process id
    // keeps separate fuzzing processes from writing over each other's file.
    static const std::string path = "/tmp/sexp-import-fuzz-" + std::to_string(getpid()) + ".nbx";
    return path;
}

void WriteFile(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Truncates first, so when the export text is written over the input, none of the longer fuzz
    // input is left behind.
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CheckHoldsTogether(route_map::WYNRouteMapModel& model)
{
    // Counts the nodes the walk reaches, so the last check can confirm that the walk and the
    // list's own count agree.
    int count = 0;
    ql::ForEach(model.GetNodes(), [&](ql::IObject* object) {
        auto* node = static_cast<route_map::GraphCell*>(object);
        // Each node must be found by its own id, and ids lie strictly between 0 and NextId; with
        // NextId 5, only ids 1 to 4 pass.
        Check(model.FindNode(node->id) == node && node->id > 0 && node->id < model.NextId());
        ++count;
    });
    ql::ForEach(model.GetLinks(), [&](ql::IObject* object) {
        auto* link = static_cast<route_map::GraphLink*>(object);
        auto* from = static_cast<route_map::GraphCell*>(link->GetLeft());
        auto* to = static_cast<route_map::GraphCell*>(link->GetRight());
        // A link must join two different nodes, each still registered under its id, and a lookup
        // by those two ends must give back this very link.
        Check(from != to && model.FindNode(from->id) == from && model.FindNode(to->id) == to);
        Check(model.FindLink(from, to) == link);
    });
    ql::ForEach(model.GetAreas(), [&](ql::IObject* object) {
        // Every node an area lists must be the model's own node under that id.
        ql::ForEach(&static_cast<route_map::WYNRouteMapArea*>(object)->nodes, [&](ql::IObject* node) {
            auto* station = static_cast<route_map::GraphCell*>(node);
            Check(model.FindNode(station->id) == station);
        });
    });
    Check(count == model.GetNodes()->GetCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string path = FilePath();
    WriteFile(path, data, size);
    route_map::WYNRouteMapModel model;
    // The import and CanLoad must agree on every input; a file that one accepts and the other
    // refuses traps.
    const bool imported = sexp::ImportFile(model, path.c_str());
    Check(imported == sexp::CanLoad(path.c_str()));
    // Checked even after a failed import, so a refused file must still leave a model that holds
    // together.
    CheckHoldsTogether(model);
    if (imported) {
        // The export is written over the input and read into a fresh model, which must import,
        // hold together and export to exactly the same text.
        const std::string text = sexp::ExportText(model);
        WriteFile(path, text.data(), text.size());
        route_map::WYNRouteMapModel again;
        Check(sexp::ImportFile(again, path.c_str()));
        CheckHoldsTogether(again);
        Check(sexp::ExportText(again) == text);
    }
    // Reached only when no check trapped; a left-behind file is truncated by the next run anyway.
    std::remove(path.c_str());
    return 0;
}
