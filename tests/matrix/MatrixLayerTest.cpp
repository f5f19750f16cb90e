/*
 * Checks the layer template over a test model, a cell-size view and a mask. It covers merging
 * another layer's cells at its pixel position, cropping to the selection, deleting the selection,
 * copying content, and what happens when no parts are set. GridLayer builds each layer from a
 * picture of cells, where a character is a cell's value and '.' is an empty cell. A merge converts
 * the other layer's pixel position to cells using that layer's own cell size, and it skips the
 * other layer's empty cells.
 */
#include "MatrixLayer.h"
#include "MatrixTestSupport.h"

namespace matrix_test {
namespace {

using Rows = std::vector<std::string>;
using TipLikeLayer = matrix::TMatrixLayer<TipLikeModel>;

// A layer with its three parts; the parts belong to the test, as they
// belong to the plug-in manager in the product.
template <class Model>
struct GridLayer {
    // The layer is handed the addresses of this object's own model, view and mask, after the model
    // is loaded and the mask fitted to it.
    explicit GridLayer(const Rows& cells, ql::Extent cellSize = {16, 16}, ql::Point position = {0, 0})
    {
        model.cellSize = cellSize;
        model.Load(cells);
        mask.FitToModel(&model);
        layer.SetModel(&model);
        layer.SetView(&view);
        layer.SetMask(&mask);
        layer.SetPosition(&position);
    }

