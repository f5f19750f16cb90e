// The route map layer kind as the host loads it: the manager's answers,
// the map settings dialog with its pictures, hints, and deleting and
// cropping the selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "RouteMapDialogs.h"
#include "RouteMapLayerSupport.h"
#include "support/ScratchDirectory.h"

namespace route_map_test {
namespace {

using platform::DialogAction;

TEST(RouteMapManager, AnswersAsTheRouteMapKind)
{
    LoadedRouteMap map;
    ql::ILayerManager& kind = *map.kind;
    EXPECT_STREQ(kind.GetProductClassName(), "WYNRouteMapLayer");
    EXPECT_STREQ(kind.GetLayerClassName(), "WYNRouteMapLayer");
    // "WYNルートマップ"
    const std::string display = kind.GetDisplayName();
    // The display name is compared as raw bytes against the expected encoded string, so the check
    // does not depend on how this source file's text is encoded.
    EXPECT_EQ(Bytes(display.begin(), display.end()), Hex("57 59 4E 83 8B 81 5B 83 67 83 7D 83 62 83 76"));
    EXPECT_EQ(kind.GetVersion(), 16);
    // Editing is allowed, the two host queries are refused, and both property queries succeed even
    // with every argument null.
    EXPECT_TRUE(kind.IsEditable(map.layer));
    EXPECT_FALSE(kind.HostQuery2(map.layer));
    EXPECT_FALSE(kind.HostQuery3(map.layer));
    EXPECT_TRUE(kind.QueryViewProperty(nullptr, nullptr, nullptr));
    EXPECT_TRUE(kind.QueryMaskProperty(nullptr, nullptr, nullptr));
    EXPECT_STREQ(kind.GetDefaultToolClassName(), "GraphNodeSelector");
    EXPECT_TRUE(map.layer->FollowsPageSize());
    EXPECT_FALSE(map.layer->HasChildren());
    // A fresh layer from NewInstance follows the page size like the loaded one, but it starts with
    // no model attached.
    ql::Owned<ql::ILayer> another(map.layer->NewInstance());
    ASSERT_NE(another, nullptr);
    EXPECT_TRUE(another->FollowsPageSize());
    EXPECT_EQ(another->GetModel(), nullptr);
    // None of these questions opens a dialog, so the service has recorded nothing.
    EXPECT_TRUE(map.service.Records().empty());
}

// The icon drawn at its own size leaves the surface's pixels where the icon
// has its transparent colour and changes some others.
TEST(RouteMapManager, DrawIconDrawsTheKindsIcon)
{
    LoadedRouteMap map;
    ql::TDrawSurfaceBuffer surface;
    ASSERT_TRUE(surface.Allocate(16, 16));
    ql::DrawSurface& pixels = *surface.Get();
    // Every byte starts at 0x5A, so any byte the icon writes with another value counts as changed.
    // A byte the icon happens to write as 0x5A goes uncounted, which can only lower the count.
    for (int32_t i = 0; i < pixels.size; ++i)
        pixels.pixels[i] = 0x5A;
    const ql::Rect destination{0, 0, 16, 16};
    map.kind->DrawIcon(nullptr, &pixels, &destination);
    int changed = 0;
    for (int32_t i = 0; i < pixels.size; ++i)
        changed += pixels.pixels[i] != 0x5A;
    // Only some change is required; the exact pixels of the icon are not checked.
    EXPECT_GT(changed, 0);
}

// ---- The map dialog ----

// A 24-bit bottom-up bitmap file of one colour.
std::string BitmapOf(int32_t width, int32_t height, uint8_t blue)
{
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16, while
    // width 40 gives 120, already aligned.
    const int32_t stride = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
    std::string file;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>(value >> (8 * i));
    };
    // The 14-byte file header holds the signature, the total size, a reserved zero, and the offset
    // 54 to the pixels, which is 14 plus the 40-byte info header.
    file += "BM";
    put(54 + pixelBytes, 4);
    put(0, 4);
    put(54, 4);
    // The info header holds its own size 40, the width, a positive height for bottom-up rows, one
    // plane, 24 bits per pixel, no compression and the pixel byte count. Four zero fields close
    // it.
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixelBytes, 4);
    for (int i = 0; i < 4; ++i)
        put(0, 4);
    // Only the first byte of each pixel is set, which is blue in 24-bit order; green, red and the
    // row padding stay zero. Every row is the same, so the bottom-up order does not matter.
    for (int32_t y = 0; y < height; ++y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int32_t x = 0; x < width; ++x)
            row[static_cast<size_t>(x * 3)] = static_cast<char>(blue);
        file += row;
    }
    return file;
}

