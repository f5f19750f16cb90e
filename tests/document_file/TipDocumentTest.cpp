// Tip buffers and tip canvases in whole documents, through the real modules
// and the plug-in manager as a host uses them: references between the
// canvas and the buffers survive saving and loading in either document
// order, follow a buffer that is replaced, let go of one that is destroyed,
// and a damaged reference loads as a cell that draws nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ByteText.h"
#include "DocumentFixture.h"
#include "Documents.h"
#include "MatrixCell.h"
#include "MatrixModel.h"
#include "PixelBuffer.h"
#include "TipMatrixModel.h"

namespace document_file_test {
namespace {

constexpr const char* kPalette = "TipPaletteLayer";
constexpr const char* kCanvas = "TipCanvasLayer";
constexpr int kTip = 8;
constexpr TipGridSize kCanvasGrid{kTip, 6, 4};
constexpr TipGridSize kLargeGrid{kTip, 4, 4};
constexpr TipGridSize kSmallGrid{kTip, 2, 2};
constexpr uint8_t kBackground = 0x5A;

// ---- What a canvas cell holds ----

// One canvas cell: the layer whose model it names (by the layer's name, ""
// for an empty cell, "(none)" for a reference that names nothing, "?" for an
// object that is no layer's model), the tip's position there and the cell's
// orientation.
struct CellState {
    std::string palette;
    uint32_t column = 0;
    uint32_t row = 0;
    bool mirror = false;
    bool flip = false;
    int rotation = 0;

    bool operator==(const CellState& other) const
    {
        return palette == other.palette && column == other.column && row == other.row && mirror == other.mirror &&
               flip == other.flip && rotation == other.rotation;
    }
};

void PrintTo(const CellState& cell, std::ostream* out)
{
    if (cell.palette.empty()) {
        *out << "empty";
        return;
    }
    *out << cell.palette << " (" << cell.column << ", " << cell.row << ")" << (cell.mirror ? " mirrored" : "")
         << (cell.flip ? " flipped" : "") << " turned " << cell.rotation;
}

using CanvasState = std::map<std::pair<int, int>, CellState>;

std::string NameOfModel(ql::IDocument* document, const void* model)
{
    if (!model)
        return "(none)";
    for (ql::ILayer* layer : AllLayers(document))
        if (layer->GetModel() == model)
            return layer->GetName();
    return "?";
}

// The canvas's non-empty cells. The cell class lives in the module; a
// canvas model's cells are tip cells, whose record is read in place.
CanvasState CellsOf(PlugIns& plugIns, ql::IDocument* document, ql::ILayer* canvas)
{
    CanvasState cells;
    if (!IsOfKind(plugIns, canvas, kCanvas)) {
        ADD_FAILURE() << "not a tip canvas";
        return cells;
    }
    auto* model = static_cast<matrix::IMatrixModel*>(canvas->GetModel());
    const ql::Point size = matrix::GridSizeOf(model);
    matrix::CellCursor cursor(model);
    for (int row = 0; row < size.y; ++row)
        for (int column = 0; column < size.x; ++column) {
            auto* cell = static_cast<matrix::IMatrixCell*>(cursor.Load(column, row));
            const tip::TipRecord& record = TipRecordOf(cell);
            if (record.kind == tip::kEmptyTip)
                continue;
            EXPECT_EQ(record.kind, tip::kReferenceTip) << "at " << column << ", " << row;
            cells[{column, row}] = CellState{NameOfModel(document, record.owner), record.column, record.row,
                                             cell->IsMirrored(), cell->IsFlipped(), cell->GetRotation()};
        }
    return cells;
}

ql::Point GridOf(ql::ILayer* layer)
{
    return matrix::GridSizeOf(static_cast<matrix::IMatrixModel*>(layer->GetModel()));
}

// ---- What a canvas draws ----

// The layer drawn whole at scale 1 onto a surface of its size filled with
// the background, as the host draws it: the view widens the destination by
// one pixel so that the scale is exact. Rows without their padding.
std::vector<uint8_t> Drawn(ql::ILayer* layer)
{
    ql::Extent size{0, 0};
    layer->GetView()->GetDrawExtent(layer->GetModel(), &size);
    ql::TDrawSurfaceBuffer surface;
    if (!surface.Allocate(size.width, size.height)) {
        ADD_FAILURE() << "no surface of " << size.width << " x " << size.height;
        return {};
    }
    std::memset(surface.Get()->pixels, kBackground, static_cast<std::size_t>(surface.Get()->size));
    ql::Rect destination{0, 0, size.width, size.height};
    layer->GetView()->AdjustDrawRect(&destination);
    const ql::Rect source{0, 0, size.width, size.height};
    layer->GetView()->Draw(surface.Get(), &destination, layer->GetModel(), &source, 255);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < size.height; ++y)
        pixels.insert(pixels.end(), surface.Get()->rows[y], surface.Get()->rows[y] + size.width * 3);
    return pixels;
}

// What a canvas of the given grid must show for the cells: each tip's
// pixels as its buffer's traced picture holds them, mirrored and flipped on
// the surface, then turned (one turn lays the tip's right column, top to
// bottom, along the cell's top row); the background elsewhere, and where a
// cell names no buffer with pictures (tints gives those that have them).
std::vector<uint8_t> Expected(ql::Point grid, const CanvasState& cells, const std::map<std::string, uint8_t>& tints)
{
    const int width = grid.x * kTip;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * grid.y * kTip * 3, kBackground);
    constexpr int last = kTip - 1;
    for (const auto& [at, cell] : cells) {
        const auto tint = tints.find(cell.palette);
        if (tint == tints.end())
            continue;
        for (int y = 0; y < kTip; ++y)
            for (int x = 0; x < kTip; ++x) {
                const int u = cell.mirror ? last - x : x;
                const int v = cell.flip ? last - y : y;
                const int turned[4][2] = {{u, v}, {last - v, u}, {last - u, last - v}, {v, last - u}};
                const int pictureX = static_cast<int>(cell.column) * kTip + turned[cell.rotation][0];
                const int pictureY = static_cast<int>(cell.row) * kTip + turned[cell.rotation][1];
                uint8_t* pixel =
                    &pixels[(static_cast<std::size_t>(at.second * kTip + y) * width + at.first * kTip + x) * 3];
                pixel[0] = static_cast<uint8_t>(pictureX);
                pixel[1] = static_cast<uint8_t>(pictureY);
                pixel[2] = tint->second;
            }
    }
    return pixels;
}

