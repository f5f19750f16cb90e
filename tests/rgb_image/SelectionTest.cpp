// Selection on RGB pictures: the flood and the selections by likeness, which
// compare whole runs of pixels through the model, give exactly the masks of
// their plain definitions, cell by cell through the cell interface.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MatrixMask.h"
#include "RGBImageTestSupport.h"
#include "matrix/PlainSelection.h"
#include "support/ByteCell.h"

namespace rgb_image_test {
namespace {

using matrix::MatrixMask;
using matrix_test::MaskState;
using matrix_test::StateOf;

// A picture of a few colours at a few alphas, so that regions form.
Picture FewColours(int width, int height, uint32_t seed)
{
    const Pixel colours[] = {0xFF102030, 0xFF102031, 0x80102030, 0x00000000, 0x00FFFFFF, 0xFFFFFFFF};
    Picture picture = Noise(width, height, seed);
    for (Pixel& pixel : picture.pixels)
        pixel = colours[(pixel >> 24) % 6];
    return picture;
}

// Grey levels rising across the picture, opaque.
Picture Gradient(int width, int height)
{
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel level = static_cast<Pixel>((x * 3 + y) & 0xFF);
            picture.pixels.push_back(0xFF000000 | level << 16 | level << 8 | level);
        }
    return picture;
}

struct PictureCase {
    const char* name;
    Picture picture;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class SelectionEquivalence : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SelectionEquivalence, GivesThePlainMasks)
{
    const Picture& picture = GetParam().picture;
    RGBImageModel model;
    Paint(model, picture);
    const std::vector<ql::Point> seeds = {
        {0, 0}, {picture.width - 1, picture.height - 1}, {picture.width / 2, picture.height / 2}, {picture.width - 1, 0}};
    // 0 selects nothing; 1 only equal pixels; 256 takes a red difference of
    // up to 255 * 255; 70000 and more join colours far apart.
    for (int tolerance : {0, 1, 256, 70000, 130306})
        for (const ql::Point seed : seeds) {
            SCOPED_TRACE("tolerance " + std::to_string(tolerance) + ", seed (" + std::to_string(seed.x) + ", " +
                         std::to_string(seed.y) + ")");
            MatrixMask mask;
            mask.FitToModel(&model);
            mask.FillRect(255, {0, 0, picture.width / 3, picture.height / 3});
            const MaskState flooded = matrix_test::PlainFlood(StateOf(mask), &model, seed, tolerance);
            mask.FloodFill(255, &model, seed, tolerance);
            ASSERT_EQ(StateOf(mask), flooded) << "flood";
            const MaskState similar = matrix_test::PlainSelectSimilar(StateOf(mask), &model, seed, tolerance, 0);
            mask.SelectSimilar(0, &model, seed, tolerance);
            ASSERT_EQ(StateOf(mask), similar) << "similar";
            rgb_image::RGBImageCell sample;
            sample.value = picture.pixels[static_cast<size_t>(seed.y) * picture.width + seed.x] ^ 0x00000101;
            const MaskState matching = matrix_test::PlainSelect(StateOf(mask), &model, &sample, tolerance, 255);
            mask.SelectMatching(&model, &sample, tolerance);
            ASSERT_EQ(StateOf(mask), matching) << "matching";
        }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SelectionEquivalence,
                         ::testing::Values(PictureCase{"few_colours", FewColours(70, 40, 3)},
                                           PictureCase{"few_colours_in_one_row", FewColours(300, 1, 5)},
                                           PictureCase{"gradient", Gradient(131, 20)},
                                           PictureCase{"noise", Noise(65, 33, 8)},
                                           PictureCase{"transparent", Filled(129, 7, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sample the model does not compare in runs: its own Compare finds every
// cell alike.
class AlikeCell : public test_support::ByteCell {
public:
    int Compare(ql::ICell*) override { return 0; }
};

TEST(RGBSelection, SampleOfAnotherKindIsComparedCellByCell)
{
    RGBImageModel model;
    Paint(model, Noise(9, 4, 2));
    MatrixMask mask;
    mask.FitToModel(&model);
    AlikeCell sample;
    mask.SelectMatching(&model, &sample, 1);
    ql::Rect bounds{0, 0, 0, 0};
    EXPECT_TRUE(mask.GetSelectionBounds(&bounds));
    EXPECT_EQ(bounds, (ql::Rect{0, 0, 9, 4}));
}

// On a large picture a click selects its small region and the bounds are
// found without a look at the rest.
TEST(RGBSelection, FloodOfASmallRegionInALargePicture)
{
    RGBImageModel model;
    Paint(model, Filled(2000, 1500, 0));
    ql::Image32& image = *model.GetImage();
    for (const ql::Point at : {ql::Point{1000, 700}, ql::Point{1001, 700}, ql::Point{1000, 701}, ql::Point{1001, 701}})
        rgb_image::StorePixel(image.rows[at.y] + 4 * at.x, 0xFF0000FF);
    MatrixMask mask;
    mask.FitToModel(&model);
    mask.FloodFill(255, &model, {1001, 701}, 1);
    ql::Rect bounds{0, 0, 0, 0};
    EXPECT_TRUE(mask.GetSelectionBounds(&bounds));
    EXPECT_EQ(bounds, (ql::Rect{1000, 700, 1002, 702}));
    EXPECT_EQ(mask.GetBitmap()->Row(701)[1001], 255);
    EXPECT_EQ(mask.GetBitmap()->Row(702)[1001], 0);
}

}  // namespace
}  // namespace rgb_image_test
