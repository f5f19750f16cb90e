/*
 * Checks matrix addresses and how grid sizes reach masks: a new address sits at the origin and
 * copies only other matrix addresses, signed sizes become magnitudes in GridSizeOf and in mask
 * bitmaps, a refit mask keeps its selection flag until its bounds are recalculated, and the mask
 * property is an empty record.
 */
#include "MatrixTestSupport.h"

namespace matrix_test {
namespace {

// An address of some other kind of model.
class NodeAddress : public ql::IAddress {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::IAddress* NewInstance() override { return new NodeAddress(); }
    void CopyFrom(ql::IAddress*) override {}
};

ql::Point LocationOf(matrix::IMatrixAddress& address)
{
    // Pre-filled with -7, -7 so that a GetLocation leaving the buffer untouched shows up as a
    // wrong location.
    ql::Point at{-7, -7};
    return *address.GetLocation(&at);
}

TEST(MatrixAddress, StartsAtTheOrigin)
{
    TipLikeModel model;
    const ql::Owned<ql::IAddress> made(model.CreateAddress());
    auto* address = dynamic_cast<matrix::IMatrixAddress*>(made.get());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(LocationOf(*address), (ql::Point{0, 0}));
}

TEST(MatrixAddress, CopiesAnotherGridPositionOnly)
{
    matrix::TMatrixAddress source;
    source.SetLocation({3, -2});
    const ql::Owned<ql::IAddress> copy(source.NewInstance());
    copy->CopyFrom(&source);
    EXPECT_EQ(LocationOf(static_cast<matrix::IMatrixAddress&>(*copy)), (ql::Point{3, -2}));
    NodeAddress node;
    // Another kind of address and nullptr are both ignored, so the copied position 3, -2 stays.
    copy->CopyFrom(&node);
    copy->CopyFrom(nullptr);
    EXPECT_EQ(LocationOf(static_cast<matrix::IMatrixAddress&>(*copy)), (ql::Point{3, -2}));
}

// A model that reports its size as it was given, sign and all.
class SignedSizeModel : public TipLikeModel {
public:
    ql::Point reported{0, 0};
    void GetGridSize(ql::Point* out) override { *out = reported; }
};

TEST(GridSize, IsTakenAsMagnitudes)
{
    SignedSizeModel model;
    // A mask without cells is 0 x 0.
    const struct {
        ql::Point reported;
        ql::Point taken;
        ql::Point mask;
    } cases[] = {{{-4, -2}, {4, 2}, {4, 2}},
                 {{-3, 2}, {3, 2}, {3, 2}},
                 {{INT32_MIN, 5}, {0, 5}, {0, 0}},
                 {{0, 0}, {0, 0}, {0, 0}}};
    // INT32_MIN has no positive int32 counterpart, so its magnitude is taken as 0; a 0-wide grid
    // gives a mask without cells, 0 x 0.
    for (const auto& c : cases) {
        model.reported = c.reported;
        EXPECT_EQ(matrix::GridSizeOf(&model), c.taken);
        matrix::MatrixMask mask;
        mask.FitToModel(&model);
        EXPECT_EQ(mask.GetBitmap()->Width(), c.mask.x);
        EXPECT_EQ(mask.GetBitmap()->Height(), c.mask.y);
    }
}

TEST(MaskBitmapSize, TakesMagnitudesAndKeepsBytesAtTheSameSize)
{
    matrix::MaskBitmap bitmap;
    ASSERT_TRUE(bitmap.Resize(-5, -2));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Stride(), 8);
    bitmap.Row(1)[4] = 9;
    // Resizing to the same magnitudes keeps the bytes, so the 9 at row 1, column 4 survives.
    ASSERT_TRUE(bitmap.Resize(5, 2));
    EXPECT_EQ(bitmap.Row(1)[4], 9);
    // Both failing resizes, one with no magnitude and one of 100000 x 100000 cells, return false
    // and leave size and contents unchanged.
    EXPECT_FALSE(bitmap.Resize(INT32_MIN, 1));
    EXPECT_FALSE(bitmap.Resize(100000, 100000));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Row(1)[4], 9);
}

TEST(MaskFit, MatchesTheModelWithNothingSetButKeepsTheFlags)
{
    TipLikeModel model;
    model.SetGridSize({3, 3});
    matrix::MatrixMask mask;
    mask.FitToModel(&model);
    mask.FillRect(255, {0, 0, 2, 2});
    model.SetGridSize({4, 1});
    // Refitting to 4 x 1 clears every cell, yet HasSelection stays true until RecalcBounds rescans
    // the new area.
    mask.FitToModel(&model);
    EXPECT_EQ(Picture(mask), (std::vector<std::string>{"...."}));
    EXPECT_TRUE(mask.HasSelection());
    mask.RecalcBounds({0, 0, 4, 1});
    EXPECT_FALSE(mask.HasSelection());
}

TEST(MaskProperty, IsAnEmptyRecordTheMaskIgnores)
{
    matrix::MatrixMask mask;
    const ql::Owned<ql::IMaskProperty> property(mask.CreateProperty());
    auto* record = dynamic_cast<matrix::MatrixMaskProperty*>(property.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->data.value, 0);
    const ql::Owned<ql::IMask> other(mask.NewInstance());
    EXPECT_TRUE(mask.IsSameKind(other.get()));
}

}  // namespace
}  // namespace matrix_test