// Equal pictures, or where they first differ and in how many pixels.
::testing::AssertionResult SamePixels(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                                      int width)
{
    if (drawn.size() != expected.size())
        return ::testing::AssertionFailure() << drawn.size() << " bytes drawn, " << expected.size() << " expected";
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 3)
        if (std::memcmp(&drawn[i], &expected[i], 3) != 0 && differing++ == 0)
            first = i;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    const auto pixel = [](const std::vector<uint8_t>& bytes, std::size_t at) {
        return std::to_string(bytes[at]) + "," + std::to_string(bytes[at + 1]) + "," + std::to_string(bytes[at + 2]);
    };
    const int x = static_cast<int>(first / 3) % width;
    const int y = static_cast<int>(first / 3) / width;
    return ::testing::AssertionFailure() << differing << " pixels differ; the first at (" << x << ", " << y
                                         << ") in cell (" << x / kTip << ", " << y / kTip << "): drawn "
                                         << pixel(drawn, first) << ", expected " << pixel(expected, first)
                                         << " (blue, green, red)";
}

// ---- The documents ----

struct Placement {
    ql::Point at;
    const char* palette;
    ql::Point tip;
    TipOrientation orientation;
};

// Tips of both buffers in every orientation the tools give, one tip twice.
const Placement kPlacements[] = {
    {{0, 0}, "palette A", {0, 0}, {false, false, 0}}, {{1, 0}, "palette A", {1, 0}, {true, false, 0}},
    {{2, 0}, "palette A", {2, 1}, {false, true, 0}},  {{3, 0}, "palette A", {3, 3}, {false, false, 1}},
    {{4, 0}, "palette B", {0, 0}, {false, false, 2}}, {{5, 0}, "palette B", {1, 1}, {true, false, 3}},
    {{0, 1}, "palette A", {1, 2}, {true, true, 1}},   {{1, 1}, "palette B", {1, 0}, {false, true, 3}},
    {{2, 1}, "palette A", {0, 0}, {true, false, 2}},  {{5, 3}, "palette A", {3, 2}, {false, false, 3}},
};

// The canvas cell (3, 0): buffer A's tip (3, 3), turned once.
constexpr ql::Point kTurnedCell{3, 0};

