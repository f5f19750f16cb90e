// The RGB image model and cell in memory: settings, sizes, cells through
// addresses, copies and rendering.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "MatrixAddress.h"
#include "MatrixModel.h"
#include "RGBImageTestSupport.h"
#include "support/ByteCell.h"
#include "support/NullParts.h"

namespace rgb_image_test {
namespace {

using rgb_image::RGBImageCell;
using rgb_image::RGBImageModelData;
using rgb_image::RGBImageModelProperty;

// The property is made by the model itself, filled by GetProperty and cast back; its data is
// copied out before Owned frees it at the end of the scope.
RGBImageModelData SettingsOf(RGBImageModel& model)
{
    ql::Owned<ql::IModelProperty> property(model.CreateProperty());
    model.GetProperty(property.get());
    return static_cast<RGBImageModelProperty*>(property.get())->data;
}

void SetSettings(RGBImageModel& model, RGBImageModelData settings)
{
    RGBImageModelProperty property;
    property.data = settings;
    model.SetProperty(&property);
}

// The fields are compared one by one, so a failure names the setting that differs.
void ExpectSettings(RGBImageModel& model, RGBImageModelData expected)
{
    const RGBImageModelData settings = SettingsOf(model);
    EXPECT_EQ(settings.setting1, expected.setting1);
    EXPECT_EQ(settings.setting2, expected.setting2);
    EXPECT_EQ(settings.colour, expected.colour);
}

ql::Extent ExtentOf(RGBImageModel& model)
{
    // Starting from -1 x -1 shows a GetExtent that writes nothing as -1 instead of letting it pass
    // as an empty size.
    ql::Extent size{-1, -1};
    model.GetExtent(&size);
    return size;
}

TEST(RGBImageModel, StartsEmptyWithTheDefaultSettings)
{
    RGBImageModel model;
    EXPECT_EQ(ExtentOf(model), (ql::Extent{0, 0}));
    ql::Point grid{-1, -1};
    model.GetGridSize(&grid);
    EXPECT_EQ(grid, (ql::Point{0, 0}));
    // A new model holds 72, 0 and 0xFF000000, while a property it creates carries colour 0, so
    // CreateProperty does not copy the model's settings into the property.
    ExpectSettings(model, {72, 0, 0xFF000000});
    ql::Owned<ql::IModelProperty> fresh(model.CreateProperty());
    EXPECT_EQ(static_cast<RGBImageModelProperty*>(fresh.get())->data.colour, 0u);
}

TEST(RGBImageModel, PropertyCarriesTheThreeSettings)
{
    RGBImageModel model;
    SetSettings(model, {96, -3, 0x80FF00FF});
    ExpectSettings(model, {96, -3, 0x80FF00FF});
    // A property of another kind is neither filled nor taken.
    ql::TProperty<ql::IModelProperty, int32_t> other;
    // The foreign property's payload starts at 5; it still being 5, and the settings being
    // unchanged, shows that neither call touched it.
    other.data = 5;
    model.GetProperty(&other);
    model.SetProperty(&other);
    EXPECT_EQ(other.data, 5);
    ExpectSettings(model, {96, -3, 0x80FF00FF});
}

// to is the requested size, size the size expected afterwards, and keeps whether the 10 x 10
// picture survives.
struct ResizeCase {
    const char* name;
    ql::Extent to;
    ql::Extent size;
    bool keeps;
};

void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

class Resize : public ::testing::TestWithParam<ResizeCase> {};

// From a 10 x 10 picture: the same size keeps it, any other clears it.
TEST_P(Resize, KeepsOrClearsThePicture)
{
    const ResizeCase& c = GetParam();
    RGBImageModel model;
    Paint(model, Filled(10, 10, 0xFF336699));
    model.SetExtent(&c.to);
    EXPECT_EQ(ExtentOf(model), c.size);
    // A cleared picture is expected as all zeros at the new size, for example 11 x 10 zeros in
    // wider_clears.
    const Picture expected = Filled(c.size.width, c.size.height, c.keeps ? 0xFF336699 : 0);
    EXPECT_EQ(PictureOf(model), expected);
    // The grid size takes the same way.
    RGBImageModel grid;
    Paint(grid, Filled(10, 10, 0xFF336699));
    // SetGridSize takes a point rather than an extent, but must end in the same picture as
    // SetExtent.
    grid.SetGridSize(ql::Point{c.to.width, c.to.height});
    EXPECT_EQ(PictureOf(grid), expected);
}

// Negative sides are taken by magnitude (-4 x -2 gives 4 x 2), and 16384 is the largest side
// accepted; 16385, or INT_MIN, which has no positive magnitude in int, leaves a 0 x 0 picture.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Resize,
    ::testing::Values(ResizeCase{"same_size_keeps", {10, 10}, {10, 10}, true},
                      ResizeCase{"wider_clears", {11, 10}, {11, 10}, false},
                      ResizeCase{"smaller_clears", {3, 2}, {3, 2}, false},
                      ResizeCase{"negative_sides_by_magnitude", {-4, -2}, {4, 2}, false},
                      ResizeCase{"no_width", {0, 5}, {0, 5}, false},
                      ResizeCase{"largest_side", {16384, 1}, {16384, 1}, false},
                      // A side no picture may have leaves the picture empty.
                      ResizeCase{"side_beyond_the_limit", {16385, 1}, {0, 0}, false},
                      ResizeCase{"smallest_int", {INT_MIN, 1}, {0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cells are addressed by column and row; SetCell composites.
TEST(RGBImageModel, CellsReadAndCompositeThroughAddresses)
{
    RGBImageModel model;
    // Six pixels in row-major order for 3 columns and 2 rows, so Load(2, 0) reads the third value
    // and Load(1, 1) the fifth.
    Paint(model, Picture{3, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00000000, 0x80102030, 0xFFFFFFFF}});
    matrix::CellCursor cursor(&model);
    ASSERT_TRUE(cursor.IsValid());
    EXPECT_EQ(static_cast<RGBImageCell*>(cursor.Load(2, 0))->value, 0xFFFF0000u);
    EXPECT_EQ(static_cast<RGBImageCell*>(cursor.Load(1, 1))->value, 0x80102030u);
    RGBImageCell red;
    red.value = 0xFFFF0000;
    // With weights (255, 255) opaque red over opaque blue gives red; with (255, 128) over the
    // transparent pixel at column 0, row 1 it gives 0x80FF0000.
    cursor.Store(0, 0, &red, 255, 255);
    cursor.Store(0, 1, &red, 255, 128);
    EXPECT_EQ(PictureOf(model),
              (Picture{3, 2, {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0x80FF0000, 0x80102030, 0xFFFFFFFF}}));
}

// Positions outside the picture, addresses and cells of other kinds are
// passed over.
TEST(RGBImageModel, ForeignOrOutsideAddressesAndCellsChangeNothing)
{
    RGBImageModel model;
    const Picture picture = Noise(2, 2, 3);
    Paint(model, picture);
    RGBImageCell cell;
    cell.value = 0x12345678;
    matrix::TMatrixAddress address;
    // The positions lie just beyond the left, right and bottom edges, plus the extreme corner
    // INT_MIN, INT_MAX.
    for (const ql::Point at : {ql::Point{-1, 0}, ql::Point{2, 0}, ql::Point{0, 2}, ql::Point{INT_MIN, INT_MAX}}) {
        address.SetLocation(at);
        model.SetCell(&address, &cell, 255, 255);
        model.GetCell(&address, &cell);
    }
    // A cell of another kind, at a position that is inside the picture.
    test_support::ByteCell other;
    address.SetLocation({0, 0});
    model.SetCell(&address, &other, 255, 255);
    model.GetCell(&address, &other);
    // The cell still holding its own value shows that GetCell wrote nothing at any outside
    // position.
    EXPECT_EQ(cell.value, 0x12345678u);
    EXPECT_EQ(PictureOf(model), picture);
}

TEST(RGBImageModel, CopyTakesPictureAndSettings)
{
    RGBImageModel source;
    Paint(source, Noise(5, 3, 9));
    SetSettings(source, {1, 2, 3});
    RGBImageModel copy;
    // The copy starts as a white picture of the same 5 x 3 size, so the equality proves that the
    // pixels were overwritten.
    Paint(copy, Filled(5, 3, 0xFFFFFFFF));
    ASSERT_TRUE(copy.IsSameKind(&source));
    copy.CopyFrom(&source);
    EXPECT_EQ(PictureOf(copy), PictureOf(source));
    ExpectSettings(copy, {1, 2, 3});
    RGBImageModel other;
    // An empty model also takes the source's picture, size included.
    other.CopyFrom(&source);
    EXPECT_EQ(PictureOf(other), PictureOf(source));
    // A model of another kind is not taken.
    test_support::NullModel<> foreign;
    EXPECT_FALSE(copy.IsSameKind(&foreign));
    copy.CopyFrom(&foreign);
    EXPECT_EQ(PictureOf(copy), PictureOf(source));
}

TEST(RGBImageModel, NewInstanceIsEmptyWithDefaults)
{
    // The original is painted and given settings first, to show that NewInstance carries over
    // neither.
    RGBImageModel model;
    Paint(model, Noise(2, 2, 1));
    SetSettings(model, {1, 2, 3});
    ql::Owned<ql::IModel> made(model.NewInstance());
    auto* fresh = dynamic_cast<RGBImageModel*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ExtentOf(*fresh), (ql::Extent{0, 0}));
    ExpectSettings(*fresh, {72, 0, 0xFF000000});
}

struct RenderCase {
    const char* name;
    ql::Extent target;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

class Render : public ::testing::TestWithParam<RenderCase> {};

// The picture lands at (0, 0) with its values unchanged, clipped to the
// target; the rest of the target stays as it was.
TEST_P(Render, CopiesThePictureClippedToTheTarget)
{
    // Each case renders the same 4 x 3 picture into a target of a different size.
    const ql::Extent target = GetParam().target;
    RGBImageModel model;
    const Picture picture = Noise(4, 3, 5);
    Paint(model, picture);
    ql::TImage32Buffer buffer;
    // Allocate must also succeed for the 0 x 0 target of the empty case.
    ASSERT_TRUE(buffer.Allocate(target.width, target.height));
    ql::Image32& image = *buffer.Get();
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            rgb_image::StorePixel(image.rows[y] + 4 * x, 0x5A5A5A5A);
    model.Render(&image);
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            // Only the overlap of the 4 x 3 picture and the target holds picture values, read
            // row-major with a width of 4; the index is widened to size_t before multiplying.
            const Pixel expected = x < 4 && y < 3 ? picture.pixels[static_cast<size_t>(y) * 4 + x] : 0x5A5A5A5A;
            EXPECT_EQ(rgb_image::LoadPixel(image.rows[y] + 4 * x), expected) << x << ", " << y;
        }
}

// Each case clips on a different side: none, neither, width, height, or everything.
INSTANTIATE_TEST_SUITE_P(Targets, Render,
                         ::testing::Values(RenderCase{"same_size", {4, 3}}, RenderCase{"larger", {6, 5}},
                                           RenderCase{"narrower", {2, 5}}, RenderCase{"lower", {6, 1}},
                                           RenderCase{"empty", {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RGBImageCell, HoldsOneValueWithoutOrientation)
{
    RGBImageModel model;
    ql::Owned<ql::ICell> made(model.CreateCell());
    auto* cell = dynamic_cast<RGBImageCell*>(made.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, 0u);
    cell->value = 0xFF000000;
    ql::Owned<ql::ICell> other(cell->NewInstance());
    EXPECT_EQ(static_cast<RGBImageCell*>(other.get())->value, 0u);
    static_cast<RGBImageCell*>(other.get())->value = 0xFFFFFFFF;
    // Black 0xFF000000 against white 0xFFFFFFFF gives 255 * 255 for blue, 255 * 255 for green and
    // only 255 for red.
    EXPECT_EQ(cell->Compare(other.get()), 255 * 255 + 255 * 255 + 255);
    other->CopyFrom(cell);
    EXPECT_EQ(cell->Compare(other.get()), 0);
    // The orientation setters are ignored; the checks below expect no mirror, no flip and rotation
    // 0 after them.
    cell->SetMirror(true);
    cell->SetFlip(true);
    cell->SetRotation(3);
    EXPECT_FALSE(cell->IsMirrored());
    EXPECT_FALSE(cell->IsFlipped());
    EXPECT_EQ(cell->GetRotation(), 0);
    // A cell of another kind is as unlike as can be, and is not copied.
    test_support::ByteCell foreign;
    // A foreign cell compares as INT_MAX, and CopyFrom leaves the cell's value as it was.
    EXPECT_EQ(cell->Compare(&foreign), INT_MAX);
    cell->CopyFrom(&foreign);
    EXPECT_EQ(cell->value, 0xFF000000u);
}

TEST(RGBImageModel, MakesMatrixAddressesAtTheOrigin)
{
    RGBImageModel model;
    ql::Owned<ql::IAddress> made(model.CreateAddress());
    auto* address = dynamic_cast<matrix::IMatrixAddress*>(made.get());
    ASSERT_NE(address, nullptr);
    ql::Point at{-1, -1};
    // GetLocation fills the point it is given, and its result is dereferenced and expected to be
    // the origin.
    EXPECT_EQ(*address->GetLocation(&at), (ql::Point{0, 0}));
}

}  // namespace
}  // namespace rgb_image_test
