// The RGB image view: the picture drawn unscaled and scaled with opacity, the
// selection drawn over it, and the view's small answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "MatrixMask.h"
#include "PixelBuffer.h"
#include "RGBImageTestSupport.h"
#include "RGBImageView.h"
#include "support/NullParts.h"

namespace rgb_image_test {
namespace {

using rgb_image::RGBImageView;

constexpr uint8_t kBackground = 0x40;

// A surface's pixels as values 0xRRGGBB, rows top first.
using Surface = std::vector<std::vector<uint32_t>>;

class Drawing : public ::testing::Test {
protected:
    // A surface of the given size, every byte kBackground.
    void MakeSurface(int width, int height)
    {
        ASSERT_TRUE(surface.Allocate(width, height));
        std::fill_n(surface.Get()->pixels, surface.Get()->size, kBackground);
    }

    Surface Pixels()
    {
        const ql::DrawSurface& drawn = *surface.Get();
        Surface rows;
        for (int y = 0; y < drawn.height; ++y) {
            rows.emplace_back();
            for (int x = 0; x < drawn.width; ++x) {
                const uint8_t* pixel = drawn.rows[y] + 3 * x;
                rows.back().push_back(uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0]);
            }
        }
        return rows;
    }

    void Draw(const ql::Rect& destination, const ql::Rect& source, int opacity)
    {
        view.Draw(surface.Get(), &destination, &model, &source, opacity);
    }