CanvasState Placed()
{
    CanvasState cells;
    for (const Placement& placed : kPlacements)
        cells[{placed.at.x, placed.at.y}] =
            CellState{placed.palette, static_cast<uint32_t>(placed.tip.x), static_cast<uint32_t>(placed.tip.y),
                      placed.orientation.mirror, placed.orientation.flip, placed.orientation.rotation};
    return cells;
}

// Where the canvas and the two buffers go in the board-game document. The
// buffers are made in the order A, B; the canvas before or after them.
struct Layout {
    const char* name;
    int canvasPage;
    bool canvasInGroup;  // inside the page's first layer, the board's background group
    int palettePage;
    bool canvasFirst;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

constexpr Layout kBoardCanvasBufferPalettes{"canvas_on_the_board_buffers_on_the_buffer_page", 0, false, 1, true};

const Layout kLayouts[] = {
    kBoardCanvasBufferPalettes,
    {"canvas_in_a_group_on_the_board_buffers_on_the_buffer_page", 0, true, 1, true},
    {"canvas_on_the_buffer_page_buffers_on_the_board", 1, false, 0, false},
    {"canvas_before_its_buffers_on_one_page", 0, false, 0, true},
    {"canvas_after_its_buffers_on_one_page", 1, false, 1, false},
};

// The buffers' traced pictures tell their tips apart by their red channel.
const std::map<std::string, uint8_t> kPictures = {{"palette A", 0x40}, {"palette B", 0x80}};

ql::ILayer* AddPalette(PlugIns& plugIns, ql::IPage* page, const char* name, TipGridSize grid, uint8_t tint)
{
    ql::ILayer* palette = AddTipLayer(plugIns, kPalette, page, page->GetLayers(), grid);
    if (!palette)
        return nullptr;
    palette->SetName(name);
    TracedPicture picture(grid.columns * grid.tipSide, grid.rows * grid.tipSide, tint);
    return ImportTips(plugIns, palette, picture) ? palette : nullptr;
}

ql::ILayer* AddCanvas(PlugIns& plugIns, ql::IDocument* document, const Layout& layout)
{
    ql::IPage* page = PageAt(document, layout.canvasPage);
    ql::IList* layers = layout.canvasInGroup ? LayerAt(page->GetLayers(), 0)->GetChildren() : page->GetLayers();
    ql::ILayer* canvas = AddTipLayer(plugIns, kCanvas, page, layers, kCanvasGrid);
    if (canvas)
        canvas->SetName("canvas");
    return canvas;
}

// The board-game document with the canvas and the buffers A (4 x 4 tips)
// and B (2 x 2) placed as the layout says, the canvas's cells laid as
// kPlacements lists them. Null when anything could not be made.
ql::IDocument* MakeTipScene(PlugIns& plugIns, const Layout& layout)
{
    ql::IDocument* document = MakeBoardDocument(plugIns);
    if (!document)
        return nullptr;
    ql::IPage* palettePage = PageAt(document, layout.palettePage);
    ql::ILayer* canvas = layout.canvasFirst ? AddCanvas(plugIns, document, layout) : nullptr;
    const bool palettes = AddPalette(plugIns, palettePage, "palette A", kLargeGrid, kPictures.at("palette A")) &&
                          AddPalette(plugIns, palettePage, "palette B", kSmallGrid, kPictures.at("palette B"));
    if (!layout.canvasFirst)
        canvas = AddCanvas(plugIns, document, layout);
    if (!canvas || !palettes || GridOf(canvas).x != kCanvasGrid.columns) {
        plugIns->SweepDocument(document);
        return nullptr;
    }
    for (const Placement& placed : kPlacements)
        PlaceTip(canvas, placed.at, Named(document, placed.palette), placed.tip, placed.orientation);
    return document;
}

class TipDocument : public DocumentFixture {
protected:
    // The canvas's cells are those expected and draw what they name.
    void ExpectCanvas(ql::IDocument* document, const CanvasState& cells, const std::map<std::string, uint8_t>& tints)
    {
        ql::ILayer* canvas = Named(document, "canvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(CellsOf(plugIns, document, canvas), cells);
        const ql::Point grid = GridOf(canvas);
        EXPECT_TRUE(SamePixels(Drawn(canvas), Expected(grid, cells, tints), grid.x * kTip));
    }

};

// ---- Saving and loading ----

class TipLayout : public TipDocument, public ::testing::WithParamInterface<Layout> {};

// A reference is an object position: one to a buffer later in the stream
// resolves only in the loader's second pass.
TEST_P(TipLayout, ReferencesSurviveSaveAndLoadWithTheirOrientation)
{
    ql::IDocument* document = MakeTipScene(plugIns, GetParam());
    ASSERT_NE(document, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectCanvas(document, Placed(), kPictures));

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    ExpectCanvas(loaded, Placed(), kPictures);
    plugIns->SweepDocument(loaded);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TipLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The fuzz corpus's tip document is made through the pages' and the
// layers' dialogs in turn: each must have taken its own answers.
TEST_F(TipDocument, CorpusDocumentHoldsABufferOfPicturesAndACanvasReferringToIt)
{
    ql::IDocument* document = MakeTipLayersDocument(plugIns);
    ASSERT_NE(document, nullptr);
    for (int page = 0; page < 2; ++page) {
        ql::Extent size{0, 0};
        PageAt(document, page)->GetSize(&size);
        EXPECT_EQ(size.width, 32);
        EXPECT_EQ(size.height, 32);
    }
    ql::ILayer* palette = LayerAt(PageAt(document, 1)->GetLayers(), 0);
    ql::ILayer* canvas = LayerAt(PageAt(document, 0)->GetLayers(), 3);
    ASSERT_TRUE(IsOfKind(plugIns, palette, kPalette));
    ASSERT_TRUE(IsOfKind(plugIns, canvas, kCanvas));
    EXPECT_EQ(GridOf(palette).x, 4);
    EXPECT_EQ(GridOf(palette).y, 4);
    canvas->SetName("canvas");
    const CanvasState cells = CellsOf(plugIns, document, canvas);
    EXPECT_EQ(cells.size(), 7u);
    for (const auto& [at, cell] : cells)
        EXPECT_EQ(cell.palette, palette->GetName());
    const std::map<std::string, uint8_t> pictures = {{palette->GetName(), 0x40}};
    ASSERT_NO_FATAL_FAILURE(ExpectCanvas(document, cells, pictures));

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    ExpectCanvas(loaded, cells, pictures);
    plugIns->SweepDocument(loaded);
}

// ---- A buffer destroyed ----

class DestroyedPalette : public TipDocument, public ::testing::WithParamInterface<const char*> {};

// As the host removes a layer: every model hears of it while the layer
// still exists, then the layer leaves its page and is ended.
TEST_P(DestroyedPalette, EmptiesExactlyTheCellsThatReferredToIt)
{
    const std::string gone = GetParam();
    ql::IDocument* document = MakeTipScene(plugIns, kBoardCanvasBufferPalettes);
    ASSERT_NE(document, nullptr);
    ql::ILayer* palette = Named(document, gone);
    plugIns->NotifyLayerDestroyed(palette, document);
    PageAt(document, kBoardCanvasBufferPalettes.palettePage)->GetLayers()->Remove(palette);
    plugIns->SweepLayer(palette);

    CanvasState kept = Placed();
    for (auto cell = kept.begin(); cell != kept.end();)
        cell = cell->second.palette == gone ? kept.erase(cell) : std::next(cell);
    std::map<std::string, uint8_t> pictures = kPictures;
    pictures.erase(gone);
    ASSERT_NO_FATAL_FAILURE(ExpectCanvas(document, kept, pictures));

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    ExpectCanvas(loaded, kept, pictures);
    plugIns->SweepDocument(loaded);
}

INSTANTIATE_TEST_SUITE_P(Palettes, DestroyedPalette, ::testing::Values("palette A", "palette B"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name[name.find(' ')] = '_';
                             return name;
                         });

// ---- A buffer replaced ----

struct Replacement {
    const char* name;
    bool copied;  // the old buffer's content copied into the new one
    TipGridSize grid;
};

void PrintTo(const Replacement& replacement, std::ostream* out) { *out << replacement.name; }

class ReplacedPalette : public TipDocument, public ::testing::WithParamInterface<Replacement> {};

// As the host replaces a layer: the new one takes the old one's place in
// its list, every model hears of the exchange, and the old layer is ended.
// The references keep their positions even where the new buffer has no
// picture or no such position.
TEST_P(ReplacedPalette, RepointsTheCellsAtTheSamePositionsAndOrientation)
{
    const Replacement& replacement = GetParam();
    ql::IDocument* document = MakeTipScene(plugIns, kBoardCanvasBufferPalettes);
    ASSERT_NE(document, nullptr);
    ql::IPage* page = PageAt(document, kBoardCanvasBufferPalettes.palettePage);
    ql::ILayer* old = Named(document, "palette A");
    ql::ILayer* fresh = MakeTipLayer(plugIns, kPalette, page, replacement.grid);
    ASSERT_NE(fresh, nullptr);
    fresh->SetName("palette A2");
    if (replacement.copied)
        fresh->CopyContentFrom(old);
    ql::Owned<ql::IIterator> at(page->GetLayers()->CreateIterator());
    ASSERT_TRUE(page->GetLayers()->Find(at.get(), old));
    page->GetLayers()->Set(at.get(), fresh);
    plugIns->NotifyLayerReplaced(fresh, old, document);
    plugIns->SweepLayer(old);

    CanvasState repointed = Placed();
    for (auto& [at, cell] : repointed)
        if (cell.palette == "palette A")
            cell.palette = "palette A2";
    std::map<std::string, uint8_t> pictures = {{"palette B", kPictures.at("palette B")}};
    if (replacement.copied)
        pictures["palette A2"] = kPictures.at("palette A");
    ASSERT_NO_FATAL_FAILURE(ExpectCanvas(document, repointed, pictures));

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    ExpectCanvas(loaded, repointed, pictures);
    plugIns->SweepDocument(loaded);
}

const Replacement kReplacements[] = {
    {"content_copied", true, kSmallGrid},
    {"empty_of_the_same_grid", false, kLargeGrid},
    {"empty_and_smaller", false, kSmallGrid},
};

INSTANTIATE_TEST_SUITE_P(Replacements, ReplacedPalette, ::testing::ValuesIn(kReplacements),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A damaged reference ----

// The object table both sides of a stream build: the document; each page,
// then each layer of its tree depth first as layer, model, mask, view,
// children; the palettes.
void AddToTable(ql::IList* layers, std::vector<ql::IObject*>* table)
{
    ql::ForEach(layers, [&](ql::IObject* object) {
        auto* layer = static_cast<ql::ILayer*>(object);
        table->insert(table->end(), {layer, layer->GetModel(), layer->GetMask(), layer->GetView()});
        if (layer->HasChildren())
            AddToTable(layer->GetChildren(), table);
    });
}

std::vector<ql::IObject*> ObjectTable(ql::IDocument* document)
{
    std::vector<ql::IObject*> table{document};
    ql::ForEach(document->GetPages(), [&](ql::IObject* object) {
        table.push_back(object);
        AddToTable(static_cast<ql::IPage*>(object)->GetLayers(), &table);
    });
    ql::ForEach(document->GetPalettes(), [&](ql::IObject* palette) { table.push_back(palette); });
    return table;
}

int32_t PositionIn(const std::vector<ql::IObject*>& table, ql::IObject* object)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == object)
            return static_cast<int32_t>(i);
    ADD_FAILURE() << "not in the object table";
    return -1;
}

int32_t Int32At(const Bytes& bytes, std::size_t offset)
{
    const Bytes four = Slice(bytes, offset, 4);
    int32_t value = 0;
    if (four.size() == 4)
        std::memcpy(&value, four.data(), 4);
    return value;
}

// Where the canvas cell's entry starts in a saved stream. The canvas's
// block is the layer block whose header names the canvas class (84 header
// bytes: five 32-bit fields, then the name); its payload is the layer
// record (three texts of a 32-bit length and their bytes, a flag byte, the
// position's 8 bytes, the 32-bit opacity, the visibility byte), then the
// model record: the 16-byte grid block (columns, rows, tip width, tip
// height) and 21 bytes per cell, row by row (kind, owner's object position,
// column and row, 5 orientation bytes).
std::size_t CanvasEntry(const Bytes& stream, ql::Point cell)
{
    constexpr std::size_t kLayerHeader = 84;
    constexpr std::size_t kCanvasEntry = 21;
    for (std::size_t block : BlockOffsets(stream)) {
        if (Int32At(stream, block + 4) != static_cast<int32_t>(kLayerHeader) ||
            Slice(stream, block + 8 + 20, std::strlen(kCanvas) + 1) != Terminated(kCanvas))
            continue;
        std::size_t at = block + 8 + kLayerHeader;
        for (int text = 0; text < 3; ++text)
            at += 4 + static_cast<std::size_t>(Int32At(stream, at));
        at += 1 + 8 + 4 + 1;
        EXPECT_EQ(Slice(stream, at, 16), Int32s({kCanvasGrid.columns, kCanvasGrid.rows, kTip, kTip}));
        return at + 16 + static_cast<std::size_t>(cell.y * kCanvasGrid.columns + cell.x) * kCanvasEntry;
    }
    ADD_FAILURE() << "no canvas block";
    return stream.size();
}

struct Scene {
    ql::IDocument* document;
    std::vector<ql::IObject*> table;
};

struct DamagedOwner {
    const char* name;
    int32_t (*owner)(const Scene& scene);
    bool ownCell;  // the entry also names its own column and row
};

void PrintTo(const DamagedOwner& damage, std::ostream* out) { *out << damage.name; }

ql::IObject* ModelOf(const Scene& scene, const char* name) { return Named(scene.document, name)->GetModel(); }

const DamagedOwner kDamagedOwners[] = {
    {"the_document", [](const Scene&) { return 0; }, false},
    {"the_board_page", [](const Scene& s) { return PositionIn(s.table, PageAt(s.document, 0)); }, false},
    {"the_buffer_layer_not_its_model",
     [](const Scene& s) { return PositionIn(s.table, Named(s.document, "palette A")); }, false},
    {"the_buffer_view", [](const Scene& s) { return PositionIn(s.table, Named(s.document, "palette A")->GetView()); },
     false},
    {"the_canvas_mask", [](const Scene& s) { return PositionIn(s.table, Named(s.document, "canvas")->GetMask()); },
     false},
    {"a_route_map_model",
     [](const Scene& s) { return PositionIn(s.table, LayerAt(PageAt(s.document, 0)->GetLayers(), 1)->GetModel()); },
     false},
    {"a_position_past_the_table", [](const Scene& s) { return static_cast<int32_t>(s.table.size()) + 5; }, false},
    {"a_negative_position", [](const Scene&) { return -1; }, false},
    // A tip model, but the reference names itself: following it never ends
    // at a picture.
    {"the_canvas_itself_at_the_same_cell", [](const Scene& s) { return PositionIn(s.table, ModelOf(s, "canvas")); },
     true},
};

class DamagedReference : public TipDocument, public ::testing::WithParamInterface<DamagedOwner> {};

TEST_P(DamagedReference, LoadsAndDrawsNothingForThatCell)
{
    const DamagedOwner& damage = GetParam();
    ql::IDocument* document = MakeTipScene(plugIns, kBoardCanvasBufferPalettes);
    ASSERT_NE(document, nullptr);
    Bytes stream = Save(plugIns.get(), document);
    const Scene scene{document, ObjectTable(document)};
    const std::size_t entry = CanvasEntry(stream, kTurnedCell);
    // The walk found the entry the canvas wrote for that cell.
    EXPECT_EQ(Slice(stream, entry, 4 + 4 + 8 + 5),
              Int32s({tip::kReferenceTip, PositionIn(scene.table, ModelOf(scene, "palette A")), 3, 3}) +
                  Raw({1 << 2, 0, 0, 0, 0}));
    PutInt32(stream, entry + 4, damage.owner(scene));
    if (damage.ownCell) {
        PutInt32(stream, entry + 8, kTurnedCell.x);
        PutInt32(stream, entry + 12, kTurnedCell.y);
    }
    plugIns->SweepDocument(document);

    ql::IDocument* loaded = Load(plugIns.get(), stream);
    ASSERT_NE(loaded, nullptr);
    CanvasState cells = Placed();
    CellState& damaged = cells[{kTurnedCell.x, kTurnedCell.y}];
    damaged.palette = damage.ownCell ? "canvas" : "(none)";
    if (damage.ownCell) {
        damaged.column = static_cast<uint32_t>(kTurnedCell.x);
        damaged.row = static_cast<uint32_t>(kTurnedCell.y);
    }
    ExpectCanvas(loaded, cells, kPictures);

    ql::IDocument* again = Reload(loaded);
    ASSERT_NE(again, nullptr);
    ExpectCanvas(again, cells, kPictures);
    plugIns->SweepDocument(again);
}

INSTANTIATE_TEST_SUITE_P(Owners, DamagedReference, ::testing::ValuesIn(kDamagedOwners),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace document_file_test
