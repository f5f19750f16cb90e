#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "qlpim/PlugIns.h"

namespace tip {
class TipMatrixModel;
struct TipRecord;
}  // namespace tip

namespace route_map {
class WYNRouteMapModel;
}  // namespace route_map

namespace ql {
struct Image32;
}  // namespace ql

namespace document_file_test {

using Bytes = std::vector<uint8_t>;

// Messages the plug-in manager reported through its error callback, in order.
std::vector<std::string>& Errors();

// A plug-in manager over a plug-in directory whose dialogs are all confirmed
// with the values they start with; it records its errors in Errors().
class PlugIns {
public:
    explicit PlugIns(const std::string& directory);

    qlpim::IPlugInManager* operator->() const { return manager.get(); }
    qlpim::IPlugInManager* get() const { return manager.get(); }
    ql::IDocumentManager* DocumentKind(const char* className) const;
    ql::IPageManager* PageKind(const char* className) const;
    ql::ILayerManager* LayerKind(const char* className) const;

    // The user's actions in the next dialog that runs, before it is confirmed.
    void QueueDialogScript(platform::DialogScript script) { dialogs.QueueScript(std::move(script)); }

private:
    platform::HeadlessDialogService dialogs;
    qlpim::PlugIns manager;
};

// The stream SaveDocument writes, as the host stores it; no bytes when the
// save failed.
Bytes Save(qlpim::IPlugInManager* manager, ql::IDocument* document);
// LoadDocument of the first size bytes, as the host hands them over.
ql::IDocument* Load(qlpim::IPlugInManager* manager, const uint8_t* data, std::size_t size);
ql::IDocument* Load(qlpim::IPlugInManager* manager, const Bytes& bytes);

// Documents, pages, layers and palettes recorded by all managers together.
int RegisteredProducts(qlpim::IPlugInManager* manager);

// The tree as text: every page and layer with its creator's class and its
// name, every layer with its model's extent, children in brackets; palettes
// by class.
std::string Describe(qlpim::IPlugInManager* manager, ql::IDocument* document);

// A layer of the given kind made for a page, appended to a layer list.
ql::ILayer* AddLayer(PlugIns& plugIns, const char* className, ql::IPage* page, ql::IList* layers);

// The board-game document as MakeDocument gives it.
ql::IDocument* MakeBoardDocument(PlugIns& plugIns);
// The board-game document with groups three deep inside its background group.
ql::IDocument* MakeNestedGroupsDocument(PlugIns& plugIns);
// The nested-groups document with a group at each end of the 32-bit range and
// a buffer page of the largest size.
ql::IDocument* MakeExtremesDocument(PlugIns& plugIns);
// A registered board-game document with no pages and no palettes.
ql::IDocument* MakeEmptyDocument(PlugIns& plugIns);

// A document made of two small pages: a 32 x 32 buffer page whose tip
// buffer holds 4 x 4 tips of 8 x 8 pixels cut from a picture, and a board
// page with a tip canvas whose cells refer to them, some turned or mirrored.
ql::IDocument* MakeTipLayersDocument(PlugIns& plugIns);

// ---- Tip layers ----

// A tip grid as a tip layer's dialog is answered: the side of a square tip
// in pixels, columns and rows.
struct TipGridSize {
    int tipSide;
    int columns;
    int rows;
};

// A tip buffer ("TipPaletteLayer") or tip canvas ("TipCanvasLayer") made
// for a page through its dialog, the grid typed in with the size box
// unchecked; MakeTipLayer puts it into no list, AddTipLayer appends it to
// one.
ql::ILayer* MakeTipLayer(PlugIns& plugIns, const char* className, ql::IPage* page, TipGridSize grid);
ql::ILayer* AddTipLayer(PlugIns& plugIns, const char* className, ql::IPage* page, ql::IList* layers,
                        TipGridSize grid);

// Whether the layer was made by the manager of the given class.
bool IsOfKind(PlugIns& plugIns, ql::ILayer* layer, const char* className);

// The tip classes live in the modules; here they are declared only. A tip
// layer's model, null unless the layer's creator is a tip kind; the record
// of a cell that a tip model made.
tip::TipMatrixModel* TipModelOf(PlugIns& plugIns, ql::ILayer* layer);
const tip::TipRecord& TipRecordOf(ql::ICell* tipCell);

// A width x height 32-bit picture, opaque, whose pixel (x, y) is blue x,
// green y, red tint: every pixel of it tells where it came from.
struct TracedPicture {
    int width;
    int height;
    uint8_t tint;
    std::vector<uint8_t> pixels;  // blue, green, red, alpha; rows of width * 4 bytes