    RGBImageModel model;
    RGBImageView view;
    ql::TDrawSurfaceBuffer surface;
};

constexpr uint32_t kBack = 0x404040;

struct OpacityCase {
    const char* name;
    Pixel pixel;
    int opacity;
    uint32_t expected;
};

void PrintTo(const OpacityCase& c, std::ostream* out) { *out << c.name; }

class DrawOpacity : public Drawing, public ::testing::WithParamInterface<OpacityCase> {};

// One pixel over the background, worked out by hand: the weight v is
// ((alpha + 1) * opacity) >> 8 and each channel p * (256 - v) / 256 +
// s * (v + 1) / 256.
TEST_P(DrawOpacity, BlendsByAlphaTimesOpacity)
{
    const OpacityCase& c = GetParam();
    Paint(model, Picture{1, 1, {c.pixel}});
    MakeSurface(1, 1);
    Draw({0, 0, 1, 1}, {0, 0, 1, 1}, c.opacity);
    EXPECT_EQ(Pixels(), (Surface{{c.expected}}));
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, DrawOpacity,
    ::testing::Values(OpacityCase{"opacity_0_leaves_the_surface", 0xFFF0A010, 0, kBack},
                      OpacityCase{"opacity_255_replaces_exactly", 0xFFF0A010, 255, 0xF0A010},
                      OpacityCase{"transparent_pixel_leaves_the_surface", 0x00F0A010, 255, kBack},
                      // v = 128: 0x40 * 128 / 256 + s * 129 / 256.
                      OpacityCase{"opacity_128", 0xFFF0A010, 128, 0x987028},
                      OpacityCase{"half_alpha_at_255", 0x7FF0A010, 255, 0x987028},
                      OpacityCase{"opacity_beyond_255_held", 0xFFF0A010, 300, 0xF0A010},
                      OpacityCase{"negative_opacity_held", 0xFFF0A010, -20, kBack}),
    [](const auto& info) { return std::string(info.param.name); });

const uint32_t A = 0x0000FF;
const uint32_t B = 0x00FF00;
const uint32_t C = 0xFF0000;
const uint32_t D = 0xFFFFFF;
const Picture kTwoByTwo{2, 2, {0xFF000000 | A, 0xFF000000 | B, 0xFF000000 | C, 0xFF000000 | D}};

struct PlacementCase {
    const char* name;
    ql::Rect destination;
    ql::Rect source;
    Surface expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class DrawPlacement : public Drawing, public ::testing::WithParamInterface<PlacementCase> {};

// The 2 x 2 picture A B / C D, opaque, drawn onto a 4 x 4 surface.
TEST_P(DrawPlacement, LandsWhereTheRectanglesSay)
{
    const PlacementCase& c = GetParam();
    Paint(model, kTwoByTwo);
    MakeSurface(4, 4);
    Draw(c.destination, c.source, 255);
    EXPECT_EQ(Pixels(), c.expected);
}

const uint32_t _ = kBack;

INSTANTIATE_TEST_SUITE_P(
    Rectangles, DrawPlacement,
    ::testing::Values(
        PlacementCase{"unscaled", {1, 1, 3, 3}, {0, 0, 2, 2}, {{_, _, _, _}, {_, A, B, _}, {_, C, D, _}, {_, _, _, _}}},
        PlacementCase{"twice_the_size_repeats_each_pixel",
                      {0, 0, 4, 4},
                      {0, 0, 2, 2},
                      {{A, A, B, B}, {A, A, B, B}, {C, C, D, D}, {C, C, D, D}}},
        // A source reaching left of the picture moves the drawing right.
        PlacementCase{"source_left_of_the_picture", {0, 0, 2, 2}, {-1, 0, 1, 2}, {{_, A, _, _}, {_, C, _, _}, {_, _, _, _}, {_, _, _, _}}},
        // A destination left of the surface skips as many picture pixels.
        PlacementCase{"destination_left_of_the_surface", {-1, 2, 1, 4}, {0, 0, 2, 2}, {{_, _, _, _}, {_, _, _, _}, {B, _, _, _}, {D, _, _, _}}},
        PlacementCase{"clipped_at_the_surface's_far_corner", {3, 3, 5, 5}, {0, 0, 2, 2}, {{_, _, _, _}, {_, _, _, _}, {_, _, _, _}, {_, _, _, A}}},
        // Sizes are signed: a reversed source is read backwards, unless the
        // destination is reversed the same way; then both are the same size
        // and the source is read normalised from the destination's corner.
        PlacementCase{"reversed_source", {0, 0, 2, 2}, {2, 2, 0, 0}, {{D, C, _, _}, {B, A, _, _}, {_, _, _, _}, {_, _, _, _}}},
        PlacementCase{"both_reversed", {2, 2, 0, 0}, {2, 2, 0, 0}, {{_, _, _, _}, {_, _, _, _}, {_, _, A, B}, {_, _, C, D}}},
        // A reversed destination mirrors or flips the picture.
        PlacementCase{"mirrored", {4, 0, 0, 2}, {0, 0, 2, 2}, {{B, B, A, A}, {D, D, C, C}, {_, _, _, _}, {_, _, _, _}}},
        PlacementCase{"flipped", {0, 4, 2, 0}, {0, 0, 2, 2}, {{C, D, _, _}, {C, D, _, _}, {A, B, _, _}, {A, B, _, _}}},
        PlacementCase{"shrunk", {0, 0, 1, 1}, {0, 0, 2, 2}, {{A, _, _, _}, {_, _, _, _}, {_, _, _, _}, {_, _, _, _}}},
        PlacementCase{"source_beyond_the_picture", {0, 0, 4, 4}, {1, 1, 3, 3}, {{D, D, _, _}, {D, D, _, _}, {_, _, _, _}, {_, _, _, _}}},
        PlacementCase{"empty_destination", {1, 1, 1, 3}, {0, 0, 2, 2}, {{_, _, _, _}, {_, _, _, _}, {_, _, _, _}, {_, _, _, _}}},
        PlacementCase{"empty_source", {0, 0, 4, 4}, {0, 0, 0, 2}, {{_, _, _, _}, {_, _, _, _}, {_, _, _, _}, {_, _, _, _}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
        return name;
    });

// Rectangles anywhere in the 32-bit range: nothing is drawn outside the
// surface or read outside the picture, and the nearest-neighbour rule holds.
TEST_F(Drawing, FarCoordinatesStayInsideTheSurfaceAndThePicture)
{
    Paint(model, kTwoByTwo);
    MakeSurface(4, 4);
    const Surface before = Pixels();
    Draw({INT32_MAX - 1, 0, INT32_MAX, 1}, {0, 0, 1, 1}, 255);
    Draw({0, 0, 4, 4}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 255);
    Draw({0, 0, 1, 1}, {INT32_MAX - 1, 0, INT32_MAX, 1}, 255);
    EXPECT_EQ(Pixels(), before);
    // One picture pixel over the whole range covers every surface pixel.
    Draw({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1, 1}, 255);
    EXPECT_EQ(Pixels(), (Surface{{A, A, A, A}, {A, A, A, A}, {A, A, A, A}, {A, A, A, A}}));
}

TEST_F(Drawing, ModelOfAnotherKindDrawsNothing)
{
    MakeSurface(2, 2);
    const Surface before = Pixels();
    test_support::NullModel<> foreign;
    const ql::Rect area{0, 0, 2, 2};
    view.Draw(surface.Get(), &area, &foreign, &area, 255);
    EXPECT_EQ(Pixels(), before);
}

// ---- Selection ----

class Selection : public Drawing {
protected:
    void SetUp() override
    {
        Paint(model, Filled(4, 4, 0));
        mask.FitToModel(&model);
        MakeSurface(4, 4);
    }

    matrix::MatrixMask mask;
};

// Full strength: u = (m * alpha) >> 8, each channel p * (256 - u) / 256 +
// c * (u + 1) / 256; a byte of 255 with alpha 255 gives u = 254.
TEST_F(Selection, TintsSelectedCellsByTheirBytesAndTheColoursAlpha)
{
    mask.FillRect(255, {1, 1, 3, 2});
    mask.SetValue(128, {1, 2});
    const ql::Rect area{0, 0, 4, 4};
    view.DrawSelection(surface.Get(), &area, &model, &mask, &area, 0xFFFF0000);
    const uint32_t full = 0xFE0000;   // 0x40 * 2 / 256 = 0, 255 * 255 / 256 = 254
    const uint32_t half = 0x9F2020;   // u = 127: 0x40 * 129 / 256 = 32, 255 * 128 / 256 = 127
    EXPECT_EQ(Pixels(), (Surface{{_, _, _, _}, {_, full, full, _}, {_, half, _, _}, {_, _, _, _}}));
}

TEST_F(Selection, FillAndDrawAreTheSame)
{
    mask.FillEllipse(200, {0, 0, 4, 3});
    const ql::Rect area{0, 0, 4, 4};
    view.FillSelection(surface.Get(), &area, &model, &mask, &area, 0x80102030);
    const Surface filled = Pixels();
    MakeSurface(4, 4);
    view.DrawSelection(surface.Get(), &area, &model, &mask, &area, 0x80102030);
    EXPECT_EQ(Pixels(), filled);
}

TEST_F(Selection, NothingSelectedDrawsNothing)
{
    const Surface before = Pixels();
    const ql::Rect area{0, 0, 4, 4};
    view.DrawSelection(surface.Get(), &area, &model, &mask, &area, 0xFFFF0000);
    mask.FillRect(255, {1, 1, 2, 2});
    test_support::NullMask foreign;
    view.FillSelection(surface.Get(), &area, &model, &foreign, &area, 0xFFFF0000);
    EXPECT_EQ(Pixels(), before);
}

// The mask is drawn from the union of the source and the selection's
// bounds: a selection beyond the source stretches the overlay.
TEST_F(Selection, DrawsFromTheSourceJoinedWithTheBounds)
{
    mask.FillRect(255, {3, 0, 4, 4});
    const ql::Rect source{0, 0, 2, 4};
    const ql::Rect destination{0, 0, 4, 4};
    view.FillSelection(surface.Get(), &destination, &model, &mask, &source, 0xFFFF0000);
    const uint32_t full = 0xFE0000;
    EXPECT_EQ(Pixels(), (Surface{{_, _, _, full}, {_, _, _, full}, {_, _, _, full}, {_, _, _, full}}));
}

// ---- The view's small answers ----

TEST(RGBImageViewAnswers, CellsArePixelsAndTheExtentIsThePictures)
{
    RGBImageView view;
    RGBImageModel model;
    Paint(model, Filled(7, 3, 0));
    ql::Extent size{0, 0};
    view.GetDrawExtent(&model, &size);
    EXPECT_EQ(size, (ql::Extent{7, 3}));
    ql::Point out{0, 0};
    view.PointToCell(&model, &out, {-5, 9});
    EXPECT_EQ(out, (ql::Point{-5, 9}));
    view.CellToPoint(&model, &out, {INT32_MAX, INT32_MIN});
    EXPECT_EQ(out, (ql::Point{INT32_MAX, INT32_MIN}));
    ql::Rect area{1, 2, 3, 4};
    view.AdjustDrawRect(&area);
    EXPECT_EQ(area, (ql::Rect{1, 2, 3, 4}));
}

TEST(RGBImageViewAnswers, KeepsItsUpdateRectangle)
{
    RGBImageView view;
    ql::Rect out{9, 9, 9, 9};
    EXPECT_EQ(*view.GetUpdateRect(&out), (ql::Rect{0, 0, 0, 0}));
    const ql::Rect first{2, 2, 4, 4};
    const ql::Rect second{6, 1, 8, 3};
    view.AddUpdateRect(&first);
    view.AddUpdateRect(&second);
    EXPECT_EQ(*view.GetUpdateRect(&out), (ql::Rect{2, 1, 8, 4}));
    view.ClearUpdateRect();
    EXPECT_EQ(*view.GetUpdateRect(&out), (ql::Rect{0, 0, 0, 0}));
}

TEST(RGBImageViewAnswers, KindPropertyAndNewInstance)
{
    RGBImageView view;
    ql::Owned<ql::IView> made(view.NewInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(view.IsSameKind(made.get()));
    test_support::NullView<> foreign;
    EXPECT_FALSE(view.IsSameKind(&foreign));
    ql::Owned<ql::IViewProperty> property(view.CreateProperty());
    EXPECT_NE(dynamic_cast<rgb_image::RGBImageViewProperty*>(property.get()), nullptr);
    EXPECT_EQ(sizeof(rgb_image::RGBImageViewData), 4u);
}

}  // namespace
}  // namespace rgb_image_test
