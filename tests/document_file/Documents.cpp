/*
 * Builds, saves, reloads and inspects documents through a plug-in manager for the document file
 * tests. PlugIns pairs the manager with a headless dialog service: every dialog that opens takes
 * the next script queued, so each QueueDialogScript call must come before the Make call whose
 * dialog it answers. Save and Load move a document through a standard writer or reader and plain
 * bytes. The Make builders stack: the board document feeds the nested groups document, which feeds
 * the extremes document, while the tip, route map and RGB image documents fill module layers whose
 * classes are reached by cast once IsOfKind has named the creator. Errors from every manager go
 * into one shared list.
 */
#include "Documents.h"

#include <climits>
#include <cstring>

#include "MatrixCell.h"
#include "MatrixModel.h"
#include "RGBImageModel.h"
#include "RouteMapModel.h"
#include "TipMatrixModel.h"
#include "ql/Limits.h"

namespace document_file_test {

namespace {

// The manager's error callback: it ignores which manager reported and appends the message, so
// every PlugIns in the program reports into the one list Errors() returns.
void RecordError(qlpim::IPlugInManager*, const char* message)
{
    Errors().push_back(message);
}

// Adds up the product counts of every manager in a registry list. Each entry is cast to Manager
// without a check, so the list passed must hold only that manager kind.
template <class Manager, class Products>
int CountProducts(ql::IList* registry, Products products)
{
    int count = 0;
    ql::ForEach(registry, [&](ql::IObject* manager) { count += products(static_cast<Manager*>(manager))->GetCount(); });
    return count;
}

ql::IObject* At(ql::IList* list, int index)
{
    int position = 0;
    // The position is compared before it is incremented, so the first element is index 0. A
    // negative or past-the-end index matches nothing.
    return ql::FindIf(list, [&](ql::IObject*) { return position++ == index; });
}

// Appends "Class 'name' WxH; " for each layer, with a group's children described recursively
// inside brackets. For example, a tip canvas named 'c' whose extent is 24 x 16 adds
// "TipCanvasLayer 'c' 24x16; ". A layer with no known creator shows "?" as its class.
std::string DescribeLayers(qlpim::IPlugInManager* manager, ql::IList* layers)
{
    std::string text;
    ql::ForEach(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        ql::ILayerManager* kind = manager->FindLayerCreator(layer);
        text += std::string(kind ? kind->GetLayerClassName() : "?") + " '" + layer->GetName() + "'";
        // The extent starts at -1 x -1, so a model that writes nothing into it shows "-1x-1"
        // rather than an uninitialized size.
        ql::Extent size{-1, -1};
        layer->GetModel()->GetExtent(&size);
        text += " " + std::to_string(size.width) + "x" + std::to_string(size.height);
        if (layer->HasChildren())
            text += " [" + DescribeLayers(manager, layer->GetChildren()) + "]";
        text += "; ";
    });
    return text;
}

// A tip layer dialog answered with a grid: the size box is unchecked first,
// since a checked box keeps the columns and rows edits disabled. The
// palette's and the canvas's boxes have their own identifiers; the edits
// are shared.
platform::DialogScript TipScript(const char* className, TipGridSize grid)
{
    const int sizeBox = std::strcmp(className, "TipPaletteLayer") == 0 ? 1010 : 1008;
    // The tip side goes into both 1002 and 1003, so tips are always square. Columns go into 1004
    // and rows into 1005, and OK is pressed last. The grid {8, 4, 4} types "8", "8", "4", "4".
    return {platform::DialogAction::SetCheck(sizeBox, platform::CheckState::Unchecked),
            platform::DialogAction::SetText(1002, std::to_string(grid.tipSide)),
            platform::DialogAction::SetText(1003, std::to_string(grid.tipSide)),
            platform::DialogAction::SetText(1004, std::to_string(grid.columns)),
            platform::DialogAction::SetText(1005, std::to_string(grid.rows)),
            platform::DialogAction::Press(platform::kIdOk)};
}

}  // namespace

std::vector<std::string>& Errors()
{
    // A function-local static: one list for the whole test program, created on first use and kept
    // until a test clears it, as DocumentFixture::SetUp does.
    static std::vector<std::string> errors;
    return errors;
}

