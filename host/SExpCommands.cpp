// The route map file commands: the board page's route map written to and
// read from a file of Scheme definitions (.nbx), as a user of an editor
// exports and imports it.
//
// The host reaches the file format through the plug-in manager's registry
// and the format interface alone; writing the file and loading it through
// the interpreter are the format module's.
#include <cstdio>
#include <string>
#include <vector>

#include "Documents.h"
#include "Files.h"
#include "Host.h"
#include "RouteMaps.h"

namespace quorlin {

namespace {

const char kSExpFormat[] = "WYNRouteMapToSExpFormat";

void ExpectArguments(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments.size() != 2)
        throw UsageError("expected " + usage + " (given " + std::to_string(arguments.size()) + " arguments)");
}

// Searching the format registry reports nothing through the manager's error
// callback, so the host says what is missing.
ql::IFormatManager* SExpFormat(qlpim::IPlugInManager* manager)
{
    ql::IFormatManager* format = manager->SearchFormatManager(kSExpFormat);
    if (!format)
        throw Failure(std::string("no format ") + kSExpFormat);
    return format;
}

struct Counts {
    size_t areas;
    int stations;
    int links;
};

Counts CountsOf(route_map::WYNRouteMapModel* model)
{
    return Counts{model->Areas().size(), model->GetNodes()->GetCount(), model->GetLinks()->GetCount()};
}

}  // namespace

// FILE is only read; the format module writes OUT whole or not at all.
int ExportNbx(const Invocation& invocation)
{
    ExpectArguments(invocation.arguments, "export-nbx FILE OUT.nbx");
    const std::string& file = invocation.arguments[0];
    const std::string& output = invocation.arguments[1];
    ExpectDistinctFiles(file, output);
    PlugIns plugIns(invocation.pluginDirectory);
    ql::IFormatManager* format = SExpFormat(plugIns.get());
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), file));
    ql::ILayer* layer = RouteMapLayer(plugIns.get(), document.get(), file);
    RouteMapOf(layer, file);
    if (!format->Export(output.c_str(), layer->GetModel(), nullptr))
        throw Failure(output + ": the file cannot be written");
    return 0;
}

// The file to import is tested before the document is loaded, so that one
// the interpreter refuses leaves FILE as it was.
int ImportNbx(const Invocation& invocation)
{
    ExpectArguments(invocation.arguments, "import-nbx FILE IN.nbx");
    const std::string& file = invocation.arguments[0];
    const std::string& input = invocation.arguments[1];
    ExpectDistinctFiles(input, file);
    PlugIns plugIns(invocation.pluginDirectory);
    ql::IFormatManager* format = SExpFormat(plugIns.get());
    // The interpreter would wait on a pipe for ever.
    ExpectRegularFile(input);
    const std::string unreadable = input + ": the Nemb interpreter cannot load this file";
    if (!format->CanImportFile(nullptr, input.c_str(), nullptr))
        throw Failure(unreadable);
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), file));
    ql::ILayer* layer = RouteMapLayer(plugIns.get(), document.get(), file);
    route_map::WYNRouteMapModel* model = RouteMapOf(layer, file);
    const Counts before = CountsOf(model);
    // The file may have changed since it was tested; the import then adds
    // nothing.
    if (!format->Import(layer->GetModel(), input.c_str(), nullptr))
        throw Failure(unreadable);
    const Counts after = CountsOf(model);
    plugIns->NotifyLayerModified(layer, document.get());
    SaveDocumentFile(plugIns.get(), document.get(), file);
    std::printf("added areas %zu, stations %d, links %d\n", after.areas - before.areas,
                after.stations - before.stations, after.links - before.links);
    return 0;
}

}  // namespace quorlin