    TracedPicture(int width, int height, uint8_t tint);
    ql::Image32 AsImage();
};

// Cuts the picture into the tips of a tip buffer, as the host's picture
// import does. False, and nothing done, when the layer is no tip buffer.
bool ImportTips(PlugIns& plugIns, ql::ILayer* palette, TracedPicture& picture);

// How a tip is laid on a canvas cell.
struct TipOrientation {
    bool mirror;
    bool flip;
    int rotation;
};

// Lays the buffer's tip at (tip) on the canvas cell (at) as a host's tool
// does: the buffer's cell is stored into the canvas, then the canvas's cell
// is taken back, turned and stored again.
void PlaceTip(ql::ILayer* canvas, ql::Point at, ql::ILayer* palette, ql::Point tip, TipOrientation orientation);

// ---- Route maps ----

// A station as a sketch gives it; its texts are Shift-JIS bytes.
struct StationSketch {
    std::string name;
    ql::Point at;
    std::string extraText;
    std::string stopEvent;
    std::string passEvent;
    bool stopOver;
    bool forcedStop;
    std::vector<std::string> textList;
};

// An area: the name and colour (blue, green, red) it is given, or those the
// model gives a new area when named is false; its stations by their index
// in the sketch, in the order they are added.
struct AreaSketch {
    bool named;
    std::string name;
    uint8_t colour[3];
    std::vector<int> stations;
};

// A picture whose pixel (x, y) is blue x, green y, red tint, alpha 255 - x.
struct PictureSketch {
    int width;
    int height;
    uint8_t tint;
};

// What a route map is filled with, in this order: the stations, the links
// (from and to by station index), the areas, then the stations removed
// (by index), which take their links and area places with them. The node
// size and the pictures are set through the model property.
struct RouteMapSketch {
    ql::Extent nodeSize;
    std::vector<StationSketch> stations;
    std::vector<std::pair<int, int>> links;
    std::vector<AreaSketch> areas;
    std::vector<int> removed;
    PictureSketch nodePicture;
    PictureSketch linkPicture;
    PictureSketch connectionPicture;
};

// The route map classes live in the route map module; here their
// declarations are compiled. A route map layer's model, null unless the
// layer's creator is the route map kind.
route_map::WYNRouteMapModel* RouteMapOf(PlugIns& plugIns, ql::ILayer* layer);

// Fills a new route map as the sketch says, through the model's own
// operations. False when the model refused any of it.
bool FillRouteMap(route_map::WYNRouteMapModel* model, const RouteMapSketch& sketch);

// The pixels a picture sketch stands for, rows top first, 4 bytes a pixel.
std::vector<uint8_t> SketchedPixels(const PictureSketch& picture);

// The board-game document whose board route map holds a few stations,
// links both ways, areas and small pictures.
ql::IDocument* MakeRouteMapDocument(PlugIns& plugIns);

// ---- RGB images ----

// An RGB image layer made for a page, its size typed into its size dialog,
// appended to a layer list.
ql::ILayer* AddRGBImageLayer(PlugIns& plugIns, ql::IPage* page, ql::IList* layers, ql::Extent size);

// The picture an RGB image layer's model holds, null unless the layer's
// creator is the RGB image kind. The model's class lives in its module;
// here it is declared only.
ql::Image32* RGBPictureOf(PlugIns& plugIns, ql::ILayer* layer);

// Gives every pixel of the picture a value that tells where it is: blue x,
// green y, red tint and an alpha that falls along the row.
void PaintTraced(ql::Image32& picture, uint8_t tint);

// The board-game document with an RGB image layer of 24 x 16 pixels on its
// board page, painted with PaintTraced, placed at (40, 30) with opacity 200.
ql::IDocument* MakeRGBImageDocument(PlugIns& plugIns);

ql::IPage* PageAt(ql::IDocument* document, int index);

// Every layer of the document, page by page, depth first, children after
// their group; and the first of them with the name, or null.
std::vector<ql::ILayer*> AllLayers(ql::IDocument* document);
ql::ILayer* Named(ql::IDocument* document, const std::string& name);
ql::ILayer* LayerAt(ql::IList* layers, int index);

}  // namespace document_file_test