// dialogs is declared before manager in PlugIns, so it is already constructed when its address is
// handed to the manager. Reordering the two members would pass an unconstructed service.
PlugIns::PlugIns(const std::string& directory) : manager(directory.c_str(), &dialogs)
{
    manager->SetErrorHandler(RecordError);
}

// Each kind is found by its product's class name, for example "WYNDocument". The result goes
// straight into the Make or Create calls.
ql::IDocumentManager* PlugIns::DocumentKind(const char* className) const
{
    return manager->FindDocumentManagerByProductClassName(className);
}

ql::IPageManager* PlugIns::PageKind(const char* className) const
{
    return manager->FindPageManagerByProductClassName(className);
}

ql::ILayerManager* PlugIns::LayerKind(const char* className) const
{
    return manager->FindLayerManagerByProductClassName(className);
}

Bytes Save(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    // The writer is owned only for this call. A failed save yields empty Bytes, which the
    // fixture's Reload rejects.
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    if (!manager->SaveDocument(writer.get(), document))
        return Bytes();
    // The buffer is sized to the writer's reported size before CopyTo, so the copy has room for
    // every byte.
    Bytes bytes(static_cast<std::size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

ql::IDocument* Load(qlpim::IPlugInManager* manager, const uint8_t* data, std::size_t size)
{
    // The reader is sized first and then filled from data, and only then handed to LoadDocument.
    // The reader is released on return.
    ql::Owned<ql::IReader> reader(QLCreateStandardReader());
    reader->SetSize(static_cast<int>(size));
    reader->CopyFrom(data);
    return manager->LoadDocument(reader.get());
}

ql::IDocument* Load(qlpim::IPlugInManager* manager, const Bytes& bytes)
{
    // Empty bytes are passed on as size 0.
    return Load(manager, bytes.data(), bytes.size());
}

int RegisteredProducts(qlpim::IPlugInManager* manager)
{
    // Sums documents, pages, layers and palettes over the four manager kinds. The fixture's
    // teardown expects 0, which it takes to mean that everything a test made was swept.
    return CountProducts<ql::IDocumentManager>(manager->GetDocumentManagers(),
                                               [](ql::IDocumentManager* m) { return m->GetDocuments(); }) +
           CountProducts<ql::IPageManager>(manager->GetPageManagers(),
                                           [](ql::IPageManager* m) { return m->GetPages(); }) +
           CountProducts<ql::ILayerManager>(manager->GetLayerManagers(),
                                            [](ql::ILayerManager* m) { return m->GetLayers(); }) +
           CountProducts<ql::IPaletteManager>(manager->GetPaletteManagers(),
                                              [](ql::IPaletteManager* m) { return m->GetPalettes(); });
}

// For a document with no pages and no palettes whose creator is found, the text is "WYNDocument
// {", then " } palettes {", then " }". That gives "WYNDocument { } palettes { }". Each page adds "
// Class 'name' {layers}", and each palette adds " Class".
std::string Describe(qlpim::IPlugInManager* manager, ql::IDocument* document)
{
    ql::IDocumentManager* kind = manager->FindDocumentCreator(document);
    std::string text = std::string(kind ? kind->GetDocumentClassName() : "?") + " {";
    ql::ForEach(document->GetPages(), [&](ql::IObject* object) {
        auto* page = static_cast<ql::IPage*>(object);
        ql::IPageManager* pageKind = manager->FindPageCreator(page);
        text += std::string(" ") + (pageKind ? pageKind->GetPageClassName() : "?") + " '" + page->GetName() +
                "' {" + DescribeLayers(manager, page->GetLayers()) + "}";
    });
    text += " } palettes {";
    ql::ForEach(document->GetPalettes(), [&](ql::IObject* object) {
        ql::IPaletteManager* paletteKind = manager->FindPaletteCreator(static_cast<ql::IPalette*>(object));
        text += std::string(" ") + (paletteKind ? paletteKind->GetPaletteClassName() : "?");
    });
    return text + " }";
}

// The page only says what the layer is made for; the list decides where it sits, whether that is a
// page's layers or a group's children. A null layer is not added, and it is still returned so
// callers can test it.
ql::ILayer* AddLayer(PlugIns& plugIns, const char* className, ql::IPage* page, ql::IList* layers)
{
    ql::ILayer* layer = plugIns->MakeLayer(plugIns.LayerKind(className), page);
    if (layer)
        layers->Add(layer);
    return layer;
}

// Other builders rely on what MakeDocument gives: page 0, whose layer 0 is a group with children
// and whose layer 1 is a route map layer, and a page 1.
ql::IDocument* MakeBoardDocument(PlugIns& plugIns)
{
    return plugIns->MakeDocument(plugIns.DocumentKind("WYNDocument"));
}

ql::IDocument* MakeNestedGroupsDocument(PlugIns& plugIns)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ql::IPage* board = PageAt(document, 0);
    ql::ILayer* background = LayerAt(board->GetLayers(), 0);
    // The outer group goes into the background group's children. It holds a route map layer and
    // then the inner group, which holds a tip canvas and then an empty group: three groups deep
    // below the background.
    ql::ILayer* outer = AddLayer(plugIns, "BasicGroupLayer", board, background->GetChildren());
    AddLayer(plugIns, "WYNRouteMapLayer", board, outer->GetChildren());
    ql::ILayer* inner = AddLayer(plugIns, "BasicGroupLayer", board, outer->GetChildren());
    // The inner group gets a position and an opacity that differ from the defaults, so these
    // values have something to carry through a save.
    const ql::Point at{5, -7};
    inner->SetPosition(&at);
    inner->SetOpacity(128);
    // A canvas of a few cells: what is nested matters here, not its size,
    // and the document is a fuzz seed.
    AddTipLayer(plugIns, "TipCanvasLayer", board, inner->GetChildren(), TipGridSize{16, 3, 2});
    // The last group is left with no children, so a group with an empty child list is covered too.
    AddLayer(plugIns, "BasicGroupLayer", board, inner->GetChildren());
    return document;
}

ql::IDocument* MakeExtremesDocument(PlugIns& plugIns)
{
    ql::IDocument* document = MakeNestedGroupsDocument(plugIns);
    ql::IPage* board = PageAt(document, 0);
    ql::ILayer* background = LayerAt(board->GetLayers(), 0);
    const ql::Point farCorner{INT32_MAX, INT32_MAX};
    background->SetPosition(&farCorner);
    // Layer 0 of the background's children is the outer group added by MakeNestedGroupsDocument.
    ql::ILayer* outer = LayerAt(background->GetChildren(), 0);
    const ql::Point nearCorner{INT32_MIN, INT32_MIN};
    outer->SetPosition(&nearCorner);
    // The opacity is far beyond the 128 and 200 used elsewhere. This code passes it to SetOpacity
    // as it is.
    outer->SetOpacity(INT32_MAX);
    const ql::Extent largest{ql::kMaxPageSide, ql::kMaxPageSide};
    // Page 1 is resized to the largest side allowed in both directions.
    PageAt(document, 1)->SetSize(&largest);
    return document;
}

ql::IDocument* MakeEmptyDocument(PlugIns& plugIns)
{
    ql::IDocumentManager* kind = plugIns.DocumentKind("WYNDocument");
    // CreateDocument gives a document with no pages or palettes. AddDocument then records it with
    // its manager, so RegisteredProducts counts it and a sweep can remove it.
    ql::IDocument* document = plugIns->CreateDocument(kind);
    plugIns->AddDocument(kind, document);
    return document;
}

ql::IDocument* MakeTipLayersDocument(PlugIns& plugIns)
{
    ql::IDocument* document = MakeEmptyDocument(plugIns);
    // A page's size dialog comes first, then the dialogs of the layers the
    // page starts with, each taking the next script queued.
    const auto addPage = [&](const char* className, ql::Extent size, platform::DialogScript firstLayer) {
        plugIns.QueueDialogScript({platform::DialogAction::SetText(1000, std::to_string(size.width)),
                                   platform::DialogAction::SetText(1001, std::to_string(size.height)),
                                   platform::DialogAction::Press(platform::kIdOk)});
        if (!firstLayer.empty())
            plugIns.QueueDialogScript(std::move(firstLayer));
        ql::IPage* page = plugIns->MakePage(plugIns.PageKind(className), document);
        if (page)
            document->GetPages()->Add(page);
        return page;
    };
    ql::IPage* board = addPage("WYNBoardPage", ql::Extent{32, 32}, {});
    // Tips of 8 pixels in a 4 x 4 grid span 32 pixels, matching both the 32 x 32 page and the 32 x
    // 32 picture. The palette becomes the buffer page's layer 0.
    ql::IPage* buffer = addPage("WYNBufferPage", ql::Extent{32, 32}, TipScript("TipPaletteLayer", {8, 4, 4}));
    ql::ILayer* palette = buffer ? LayerAt(buffer->GetLayers(), 0) : nullptr;
    // The canvas's script is queued only now, after both pages' dialogs have taken theirs.
    ql::ILayer* canvas =
        board ? AddTipLayer(plugIns, "TipCanvasLayer", board, board->GetLayers(), TipGridSize{8, 4, 4}) : nullptr;
    TracedPicture picture(32, 32, 0x40);
    // On any failure the whole document is swept, so nothing stays registered for the fixture's
    // teardown count.
    if (!palette || !canvas || !ImportTips(plugIns, palette, picture)) {
        plugIns->SweepDocument(document);
        return nullptr;
    }
    // Each entry gives the canvas cell, the buffer tip and how the tip is turned. For example, {3,
    // 3} is the bottom-right tip laid at canvas cell (3, 0) with rotation 1. All four mirror and
    // flip pairs and all four rotations occur, and tip (0, 0) is laid twice.
    const struct {
        ql::Point at;
        ql::Point tip;
        TipOrientation orientation;
    } placed[] = {
        {{0, 0}, {0, 0}, {false, false, 0}}, {{1, 0}, {1, 0}, {true, false, 0}},
        {{2, 0}, {2, 1}, {false, true, 0}},  {{3, 0}, {3, 3}, {false, false, 1}},
        {{0, 1}, {1, 2}, {false, false, 2}}, {{1, 1}, {2, 2}, {true, true, 3}},
        {{2, 2}, {0, 0}, {true, false, 1}},
    };
    for (const auto& tip : placed)
        PlaceTip(canvas, tip.at, palette, tip.tip, tip.orientation);
    return document;
}

ql::ILayer* MakeTipLayer(PlugIns& plugIns, const char* className, ql::IPage* page, TipGridSize grid)
{
    // The script has to be queued before MakeLayer, since MakeLayer opens the dialog.
    plugIns.QueueDialogScript(TipScript(className, grid));
    ql::ILayer* layer = plugIns->MakeLayer(plugIns.LayerKind(className), page);
    // MakeLayer leaves the model with the extent of the page it was made
    // for; reading its settings once, as its view does whenever it draws,
    // brings the extent back to the grid typed in.
    if (layer) {
        ql::IModel* model = layer->GetModel();
        // If the model gives no property, the round trip is skipped and the model keeps the page's
        // extent.
        ql::Owned<ql::IModelProperty> settings(model->CreateProperty());
        if (settings) {
            model->GetProperty(settings.get());
            model->SetProperty(settings.get());
        }
    }
    return layer;
}

ql::ILayer* AddTipLayer(PlugIns& plugIns, const char* className, ql::IPage* page, ql::IList* layers,
                        TipGridSize grid)
{
    ql::ILayer* layer = MakeTipLayer(plugIns, className, page, grid);
    if (layer)
        layers->Add(layer);
    return layer;
}

bool IsOfKind(PlugIns& plugIns, ql::ILayer* layer, const char* className)
{
    // A null layer is never looked up. A layer whose creator is unknown is not of any kind, and
    // class names are compared by content.
    ql::ILayerManager* kind = layer ? plugIns->FindLayerCreator(layer) : nullptr;
    return kind && std::strcmp(kind->GetLayerClassName(), className) == 0;
}

// The size is computed in std::size_t from width * height * 4. Coordinates are cast to uint8_t, so
// they wrap above 255: x = 300 is stored as 44.
TracedPicture::TracedPicture(int width, int height, uint8_t tint)
    : width(width), height(height), tint(tint), pixels(static_cast<std::size_t>(width) * height * 4)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = tint;
            pixel[3] = 255;
        }
}

