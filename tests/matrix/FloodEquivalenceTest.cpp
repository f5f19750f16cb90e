// The flood compares only the cells it reaches and rescans only what it may
// have changed; it, and the selections by likeness, must still give exactly
// the mask their plain definitions give, whatever the mask held before.
#include <ostream>
#include <string>

#include "MatrixTestSupport.h"
#include "PlainSelection.h"
#include "support/ByteStream.h"

namespace matrix_test {
namespace {

using matrix::MatrixMask;

// A grid of values 0 to values - 1 from a small generator: regions of every
// shape, many of them touching only at corners.
void FillRandom(TipLikeModel& model, int width, int height, int values, uint32_t seed)
{
    model.SetGridSize({width, height});
    uint32_t state = seed;
    for (uint8_t& cell : model.cells) {
        state = state * 1664525u + 1013904223u;
        cell = static_cast<uint8_t>((state >> 24) % values);
    }
}

// What the mask holds before the selection is made.
struct Start {
    const char* name;
    void (*prepare)(MatrixMask& mask, int columns, int rows);
};

void Fresh(MatrixMask& mask, int columns, int rows) { Fit(mask, columns, rows); }

void SelectedBefore(MatrixMask& mask, int columns, int rows)
{
    Fit(mask, columns, rows);
    mask.FillRect(255, {1, 1, columns / 2, rows / 2});
    mask.SetValue(90, {columns - 1, rows - 1});
}

// Bytes read from a record lie outside the bounds, which reading does not
// touch.
void ReadFromARecord(MatrixMask& mask, int columns, int rows)
{
    MatrixMask written;
    Fit(written, columns, rows);
    written.FillEllipse(200, {0, 0, columns, rows});
    written.SetValue(255, {columns - 1, 0});
    test_support::ByteWriter writer;
    int version = 0;
    written.Write(&writer, &version);
    test_support::ByteReader reader(writer.bytes);
    ASSERT_TRUE(mask.Read(&reader, version));
}

// A rescan that left out part of the old bounds.
void RescannedInPart(MatrixMask& mask, int columns, int rows)
{
    Fit(mask, columns, rows);
    mask.FillRect(255, {0, 0, columns, rows});
    mask.RecalcBounds({0, 0, 1, 1});
}

const Start kStarts[] = {{"fresh", Fresh},
                         {"selected_before", SelectedBefore},
                         {"read_from_a_record", ReadFromARecord},
                         {"rescanned_in_part", RescannedInPart}};

struct GridCase {
    const char* name;
    int width;
    int height;
    int values;
    ql::Point mask;  // the mask's columns and rows
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class FloodEquivalence : public ::testing::TestWithParam<GridCase> {
protected:
    // Seeds at the corners, the middle and a cell outside the mask.
    std::vector<ql::Point> Seeds() const
    {
        const GridCase& c = GetParam();
        return {{0, 0}, {c.mask.x - 1, c.mask.y - 1}, {c.mask.x / 2, c.mask.y / 2}, {c.mask.x - 1, 0}, {-1, 0}};
    }
};

TEST_P(FloodEquivalence, FloodAndSelectionsGiveThePlainMasks)
{
    const GridCase& c = GetParam();
    TipLikeModel model;
    FillRandom(model, c.width, c.height, c.values, static_cast<uint32_t>(c.width * 131 + c.height));
    for (const Start& start : kStarts)
        for (int tolerance : {0, 1, 2, 1000})
            for (const ql::Point seed : Seeds()) {
                SCOPED_TRACE(std::string(start.name) + ", tolerance " + std::to_string(tolerance) + ", seed (" +
                             std::to_string(seed.x) + ", " + std::to_string(seed.y) + ")");
                MatrixMask mask;
                start.prepare(mask, c.mask.x, c.mask.y);
                const MaskState flooded = PlainFlood(StateOf(mask), &model, seed, tolerance);
                mask.FloodFill(255, &model, seed, tolerance);
                ASSERT_EQ(StateOf(mask), flooded) << "flood";
                const MaskState similar = PlainSelectSimilar(StateOf(mask), &model, seed, tolerance, 77);
                mask.SelectSimilar(77, &model, seed, tolerance);
                ASSERT_EQ(StateOf(mask), similar) << "similar";
                ByteCell sample;
                sample.value = 1;
                const MaskState matching = PlainSelect(StateOf(mask), &model, &sample, tolerance, 255);
                mask.SelectMatching(&model, &sample, tolerance);
                ASSERT_EQ(StateOf(mask), matching) << "matching";
            }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, FloodEquivalence,
    ::testing::Values(GridCase{"few_values_across_blocks", 70, 9, 2, {70, 9}},
                      GridCase{"many_values", 33, 17, 4, {33, 17}},
                      GridCase{"one_column", 1, 50, 2, {1, 50}},
                      GridCase{"wide_rows", 200, 6, 2, {200, 6}},
                      GridCase{"mask_larger_than_the_model", 65, 8, 2, {70, 12}},
                      GridCase{"mask_smaller_than_the_model", 80, 10, 2, {66, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// A grid that counts the cells it is asked for.
class CountingModel : public TipLikeModel {
public:
    void GetCell(ql::IAddress* at, ql::ICell* out) override
    {
        ++reads;
        TipLikeModel::GetCell(at, out);
    }

    long reads = 0;
};

// One click that selects a 2 x 2 region of a 1000 x 1000 grid looks at the
// cells around the region, not at the grid.
TEST(FloodCost, ComparesOnlyCellsNearTheRegion)
{
    CountingModel model;
    model.SetGridSize({1000, 1000});
    for (const ql::Point at : {ql::Point{500, 500}, ql::Point{501, 500}, ql::Point{500, 501}, ql::Point{501, 501}})
        model.Cell(at) = 1;
    MatrixMask mask;
    mask.FitToModel(&model);
    mask.FloodFill(255, &model, {501, 501}, 1);
    EXPECT_LT(model.reads, 1000);
    EXPECT_EQ(BoundsOf(mask), (ql::Rect{500, 500, 502, 502}));
    EXPECT_TRUE(mask.HasSelection());
}

}  // namespace
}  // namespace matrix_test
