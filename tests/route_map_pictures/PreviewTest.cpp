/*
 * Checks the route map picture preview: where PreviewBox places a picture inside an area, and the
 * pixels DrawPreview leaves for a stretched picture and for no picture. The placement table drives
 * a parameterised suite whose generated tests take each row's name, and the drawing tests read
 * single pixels through At and compare them with the face, frame or picture colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PictureDialog.h"
#include "PictureTestSupport.h"

namespace {

using namespace pictures_test;

// One row of the placement table: the area and picture sizes handed to PreviewBox and the box it
// must return.
struct Placement {
    const char* name;
    int32_t areaWidth;
    int32_t areaHeight;
    int32_t pictureWidth;
    int32_t pictureHeight;
    ql::Rect box;
};

// Worked cases: 300 x 150 in 100 x 100 scales by the smaller ratio 1/3 to 100 x 50, top 25; 10 x
// 10 is capped at factor 4, so 40 x 40 at 30; 30 x 20 scales by 100/30 to 100 x 66, top 17; 1 x
// 1000 gets width 0 at left 50.
const Placement kPlacements[] = {
    {"wide_picture_at_a_third", 100, 100, 300, 150, {0, 25, 100, 75}},
    {"tall_picture_at_a_third", 100, 100, 150, 300, {25, 0, 75, 100}},
    {"small_picture_at_four", 100, 100, 10, 10, {30, 30, 70, 70}},
    {"exact_fit", 100, 100, 100, 100, {0, 0, 100, 100}},
    {"below_four_by_the_width", 100, 100, 30, 20, {0, 17, 100, 83}},
    {"largest_picture", 100, 100, 16384, 16384, {0, 0, 100, 100}},
    {"thin_picture_drawn_as_nothing", 100, 100, 1, 1000, {50, 0, 50, 100}},
    {"preview_button_area_at_four", 112, 127, 10, 10, {36, 43, 76, 83}},
    {"odd_sides_truncated", 101, 99, 30, 20, {0, 16, 100, 82}},
};

class PreviewBoxTest : public testing::TestWithParam<Placement> {};

TEST_P(PreviewBoxTest, ScalesByTheSmallerRatioAtMostFourCentred)
{
    const Placement& p = GetParam();
    const ql::Rect box = route_map::PreviewBox(p.areaWidth, p.areaHeight, p.pictureWidth, p.pictureHeight);
    EXPECT_EQ(box, p.box) << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreviewBoxTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

constexpr Pixel kFace = 0xFFF0F0F0;
constexpr Pixel kFrame = 0xFF000000;

// Reads row-major, taking width as the row length.
Pixel At(const ql::Image32& area, int32_t x, int32_t y)
{
    return Pixels(area)[static_cast<std::size_t>(y * area.width + x)];
}

TEST(DrawPreview, StretchesThePictureIntoItsBoxOnTheFaceInsideABlackFrame)
{
    ql::TImage32Buffer picture;
    ASSERT_TRUE(picture.Allocate(2, 1));
    // Taken four bytes to a pixel, low byte first, these are 0x00FF0000 and 0x000000FF; the drawn
    // copies carry alpha FF instead.
    const uint8_t pixels[8] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};  // red, blue; alpha 0
    std::memcpy(picture.Get()->pixels, pixels, sizeof pixels);
    ql::TImage32Buffer area;
    ASSERT_TRUE(area.Allocate(12, 12));

    route_map::DrawPreview(*picture.Get(), *area.Get());
    // Factor 4: an 8 x 4 box from (2, 4) to (10, 8).
    const ql::Image32& drawn = *area.Get();
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            Pixel expected = kFace;
            // The frame is tested first, so it wins over the face; each source pixel fills four
            // columns, x 2 to 5 and 6 to 9.
            if (x == 0 || y == 0 || x == 11 || y == 11)
                expected = kFrame;
            else if (x >= 2 && x < 10 && y >= 4 && y < 8)
                expected = x < 6 ? 0xFFFF0000 : 0xFF0000FF;
            EXPECT_EQ(At(drawn, x, y), expected);
        }
    }
}

TEST(DrawPreview, WithoutAPictureDrawsTheFaceAndTheFrame)
{
    ql::TImage32Buffer nothing;
    ql::TImage32Buffer area;
    ASSERT_TRUE(area.Allocate(3, 3));
    route_map::DrawPreview(*nothing.Get(), *area.Get());
    // In a 3 x 3 area only the centre pixel lies inside the frame.
    EXPECT_EQ(Pixels(*area.Get()),
              (std::vector<Pixel>{kFrame, kFrame, kFrame, kFrame, kFace, kFrame, kFrame, kFrame, kFrame}));
}

}  // namespace