// The image points into pixels and is not a copy, so the TracedPicture must outlive it and keep
// its pixels unresized. For width 32 the stride is 128, and row y starts at byte y * 128.
ql::Image32 TracedPicture::AsImage()
{
    ql::Image32 image;
    image.pixels = pixels.data();
    image.size = static_cast<int32_t>(pixels.size());
    image.width = width;
    image.height = height;
    image.stride = width * 4;
    for (int y = 0; y < height; ++y)
        image.rows.push_back(pixels.data() + static_cast<std::size_t>(y) * width * 4);
    return image;
}

// The object is reached by its declared class once its creator has told
// what it is. The sanitizer's type check stays out: it would need the
// class's type information, which only the module has.
__attribute__((no_sanitize("vptr"))) tip::TipMatrixModel* TipModelOf(PlugIns& plugIns, ql::ILayer* layer)
{
    // Either tip kind is accepted before the model is cast without a runtime check.
    if (!IsOfKind(plugIns, layer, "TipPaletteLayer") && !IsOfKind(plugIns, layer, "TipCanvasLayer"))
        return nullptr;
    return static_cast<tip::TipMatrixModel*>(layer->GetModel());
}

__attribute__((no_sanitize("vptr"))) const tip::TipRecord& TipRecordOf(ql::ICell* tipCell)
{
    // The cell is cast without a check, so callers must pass a cell that a tip model made.
    return static_cast<tip::TipMatrixCell*>(tipCell)->record;
}