struct PictureSize {
    int32_t width;
    int32_t height;
    // Together with the PrintTo below, this lets EXPECT_EQ compare sizes and print a mismatch as
    // "40x10".
    bool operator==(const PictureSize& other) const { return width == other.width && height == other.height; }
};

void PrintTo(const PictureSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

PictureSize SizeOf(const ql::TImage32Buffer& picture) { return {picture.Get()->width, picture.Get()->height}; }

// One click of a picture button of the map dialog and the file the file
// dialog then chooses, named by its size.
struct Choice {
    int button;
    PictureSize file;
};

struct MapDialogCase {
    const char* name;
    std::vector<Choice> choices;
    platform::DialogScript more;  // after the choices
    bool confirmed;
    PictureSize node;
    PictureSize link;
    PictureSize connection;
    std::vector<int32_t> nodeSize;
};

void PrintTo(const MapDialogCase& c, std::ostream* out) { *out << c.name; }

class MapDialog : public ::testing::TestWithParam<MapDialogCase> {};

// The property starts with the module's pictures (32 x 32 node, 21 x 21
// link and connection) and the node size 16 x 16.
TEST_P(MapDialog, PicturesAndNodeSizeComeBackOnlyWhenConfirmed)
{
    // All button presses go into one modal script, followed by the extra actions. Each file choice
    // is queued as a script of its own, in press order, for the file dialog that each press opens.
    const MapDialogCase& c = GetParam();
    LoadedRouteMap map;
    test_support::ScratchDirectory files("route-map-dialog");
    platform::DialogScript script;
    std::vector<platform::DialogScript> fileScripts;
    for (const Choice& choice : c.choices) {
        // The size in the file name only keeps files apart; two choices of the same size would
        // write the same file twice.
        const std::string name = std::to_string(choice.file.width) + "x" + std::to_string(choice.file.height) + ".bmp";
        const auto path = files.Write(name, BitmapOf(choice.file.width, choice.file.height, 0x80));
        script.push_back(DialogAction::Press(choice.button));
        fileScripts.push_back({DialogAction::ChooseFile(path.string())});
    }
    script.insert(script.end(), c.more.begin(), c.more.end());
    map.service.QueueScript(script);
    for (auto& fileScript : fileScripts)
        map.service.QueueScript(fileScript);

    ql::Owned<ql::IModelProperty> made(map.model->CreateProperty());
    auto& property = dynamic_cast<route_map::WYNRouteMapModelProperty&>(*made);
    // The property is first filled from the model, so the dialog opens on the model's current
    // pictures and node size.
    map.model->GetProperty(&property);
    ql::LayerInfo info{};
    // The result is whether the dialog was confirmed. On cancel, the property must keep what
    // GetProperty put in it, even though a picture was chosen inside the dialog.
    EXPECT_EQ(map.kind->QueryModelProperty(map.model, &property, &info), c.confirmed);
    EXPECT_EQ(SizeOf(property.nodePicture), c.node);
    EXPECT_EQ(SizeOf(property.linkPicture), c.link);
    EXPECT_EQ(SizeOf(property.connectionPicture), c.connection);
    // The cases give a confirmed node size that is, in each dimension, the larger of the node and
    // link pictures, and never below 16. For example, 32 x 32 and 21 x 21 give 32 x 32; 40 x 10
    // and 21 x 21 give 40 x 21; 8 x 8 and 8 x 8 give 16 x 16.
    EXPECT_EQ((std::vector<int32_t>{property.data.nodeWidth, property.data.nodeHeight}), c.nodeSize);
    // Every queued script, modal and file alike, must have been used up. The last record is the
    // modal map dialog itself.
    EXPECT_EQ(map.service.QueuedScripts(), 0u);
    ASSERT_FALSE(map.service.Records().empty());
    EXPECT_EQ(map.service.Records().back().kind, platform::DialogKind::Modal);
}

constexpr int kNode = route_map::kNodePictureButton;
constexpr int kLink = route_map::kLinkPictureButton;
constexpr int kConnection = route_map::kConnectionPictureButton;

INSTANTIATE_TEST_SUITE_P(
    Pictures, MapDialog,
    ::testing::Values(
        MapDialogCase{"confirmed_as_it_starts", {}, {}, true, {32, 32}, {21, 21}, {21, 21}, {32, 32}},
        MapDialogCase{"wide_node_tall_link", {{kNode, {40, 10}}, {kLink, {21, 21}}}, {}, true, {40, 10}, {21, 21},
                      {21, 21}, {40, 21}},
        MapDialogCase{"small_pictures_give_16", {{kNode, {8, 8}}, {kLink, {8, 8}}}, {}, true, {8, 8}, {8, 8},
                      {21, 21}, {16, 16}},
        MapDialogCase{"connection_does_not_size_nodes", {{kConnection, {64, 64}}}, {}, true, {32, 32}, {21, 21},
                      {64, 64}, {32, 32}},
        MapDialogCase{"cancel_keeps_the_property", {{kNode, {40, 10}}}, {DialogAction::Press(platform::kIdCancel)},
                      false, {32, 32}, {21, 21}, {21, 21}, {16, 16}},
        MapDialogCase{"clear_buttons",
                      {},
                      {DialogAction::Press(route_map::kClearNodeButton), DialogAction::Press(route_map::kClearLinkButton),
                       DialogAction::Press(route_map::kClearConnectionButton)},
                      true, {32, 32}, {32, 32}, {32, 32}, {32, 32}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cleared picture is black throughout, alpha too: black is its
// transparent colour.
TEST(MapDialogClear, LeavesEveryByteZero)
{
    // Clearing the link picture gives a 32 x 32 picture at four bytes a pixel, so the expected
    // text is 4096 zero bytes.
    LoadedRouteMap map;
    map.service.QueueScript({DialogAction::Press(route_map::kClearLinkButton)});
    ql::Owned<ql::IModelProperty> made(map.model->CreateProperty());
    auto& property = dynamic_cast<route_map::WYNRouteMapModelProperty&>(*made);
    map.model->GetProperty(&property);
    ASSERT_TRUE(map.kind->QueryModelProperty(map.model, &property, nullptr));
    const ql::Image32& link = *property.linkPicture.Get();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(link.pixels), static_cast<size_t>(link.size)),
              std::string(32 * 32 * 4, '\0'));
}

// A file that does not load leaves the picture as it was.
TEST(MapDialogClear, RefusedFileKeepsThePicture)
{
    LoadedRouteMap map;
    test_support::ScratchDirectory files("route-map-dialog");
    // The file is only the two signature bytes with no header after them, so loading it fails.
    const auto path = files.Write("broken.bmp", "BM");
    map.service.QueueScript({DialogAction::Press(kNode)});
    map.service.QueueScript({DialogAction::ChooseFile(path.string())});
    ql::Owned<ql::IModelProperty> made(map.model->CreateProperty());
    auto& property = dynamic_cast<route_map::WYNRouteMapModelProperty&>(*made);
    map.model->GetProperty(&property);
    // The dialog still counts as confirmed; only the node picture keeps the model's size and
    // pixels, as ValueOf compares.
    ASSERT_TRUE(map.kind->QueryModelProperty(map.model, &property, nullptr));
    EXPECT_EQ(ValueOf(property.nodePicture), ValueOf(map.model->nodePicture));
}

// ---- Hints ----

struct HintCase {
    const char* name;
    ql::Point at;
    int bufferSize;
    std::string hint;  // hex
};

void PrintTo(const HintCase& c, std::ostream* out) { *out << c.name; }

class Hint : public ::testing::TestWithParam<HintCase> {};

// Stations at (100, 100), new and without events, and at (300, 100) with
// stop event "A"; nodes 16 x 16.
TEST_P(Hint, NamesTheStationUnderThePoint)
{
    const HintCase& c = GetParam();
    LoadedRouteMap map;
    // This station is added straight to the model and keeps the prototype's new-station name. The
    // one at (300, 100) comes through map.Add, which names it "S".
    AddStationAt(*map.model, 100, 100);
    map.Add("S", 300, 100)->SetStopEvent("A");
    // The buffer has one guard byte past bufferSize. It must still read 'x' afterwards, so
    // GetHintText writes at most bufferSize bytes, terminator included.
    std::vector<char> buffer(static_cast<size_t>(c.bufferSize) + 1, 'x');
    map.layer->GetHintText(&c.at, buffer.data(), c.bufferSize);
    // The text is read up to the terminator, so an empty hint means GetHintText wrote a terminator
    // at the start.
    const std::string hint = buffer.data();
    EXPECT_EQ(Bytes(hint.begin(), hint.end()), Hex(c.hint));
    EXPECT_EQ(buffer.back(), 'x');
}

// "新規マス なし なし"; "S A なし".
constexpr const char* kNewStation = "90 56 8B 4B 83 7D 83 58 20 82 C8 82 B5 20 82 C8 82 B5";

// With 16 x 16 nodes the hit box is lopsided. A point 8 above the station's coordinates still hits
// (108), one 8 below misses (92) and one 7 below hits (93).
INSTANTIATE_TEST_SUITE_P(
    Points, Hint,
    ::testing::Values(HintCase{"on_a_new_station", {100, 100}, 1024, kNewStation},
                      HintCase{"half_a_node_above_left", {108, 108}, 1024, kNewStation},
                      HintCase{"half_a_node_below_right", {92, 92}, 1024, ""},
                      HintCase{"just_inside_below_right", {93, 93}, 1024, kNewStation},
                      HintCase{"far_from_every_station", {200, 100}, 1024, ""},
                      HintCase{"stop_event_shown", {300, 100}, 1024, "53 20 41 20 82 C8 82 B5"},
                      HintCase{"cut_to_the_buffer", {100, 100}, 5, "90 56 8B 4B"},
                      HintCase{"buffer_of_one", {100, 100}, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Deleting and cropping ----

struct SelectionCase {
    const char* name;
    Ids selected;
    bool crop;
    Ids left;
    LinkIds links;
    Ids inArea;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectionEdit : public ::testing::TestWithParam<SelectionCase> {};

// Stations 1 to 5 linked in a ring, 2 and 4 in an area.
TEST_P(SelectionEdit, RemovesTheStationsWithTheirLinksAndPlaces)
{
    const SelectionCase& c = GetParam();
    LoadedRouteMap map;
    for (int i = 1; i <= 5; ++i)
        map.Add("s" + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        Link(*map.model, i, i % 5 + 1);
    WYNRouteMapArea* area = map.model->AddArea();
    map.model->AddNodeToArea(map.Station(2), area);
    map.model->AddNodeToArea(map.Station(4), area);
    map.Select(c.selected);
    if (c.crop)
        map.layer->CropToSelection();
    else
        map.layer->DeleteSelection();
    // Deleting removes the selected stations and every link touching them. Cropping keeps only the
    // selected stations and the links between two kept stations. The area loses each station that
    // is gone.
    EXPECT_EQ(IdsOf(*map.model), c.left);
    EXPECT_EQ(LinkIdsOf(*map.model), c.links);
    EXPECT_EQ(IdsOf(*area), c.inArea);
    // Both operations mark the layer modified even when the selection is empty.
    EXPECT_TRUE(map.layer->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, SelectionEdit,
    ::testing::Values(
        SelectionCase{"delete_two", {2, 4}, false, {1, 3, 5}, {{5, 1}}, {}},
        SelectionCase{"delete_one_selected_twice", {3, 3}, false, {1, 2, 4, 5}, {{1, 2}, {4, 5}, {5, 1}}, {2, 4}},
        SelectionCase{"delete_nothing", {}, false, {1, 2, 3, 4, 5}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, {2, 4}},
        SelectionCase{"crop_to_two", {4, 2}, true, {2, 4}, {}, {2, 4}},
        SelectionCase{"crop_to_a_linked_pair", {1, 2, 1}, true, {1, 2}, {{1, 2}}, {2}},
        SelectionCase{"crop_to_nothing", {}, true, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A deleted selection leaves nothing selected: no entry is left to name a
// station that has gone.
TEST(SelectionEdit, DeletedStationsLeaveTheSelection)
{
    LoadedRouteMap map;
    map.Add("a");
    map.Add("b");
    map.Select({1});
    map.layer->DeleteSelection();
    EXPECT_FALSE(map.mask->HasSelection());
}

// 100,000 selected stations of 150,000: each operation walks the selection
// and the model a few times, never the one for each of the other.
TEST(SelectionEdit, HundredThousandSelectedStations)
{
    constexpr int32_t kStations = 150000;
    for (const bool crop : {false, true}) {
        SCOPED_TRACE(crop ? "crop" : "delete");
        LoadedRouteMap map;
        Ids selected;
        for (int32_t i = 1; i <= kStations; ++i) {
            // The selection names stations by i, which relies on the model numbering new stations
            // 1, 2, 3 in the order they are added.
            AddStationAt(*map.model, i, 0);
            // Multiples of three stay unselected: 50,000 of them. Deleting leaves those 50,000,
            // and cropping leaves the other 100,000.
            if (i % 3 != 0)
                selected.push_back(i);
        }
        map.Select(selected);
        if (crop)
            map.layer->CropToSelection();
        else
            map.layer->DeleteSelection();
        EXPECT_EQ(map.model->GetNodes()->GetCount(), crop ? 100000 : 50000);
        // Station 3 is unselected and station 1 is selected, so each one survives exactly one of
        // the two operations.
        EXPECT_EQ(map.model->FindNode(3) != nullptr, !crop);
        EXPECT_EQ(map.model->FindNode(1) != nullptr, crop);
    }
}

}  // namespace
}  // namespace route_map_test
