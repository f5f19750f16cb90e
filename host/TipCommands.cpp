// Commands on the tip layers: cutting a picture into the tip buffer and
// placing tips on a canvas, as a user of an editor would.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Documents.h"
#include "Host.h"
#include "MatrixCell.h"
#include "MatrixModel.h"
#include "Png.h"
#include "TipMatrixModel.h"

namespace quorlin {

namespace {

const char kBufferPage[] = "WYNBufferPage";
const char kTipPalette[] = "TipPaletteLayer";
const char kTipCanvas[] = "TipCanvasLayer";

// True only when some manager created the layer and its class name equals className; a layer with
// no creator gives false.
bool MadeBy(qlpim::IPlugInManager* manager, ql::ILayer* layer, const char* className)
{
    ql::ILayerManager* kind = manager->FindLayerCreator(layer);
    return kind && std::string(kind->GetLayerClassName()) == className;
}

// The first layer of the kind in document order, children after their group.
ql::ILayer* FirstLayerOf(qlpim::IPlugInManager* manager, ql::IList* layers, const char* className)
{
    // A layer that does not match but has children is searched before its later siblings. A group
    // with no match leaves found null, so the outer search goes on.
    ql::ILayer* found = nullptr;
    ql::FindIf(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        if (MadeBy(manager, layer, className))
            found = layer;
        else if (layer->HasChildren())
            found = FirstLayerOf(manager, layer->GetChildren(), className);
        return found != nullptr;
    });
    return found;
}

// Searches the pages in order and skips pages that are not buffer pages. A buffer page without a
// tip palette does not end the search, so later buffer pages are tried too.
ql::ILayer* TipBuffer(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::ILayer* found = nullptr;
    ql::FindIf(document->GetPages(), [&](ql::IObject* object) {
        auto* page = static_cast<ql::IPage*>(object);
        ql::IPageManager* kind = manager->FindPageCreator(page);
        if (!kind || std::string(kind->GetPageClassName()) != kBufferPage)
            return false;
        found = FirstLayerOf(manager, page->GetLayers(), kTipPalette);
        return found != nullptr;
    });
    return found;
}

// A layer made by the tip buffer's manager has a tip model, whose own
// operation cuts a picture into its tips. The sanitizer's type check stays
// out: the model's type information lives in its module, not in the host.
__attribute__((no_sanitize("vptr"))) void ImportIntoTips(ql::ILayer* buffer, ql::Image32& picture)
{
    // The unchecked cast depends on buffer having been made by the tip palette manager; the only
    // caller passes the result of TipBuffer, which checks exactly that.
    static_cast<tip::TipMatrixModel*>(buffer->GetModel())->ImportImage(&picture);
}

// Accepts only a whole decimal string in 0..limit. A leading '+', spaces or trailing text fail
// ("12x" stops at 'x'). Values out of int32 range fail with an error, and a '-' sign parses but is
// rejected by value < 0. For example, "4" with limit 3 gives nullopt.
std::optional<int32_t> ParseCount(const std::string& text, int32_t limit)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > limit)
        return std::nullopt;
    return value;
}

// Throws BadArgument naming the field and its allowed range, for example "--rotate 4: a number
// from 0 to 3".
int32_t Count(const std::string& what, const std::string& text, int32_t limit)
{
    const std::optional<int32_t> value = ParseCount(text, limit);
    if (!value)
        throw BadArgument(what + " " + text + ": a number from 0 to " + std::to_string(limit));
    return *value;
}

// Looks up a page by name, then a layer by name within it, and names the file and the missing part
// in the Failure.
ql::ILayer* LayerOf(ql::IDocument* document, const std::string& file, const std::string& page,
                    const std::string& layer)
{
    ql::IPage* found = FindPage(document, page);
    if (!found)
        throw Failure(file + ": no page " + page);
    ql::ILayer* named = FindLayer(found, layer);
    if (!named)
        throw Failure(file + ": page " + page + " has no layer " + layer);
    return named;
}

// A layer whose model is not a matrix gets a 0 x 0 grid, so ExpectInside rejects every cell on it.
ql::Point GridOf(ql::ILayer* layer)
{
    auto* grid = dynamic_cast<matrix::IMatrixModel*>(layer->GetModel());
    return grid ? matrix::GridSizeOf(grid) : ql::Point{0, 0};
}

// Only upper bounds are checked, because every coordinate comes from Count and is never negative.
// For example, (3, 0) in a 3 x 2 grid throws.
void ExpectInside(const std::string& what, ql::Point cell, ql::Point grid)
{
    if (cell.x >= grid.x || cell.y >= grid.y)
        throw BadArgument(what + " (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                          ") is outside its " + std::to_string(grid.x) + " x " + std::to_string(grid.y) + " grid");
}

// One grid position of a model, as a cell object read from it.
class CellAt {
public:
    // The model creates the address and the cell, and this object owns both. A non-matrix address
    // or a missing cell throws before any read.
    CellAt(ql::IModel* model, ql::Point at) : model(model), address(model->CreateAddress()), cell(model->CreateCell())
    {
        auto* position = dynamic_cast<matrix::IMatrixAddress*>(address.get());
        if (!position || !cell)
            throw Failure("out of memory");
        position->SetLocation(at);
    }

    // Overwrites the same cell object on each call, so the returned pointer stays valid only until
    // the next Read or until this object is destroyed.
    ql::ICell* Read(ql::IModel* from)
    {
        from->GetCell(address.get(), cell.get());
        return cell.get();
    }
    void Store(ql::ICell* value) { model->SetCell(address.get(), value, 255, 255); }
    ql::IAddress* Address() { return address.get(); }

private:
    ql::IModel* model;
    ql::Owned<ql::IAddress> address;
    ql::Owned<ql::ICell> cell;
};