__attribute__((no_sanitize("vptr"))) bool ImportTips(PlugIns& plugIns, ql::ILayer* palette, TracedPicture& picture)
{
    // Only the buffer kind is accepted here, even though TipModelOf would also return a canvas's
    // model.
    tip::TipMatrixModel* model = IsOfKind(plugIns, palette, "TipPaletteLayer") ? TipModelOf(plugIns, palette) : nullptr;
    if (!model)
        return false;
    // The image borrows the picture's pixels and lives only until the end of ImportImage's call
    // scope.
    ql::Image32 image = picture.AsImage();
    model->ImportImage(&image);
    return true;
}

void PlaceTip(ql::ILayer* canvas, ql::Point at, ql::ILayer* palette, ql::Point tip, TipOrientation orientation)
{
    auto* from = static_cast<matrix::IMatrixModel*>(palette->GetModel());
    auto* to = static_cast<matrix::IMatrixModel*>(canvas->GetModel());
    matrix::CellCursor source(from);
    matrix::CellCursor target(to);
    // If either model cannot be walked with a cursor, nothing is placed and no error is reported.
    if (!source.IsValid() || !target.IsValid())
        return;
    target.Store(at.x, at.y, source.Load(tip.x, tip.y), 255, 255);
    // The orientation is set on the cell read back from the canvas, not on the buffer's cell
    // passed to Store. The second Store then puts the turned cell into the canvas.
    auto* laid = static_cast<matrix::IMatrixCell*>(target.Load(at.x, at.y));
    laid->SetMirror(orientation.mirror);
    laid->SetFlip(orientation.flip);
    laid->SetRotation(orientation.rotation);
    target.Store(at.x, at.y, laid, 255, 255);
}