    Model model;
    CellSizeView view;
    matrix::MatrixMask mask;
    // Declared last, so it is destroyed before the parts whose addresses it was given.
    matrix::TMatrixLayer<Model> layer;
};

using TipLayer = GridLayer<TipLikeModel>;

// position is B's pixel position, opacity is B's opacity, and expected is A's cells after the
// merge.
struct MergeCase {
    const char* name;
    ql::Point position;
    int opacity;
    Rows expected;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }


class LayerMerge : public ::testing::TestWithParam<MergeCase> {};

// B's 2 x 2 cells laid over A's 4 x 2 grid of 16-pixel tips; B's empty cell
// leaves A's cell as it was.
TEST_P(LayerMerge, LaysTheOtherCellsWhereTheyFallOnThePage)
{
    const MergeCase& c = GetParam();
    TipLayer a({"1111", "1111"});
    TipLayer b({"2.", "34"}, {16, 16}, c.position);
    b.layer.SetOpacity(c.opacity);
    ASSERT_TRUE(a.layer.CanMerge(&b.layer));
    a.layer.Merge(&b.layer);
    EXPECT_EQ(a.model.Rows(), c.expected) << c.name;
}

// B's position is divided by the 16-pixel tips with truncation. At {48, 16}, only B's '2' lands,
// at (3, 1). At {-16, 0}, only B's '4' lands, at (0, 1). At {-8, 0}, -8 truncates to 0, so the
// result matches the origin case.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerMerge,
    ::testing::Values(MergeCase{"at the origin", {0, 0}, 255, {"2111", "3411"}},
                      MergeCase{"32 pixels to the right", {32, 0}, 255, {"1121", "1134"}},
                      MergeCase{"hanging over the right edge", {48, 16}, 255, {"1111", "1112"}},
                      MergeCase{"one tip to the left", {-16, 0}, 255, {"1111", "4111"}},
                      MergeCase{"part of a tip to the left rounds towards zero", {-8, 0}, 255, {"2111", "3411"}},
                      MergeCase{"beside without overlap", {64, 0}, 255, {"1111", "1111"}},
                      MergeCase{"far away", {INT32_MIN, INT32_MAX}, 255, {"1111", "1111"}},
                      MergeCase{"at opacity 0", {0, 0}, 0, {"1111", "1111"}}));

// The other layer's position is converted with its own model's cells: 40
// pixels are cell 1 of 32-pixel tips, though cell 5 of this layer's.
TEST(LayerMerge, TakesTheOtherLayersCellSizeForItsPosition)
{
    TipLayer a({"1111", "1111"}, {8, 8});
    TipLayer b({"2"}, {32, 32}, {40, 8});
    a.layer.Merge(&b.layer);
    EXPECT_EQ(a.model.Rows(), (Rows{"1211", "1111"}));
}

TEST(LayerMerge, OnlyTheSameModelKindMerges)
{
    TipLayer a({"11"});
    GridLayer<OtherKindModel> other({"22"});
    EXPECT_FALSE(a.layer.CanMerge(&other.layer));
    // A null layer is refused as well, and merging either one leaves A's cells as loaded.
    EXPECT_FALSE(a.layer.CanMerge(nullptr));
    a.layer.Merge(&other.layer);
    a.layer.Merge(nullptr);
    EXPECT_EQ(a.model.Rows(), (Rows{"11"}));
}

const Rows kFiveByFive = {"12345", "6789a", "bcdef", "ghijk", "lmnop"};

TEST(LayerCrop, KeepsTheBoundsAndEmptiesTheUnselectedCells)
{
    TipLayer a(kFiveByFive);
    // The selected cells (2, 1) and (3, 2) bound the block {2, 1, 4, 3}. The crop keeps that 2 x 2
    // block, where '8' and 'e' were selected and '9' and 'd' were not.
    a.mask.SetValue(255, {2, 1});
    a.mask.SetValue(255, {3, 2});
    a.layer.CropToSelection();
    EXPECT_EQ(a.model.Rows(), (Rows{"8.", ".e"}));
    EXPECT_EQ(Picture(a.mask), (Rows{"#.", ".#"}));
    EXPECT_EQ(BoundsOf(a.mask), (ql::Rect{0, 0, 2, 2}));
    ql::Point position{-1, -1};
    // The layer's position stays at the origin after the crop.
    EXPECT_EQ(*a.layer.GetPosition(&position), (ql::Point{0, 0}));
}

TEST(LayerCrop, WithNothingSelectedKeepsTheLayer)
{
    TipLayer a(kFiveByFive);
    a.layer.CropToSelection();
    EXPECT_EQ(a.model.Rows(), kFiveByFive);
    a.mask.FillRect(255, {1, 1, 3, 3});
    // Filling and then clearing leaves nothing selected. The resize count stays at the one from
    // setup, so neither crop resized the model.
    a.mask.FillRect(0, {1, 1, 3, 3});
    a.layer.CropToSelection();
    EXPECT_EQ(a.model.Rows(), kFiveByFive);
    EXPECT_EQ(a.model.resizes, 1);
}

TEST(LayerCrop, BoundsOfACellSetToZeroKeepTheLayer)
{
    TipLayer a(kFiveByFive);
    // This sets the bounds to the cell but leaves the selected flag unset.
    a.mask.SetValue(0, {2, 2});
    a.layer.CropToSelection();
    EXPECT_EQ(a.model.Rows(), kFiveByFive);
    EXPECT_EQ(a.model.resizes, 1) << "only the layer's own setup resized it";
}

TEST(LayerCrop, StaleBoundsBeyondTheGridAreClipped)
{
    TipLayer a(kFiveByFive);
    a.mask.FillRect(255, {3, 3, 5, 5});
    a.model.SetGridSize({4, 4});
    a.model.Load({"1234", "5678", "9abc", "defg"});
    a.mask.FitToModel(&a.model);
    a.mask.SetValue(255, {3, 3});
    // The 3..5 fill came before the shrink to 4 x 4, and after the refit only (3, 3) is set, so
    // the crop yields the single cell 'g'.
    a.layer.CropToSelection();
    EXPECT_EQ(a.model.Rows(), (Rows{"g"}));
}

TEST(LayerDelete, EmptiesFullySelectedCellsOnly)
{
    TipLayer a({"1234", "5678"});
    a.mask.SetValue(255, {0, 0});
    // The byte 128 marks a partly selected cell, which keeps '7', while the 255 at (0, 0) empties
    // '1'. The mask itself is left unchanged.
    a.mask.SetValue(128, {2, 1});
    a.layer.DeleteSelection();
    EXPECT_EQ(a.model.Rows(), (Rows{".234", "5678"}));
    EXPECT_EQ(Picture(a.mask), (Rows{"#...", "..#."}));
}

TEST(LayerParts, CopyContentTakesModelAndMask)
{
    TipLayer source({"12", "34"});
    source.mask.SetValue(255, {1, 1});
    TipLayer copy({"."});
    // The one-cell copy takes on the source's 2 x 2 cells and its mask.
    copy.layer.CopyContentFrom(&source.layer);
    EXPECT_EQ(copy.model.Rows(), (Rows{"12", "34"}));
    EXPECT_EQ(Picture(copy.mask), (Rows{"..", ".#"}));
    GridLayer<OtherKindModel> other({"9"});
    // A layer over another model kind is refused, and the copied cells stay.
    copy.layer.CopyContentFrom(&other.layer);
    EXPECT_EQ(copy.model.Rows(), (Rows{"12", "34"}));
}

TEST(LayerParts, OperationsWithoutPartsDoNothing)
{
    // With no model, view or mask set, each operation below returns without effect, and
    // NewInstance makes a layer of the same type with its default opacity, visibility and
    // transient flag.
    TipLikeLayer bare;
    TipLayer other({"1"});
    bare.Merge(&other.layer);
    bare.CropToSelection();
    bare.DeleteSelection();
    bare.CopyContentFrom(&other.layer);
    const ql::Owned<ql::ILayer> fresh(bare.NewInstance());
    ASSERT_NE(dynamic_cast<TipLikeLayer*>(fresh.get()), nullptr);
    EXPECT_EQ(fresh->GetModel(), nullptr);
    EXPECT_EQ(fresh->GetOpacity(), 255);
    EXPECT_TRUE(fresh->IsVisible());
    EXPECT_TRUE(fresh->GetTransientFlag());
}

}  // namespace
}  // namespace matrix_test