// An unset rotation leaves the placed cell's rotation as it was; a set rotation is a number of
// quarter turns from 0 to 3.
struct Orientation {
    bool mirror = false;
    bool flip = false;
    std::optional<int> rotation;
};

// Takes --mirror, --flip and --rotate N out of the arguments.
std::vector<std::string> TakeOrientation(const std::vector<std::string>& arguments, Orientation* out)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--mirror") {
            out->mirror = true;
        } else if (arguments[i] == "--flip") {
            out->flip = true;
        } else if (arguments[i] == "--rotate") {
            if (++i >= arguments.size())
                throw UsageError("--rotate needs a number of quarter turns");
            out->rotation = Count("--rotate", arguments[i], 3);
        } else if (arguments[i].compare(0, 2, "--") == 0) {
            throw UsageError("unknown option " + arguments[i]);
        } else {
            rest.push_back(arguments[i]);
        }
    }
    return rest;
}

}  // namespace

int CutTips(const Invocation& invocation)
{
    if (invocation.arguments.size() != 2)
        throw UsageError("expected tips FILE PICTURE.png");
    const std::string& file = invocation.arguments[0];
    // Reads the PNG before the plug-ins load, so an unreadable picture fails before the document
    // is opened.
    Picture picture = ReadPng(invocation.arguments[1]);
    PlugIns plugIns(invocation.pluginDirectory);
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), file));
    ql::ILayer* buffer = TipBuffer(plugIns.get(), document.get());
    if (!buffer)
        throw Failure(file + ": no tip buffer on a buffer page");
    ImportIntoTips(buffer, picture.Image());
    // Notifies the host of the change before saving, so the saved document includes the cut tips.
    plugIns->NotifyLayerModified(buffer, document.get());
    SaveDocumentFile(plugIns.get(), document.get(), file);
    // Reads the buffer settings after the import to report the tip grid the cut produced.
    tip::TipMatrixModelProperty settings;
    buffer->GetModel()->GetProperty(&settings);
    std::printf("%d x %d tips of %d x %d pixels\n", settings.data.columns, settings.data.rows,
                settings.data.tipWidth, settings.data.tipHeight);
    return 0;
}

int PlaceTip(const Invocation& invocation)
{
    Orientation orientation;
    // Options are removed first, so exactly nine positional arguments must remain.
    const std::vector<std::string> arguments = TakeOrientation(invocation.arguments, &orientation);
    if (arguments.size() != 9)
        throw UsageError("expected place FILE PAGE LAYER COLUMN ROW FROM-PAGE FROM-LAYER TIP-COLUMN TIP-ROW "
                         "[--mirror] [--flip] [--rotate N]");
    const std::string& file = arguments[0];
    // Coordinates are parsed before the document loads, so a bad number fails early.
    const ql::Point at{Count("COLUMN", arguments[3], INT32_MAX), Count("ROW", arguments[4], INT32_MAX)};
    const ql::Point tipAt{Count("TIP-COLUMN", arguments[7], INT32_MAX), Count("TIP-ROW", arguments[8], INT32_MAX)};
    PlugIns plugIns(invocation.pluginDirectory);
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), file));
    ql::ILayer* canvas = LayerOf(document.get(), file, arguments[1], arguments[2]);
    ql::ILayer* source = LayerOf(document.get(), file, arguments[5], arguments[6]);
    if (!MadeBy(plugIns.get(), canvas, kTipCanvas))
        throw BadArgument("layer " + arguments[2] + " is not a tip canvas");
    // Tips can be copied from a tip buffer or from another tip canvas.
    if (!MadeBy(plugIns.get(), source, kTipPalette) && !MadeBy(plugIns.get(), source, kTipCanvas))
        throw BadArgument("layer " + arguments[6] + " is neither a tip buffer nor a tip canvas");
    // Both coordinates are checked against their own layer's grid before anything is read.
    ExpectInside("cell", at, GridOf(canvas));
    ExpectInside("tip", tipAt, GridOf(source));

    CellAt tip(source->GetModel(), tipAt);
    ql::ICell* chosen = tip.Read(source->GetModel());
    // A freshly created cell stands for "no tip". A source cell that compares equal to it, or a
    // failure to create that cell, ends the command.
    const ql::Owned<ql::ICell> empty(source->GetModel()->CreateCell());
    if (!empty || chosen->Compare(empty.get()) == 0)
        throw Failure(file + ": layer " + arguments[6] + " has no tip at (" + arguments[7] + ", " + arguments[8] + ")");
    CellAt target(canvas->GetModel(), at);
    // Stores the chosen tip and reads it back, so orientation is set on the canvas's own cell and
    // not on the source's.
    target.Store(chosen);
    // The canvas keeps a reference; its orientation is the reference's own.
    auto* placed = dynamic_cast<matrix::IMatrixCell*>(target.Read(canvas->GetModel()));
    if (!placed || placed->Compare(chosen) != 0)
        throw Failure(file + ": the tip could not be placed");
    // Only the options that were given are applied; absent flags leave the placed cell's settings
    // unchanged.
    if (orientation.mirror)
        placed->SetMirror(true);
    if (orientation.flip)
        placed->SetFlip(true);
    if (orientation.rotation)
        placed->SetRotation(*orientation.rotation);
    // Stores the oriented cell again so that the model takes the new orientation.
    target.Store(placed);
    plugIns->NotifyLayerModified(canvas, document.get());
    SaveDocumentFile(plugIns.get(), document.get(), file);
    return 0;
}

}  // namespace quorlin