route_map::WYNRouteMapModel* RouteMapOf(PlugIns& plugIns, ql::ILayer* layer)
{
    if (!IsOfKind(plugIns, layer, "WYNRouteMapLayer"))
        return nullptr;
    // After the kind check, dynamic_cast still gives null if the model is not of this class.
    return dynamic_cast<route_map::WYNRouteMapModel*>(layer->GetModel());
}

// Pixels are written row by row, four bytes each: x, y, tint, 255 - x. A 3 x 2 sketch with tint
// 0x11 gives 24 bytes. Pixel (2, 1) is 2, 1, 0x11, 253.
std::vector<uint8_t> SketchedPixels(const PictureSketch& picture)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), picture.tint,
                                         static_cast<uint8_t>(255 - x)});
    return pixels;
}

namespace {

bool Paint(ql::TImage32Buffer& buffer, const PictureSketch& picture)
{
    // The buffer is allocated to the sketch's size first; a failed allocation stops the fill.
    if (!buffer.Allocate(picture.width, picture.height))
        return false;
    const std::vector<uint8_t> pixels = SketchedPixels(picture);
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(buffer.Get()->rows[static_cast<std::size_t>(y)], pixels.data() + y * row, row);
    return true;
}

}  // namespace

bool FillRouteMap(route_map::WYNRouteMapModel* model, const RouteMapSketch& sketch)
{
    if (!model)
        return false;
    ql::Owned<ql::IModelProperty> property(model->CreateProperty());
    auto* settings = dynamic_cast<route_map::WYNRouteMapModelProperty*>(property.get());
    if (!settings)
        return false;
    // Reading the current settings first keeps every field the sketch does not set at the model's
    // values.
    model->GetProperty(settings);
    settings->data = route_map::GraphModelData{sketch.nodeSize.width, sketch.nodeSize.height};
    if (!Paint(settings->nodePicture, sketch.nodePicture) || !Paint(settings->linkPicture, sketch.linkPicture) ||
        !Paint(settings->connectionPicture, sketch.connectionPicture))
        return false;
    model->SetProperty(settings);

    // The model answers each station added with its identifier.
    std::vector<int32_t> identifiers;
    for (const StationSketch& station : sketch.stations) {
        // A fresh cell is made for each station, and it serves as the prototype AddNode takes.
        ql::Owned<ql::ICell> cell(model->CreateCell());
        auto* prototype = dynamic_cast<route_map::WYNRouteMapCell*>(cell.get());
        if (!prototype)
            return false;
        prototype->SetName(station.name.c_str());
        prototype->SetExtraText(station.extraText.c_str());
        prototype->SetStopEvent(station.stopEvent.c_str());
        prototype->SetPassEvent(station.passEvent.c_str());
        prototype->stopOver = station.stopOver;
        prototype->forcedStop = station.forcedStop;
        prototype->textList = station.textList;
        prototype->x = station.at.x;
        prototype->y = station.at.y;
        model->AddNode(prototype);
        // An identifier of 0 is taken as a refused station, and the fill stops there.
        if (prototype->id == 0)
            return false;
        identifiers.push_back(prototype->id);
    }
    // Maps a sketch index to the model's node through the identifier recorded for it. Any index
    // outside the stations makes the callers return false.
    const auto node = [&](int index) -> route_map::GraphCell* {
        return index >= 0 && static_cast<std::size_t>(index) < identifiers.size()
                   ? model->FindNode(identifiers[static_cast<std::size_t>(index)])
                   : nullptr;
    };
    for (const auto& [from, to] : sketch.links) {
        if (!node(from) || !node(to))
            return false;
        model->AddLink(node(from), node(to));
    }
    for (const AreaSketch& sketched : sketch.areas) {
        route_map::WYNRouteMapArea* area = model->AddArea();
        if (!area)
            return false;
        if (sketched.named) {
            area->SetName(sketched.name.c_str());
            // An unnamed area keeps the name and colour the model gave it. A named one gets the
            // sketch's colour with 0 as its fourth component.
            area->SetColor(route_map::Colour{sketched.colour[0], sketched.colour[1], sketched.colour[2], 0});
        }
        for (int station : sketched.stations) {
            if (!node(station))
                return false;
            model->AddNodeToArea(node(station), area);
        }
    }
    // Removals come last, so the links and areas added before them still refer to stations that
    // exist.
    for (int station : sketch.removed) {
        if (!node(station))
            return false;
        model->RemoveNode(node(station));
    }
    return true;
}

ql::IDocument* MakeRouteMapDocument(PlugIns& plugIns)
{
    // Four stations, the first two linked both ways; two areas sharing a
    // station and an empty one; pictures of a few pixels.
    const RouteMapSketch sketch{
        {12, 10},
        {
            {"\x89\x77", {20, 30}, "", "\x92\xe2\x8e\x7e", "", true, false, {}},
            {"B", {60, 30}, "extra", "", "pass", false, true, {"one", ""}},
            {"C", {60, 70}, "", "", "", true, true, {"\x82\xa0"}},
            {"D", {-5, 90}, "", "", "", false, false, {}},
        },
        {{0, 1}, {1, 0}, {1, 2}, {2, 3}},
        {{true, "north", {10, 20, 30}, {0, 1}}, {false, "", {}, {1, 2}}, {true, "empty", {0, 0, 255}, {}}},
        {},
        {3, 2, 0x11},
        {2, 2, 0x22},
        {2, 1, 0x33},
    };
    ql::IDocument* document = MakeBoardDocument(plugIns);
    // Layer 1 of the board page is the route map layer. RouteMapOf gives null for any other kind,
    // which makes the fill fail and the document be swept.
    ql::ILayer* layer = document ? LayerAt(PageAt(document, 0)->GetLayers(), 1) : nullptr;
    if (!layer || !FillRouteMap(RouteMapOf(plugIns, layer), sketch)) {
        if (document)
            plugIns->SweepDocument(document);
        return nullptr;
    }
    return document;
}

ql::ILayer* AddRGBImageLayer(PlugIns& plugIns, ql::IPage* page, ql::IList* layers, ql::Extent size)
{
    // The width goes into 1000 and the height into 1001, as in the page size script, and the
    // script is queued before AddLayer opens the dialog.
    plugIns.QueueDialogScript({platform::DialogAction::SetText(1000, std::to_string(size.width)),
                               platform::DialogAction::SetText(1001, std::to_string(size.height)),
                               platform::DialogAction::Press(platform::kIdOk)});
    return AddLayer(plugIns, "RGBImageLayer", page, layers);
}

__attribute__((no_sanitize("vptr"))) ql::Image32* RGBPictureOf(PlugIns& plugIns, ql::ILayer* layer)
{
    // A null layer fails IsOfKind, so a missing board or layer also ends in null here.
    if (!IsOfKind(plugIns, layer, "RGBImageLayer"))
        return nullptr;
    return static_cast<rgb_image::RGBImageModel*>(layer->GetModel())->GetImage();
}

void PaintTraced(ql::Image32& picture, uint8_t tint)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Each row is reached through its own pointer. The alpha wraps through uint8_t: x = 0
            // gives 255, and x = 23, the last column of a 24-wide picture, gives 25.
            uint8_t* pixel = picture.rows[static_cast<std::size_t>(y)] + 4 * x;
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = tint;
            pixel[3] = static_cast<uint8_t>(255 - 10 * x);
        }
}

ql::IDocument* MakeRGBImageDocument(PlugIns& plugIns)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    ql::IPage* board = document ? PageAt(document, 0) : nullptr;
    ql::ILayer* layer = board ? AddRGBImageLayer(plugIns, board, board->GetLayers(), ql::Extent{24, 16}) : nullptr;
    // A null picture covers a missing document, board, layer or model alike, so a single check
    // handles all of them.
    ql::Image32* picture = RGBPictureOf(plugIns, layer);
    if (!picture) {
        if (document)
            plugIns->SweepDocument(document);
        return nullptr;
    }
    PaintTraced(*picture, 0x5A);
    const ql::Point at{40, 30};
    layer->SetPosition(&at);
    layer->SetOpacity(200);
    return document;
}

ql::IPage* PageAt(ql::IDocument* document, int index)
{
    // Pages are found by zero-based position and cast without a check.
    return static_cast<ql::IPage*>(At(document->GetPages(), index));
}

ql::ILayer* LayerAt(ql::IList* layers, int index)
{
    return static_cast<ql::ILayer*>(At(layers, index));
}

namespace {

void CollectLayers(ql::IList* layers, std::vector<ql::ILayer*>* out)
{
    // The walk is pre-order: each layer comes before its children, so a group always precedes what
    // it holds.
    ql::ForEach(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        out->push_back(layer);
        if (layer->HasChildren())
            CollectLayers(layer->GetChildren(), out);
    });
}

}  // namespace

std::vector<ql::ILayer*> AllLayers(ql::IDocument* document)
{
    std::vector<ql::ILayer*> layers;
    ql::ForEach(document->GetPages(),
                [&](ql::IObject* page) { CollectLayers(static_cast<ql::IPage*>(page)->GetLayers(), &layers); });
    return layers;
}

ql::ILayer* Named(ql::IDocument* document, const std::string& name)
{
    // Returns the first match in AllLayers order, so a duplicate name deeper in the document or on
    // a later page is never found.
    for (ql::ILayer* layer : AllLayers(document))
        if (name == layer->GetName())
            return layer;
    return nullptr;
}

}  // namespace document_file_test
