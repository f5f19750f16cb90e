/*
 * Keeps a byte-per-cell selection mask together with a selected flag, a bounds rectangle and
 * boundsHoldAll, which records whether bounds is known to enclose every non-zero byte. Drawing
 * calls clip through the shapes helpers and then pass the drawn area to Changed, which rescans
 * only the old bounds joined with that area. Selection calls combine similarity rows or another
 * mask's bytes, then rescan as much as their change can reach. Records hold an 8-byte
 * little-endian width and height followed by the raw bytes, and Read validates the size before
 * taking any memory.
 */
#include "MatrixMask.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "GridGeometry.h"
#include "MaskSelect.h"
#include "MaskShapes.h"

namespace matrix {

namespace {

// Reads and writes of the record's data go in pieces of this size, so memory
// is taken only as the bytes arrive.
constexpr int64_t kRecordChunk = int64_t{1} << 20;

// Least significant byte first, negative values as their two's complement bits: 300 (0x12C) is
// written as 2C 01 00 00.
void PutInt32(uint8_t* at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Inverse of PutInt32: the four bytes are reassembled as unsigned and then reinterpreted as
// signed.
int32_t GetInt32(const uint8_t* at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// The vector grows by at most kRecordChunk per read, so 2.5 MiB arrives as 1, 1 and 0.5 MiB
// pieces. A failed allocation returns false, and out may then hold only part of the data.
bool ReadData(ql::IReader* reader, int64_t count, std::vector<uint8_t>& out)
{
    try {
        for (int64_t done = 0; done < count;) {
            const int64_t piece = std::min(kRecordChunk, count - done);
            out.resize(static_cast<size_t>(done + piece));
            reader->ReadBytes(out.data() + done, static_cast<int>(piece));
            done += piece;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Index of the first non-zero byte of row[from, to), or to.
int FirstNonZero(const uint8_t* row, int from, int to)
{
    // Skips eight zero bytes per test, using memcpy to avoid an unaligned load, then finds the
    // exact byte one at a time. With the first non-zero at 13, the word at 8 is non-zero, so x
    // stops at 8 and the byte loop ends on 13.
    int x = from;
    for (; x + 8 <= to; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (word)
            break;
    }
    while (x < to && !row[x])
        ++x;
    return x;
}

// Index of the last non-zero byte of row[from, to); from must hold one.
int LastNonZero(const uint8_t* row, int from, int to)
{
    // Never goes below from, because the caller has already found a non-zero byte there.
    int x = to - 1;
    while (x > from && !row[x])
        --x;
    return x;
}

// Whether every cell of inner (clipped, possibly empty) lies in outer.
bool Encloses(const ql::Rect& outer, const ql::Rect& inner)
{
    // An empty inner rectangle counts as enclosed, so a mask with nothing selected keeps
    // boundsHoldAll true.
    return inner == ql::kEmptyRect || (outer.left <= inner.left && outer.top <= inner.top &&
                                       outer.right >= inner.right && outer.bottom >= inner.bottom);
}

}  // namespace

bool MatrixMask::IsSameKind(ql::IMask* other) { return dynamic_cast<MatrixMask*>(other) != nullptr; }

ql::IMask* MatrixMask::NewInstance() { return new (std::nothrow) MatrixMask(); }

void MatrixMask::CopyFrom(ql::IMask* source)
{
    // The bitmap is copied first; if that fails, the flag and bounds keep values that still
    // describe this mask's own bytes.
    auto* other = dynamic_cast<MatrixMask*>(source);
    if (!other || other == this || !bitmap.CopyFrom(other->bitmap))
        return;
    selected = other->selected;
    bounds = other->bounds;
    boundsHoldAll = other->boundsHoldAll;
}

ql::IMaskProperty* MatrixMask::CreateProperty() { return new (std::nothrow) MatrixMaskProperty(); }

bool MatrixMask::Write(ql::IWriter* writer, int* version)
{
    // The size header must come before the bytes, because Read takes the count it allocates from
    // it.
    uint8_t size[8];
    PutInt32(size, bitmap.Width());
    PutInt32(size + 4, bitmap.Height());
    writer->WriteBytes(size, sizeof size);
    writer->WriteBytes(bitmap.Data(), static_cast<int>(bitmap.ByteSize()));
    *version = kRecordVersion;
    return true;
}

// The stored size is checked before anything is allocated: a negative side
// or one longer than a grid's refuses the record and leaves the mask empty.
bool MatrixMask::Read(ql::IReader* reader, int)
{
    uint8_t size[8] = {};
    reader->ReadBytes(size, sizeof size);
    const int32_t width = GetInt32(size);
    const int32_t height = GetInt32(size + 4);
    // A negative count is how BytesFor refuses a size. CanRead then checks that the reader holds
    // that many bytes before ReadData allocates for them.
    const int64_t count = MaskBitmap::BytesFor(width, height);
    std::vector<uint8_t> data;
    if (count < 0 || !ql::CanRead(reader, count) || !ReadData(reader, count, data) ||
        !bitmap.Adopt(width, height, std::move(data))) {
        Reset();
        return false;
    }
    // The flag and bounds are not derived from the bytes just read, so they can no longer be
    // trusted to hold all of them.
    boundsHoldAll = false;
    return true;
}

void MatrixMask::FitToModel(ql::IModel* model)
{
    auto* grid = dynamic_cast<IMatrixModel*>(model);
    if (!grid)
        return;
    const ql::Point size = GridSizeOf(grid);
    // A failed resize leaves an empty mask rather than a bitmap whose size differs from the grid.
    if (!bitmap.Resize(size.x, size.y)) {
        Reset();
        return;
    }
    bitmap.Fill(0);
    // The bitmap is all zero here, so whatever the bounds hold, they hold every non-zero byte.
    boundsHoldAll = true;
}

bool MatrixMask::GetSelectionBounds(ql::Rect* out)
{
    if (!selected)
        return false;
    GetBounds(out);
    return true;
}

void MatrixMask::SelectAll(ql::IModel*, bool select)
{
    // Selecting fills the whole grid with 255. Deselecting zeroes only the cells inside the
    // bounds, clipped to the bitmap.
    if (select) {
        shapes::FillBox(bitmap, 255, WholeGrid());
        bounds = WholeGrid();
        selected = true;
        return;
    }
    shapes::FillBox(bitmap, 0, ClipToGrid(bounds, bitmap.Width(), bitmap.Height()));
    bounds = ql::kEmptyRect;
    selected = false;
}

void MatrixMask::SelectMatching(ql::IModel* model, ql::ICell* sample, int tolerance)
{
    auto* grid = dynamic_cast<IMatrixModel*>(model);
    if (!grid || !sample)
        return;
    // The similarity bytes are ORed in, so cells already selected stay selected; the whole grid is
    // then rescanned.
    select::ForEachSimilarRow(grid, sample, tolerance, bitmap.Width(), bitmap.Height(),
                              [&](int y, const uint8_t* similar, int width) {
                                  uint8_t* row = bitmap.Row(y);
                                  for (int x = 0; x < width; ++x)
                                      row[x] |= similar[x];
                              });
    RecalcBounds(WholeGrid());
}

void MatrixMask::InvertSelection(ql::IModel*)
{
    // Each byte becomes 255 minus itself, so cells outside the old bounds can become selected,
    // which is why the whole grid is rescanned.
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = static_cast<uint8_t>(~row[x]);
    }
    RecalcBounds(WholeGrid());
}

void MatrixMask::MergeSelection(ql::IMask* source)
{
    auto* other = dynamic_cast<MatrixMask*>(source);
    if (!other)
        return;
    // Adds with saturation only over the other mask's bounds clipped to both bitmaps: 200 + 100
    // gives 255. The bounds are united rather than rescanned.
    const int width = std::min(bitmap.Width(), other->bitmap.Width());
    const int height = std::min(bitmap.Height(), other->bitmap.Height());
    const ql::Rect area = ClipToGrid(other->bounds, width, height);
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = bitmap.Row(y);
        const uint8_t* add = other->bitmap.Row(y);
        for (int x = area.left; x < area.right; ++x)
            row[x] = static_cast<uint8_t>(std::min(255, row[x] + add[x]));
    }
    selected = selected || other->selected;
    bounds = ql::UniteRects(bounds, other->bounds);
}

void MatrixMask::SubtractSelection(ql::IMask* source)
{
    auto* other = dynamic_cast<MatrixMask*>(source);
    if (!other)
        return;
    // Subtraction is floored at 0 (100 - 180 gives 0) and can only clear bytes, so rescanning the
    // old bounds is enough.
    const int width = std::min(bitmap.Width(), other->bitmap.Width());
    const int height = std::min(bitmap.Height(), other->bitmap.Height());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.Row(y);
        const uint8_t* take = other->bitmap.Row(y);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uint8_t>(std::max(0, row[x] - take[x]));
    }
    RecalcBounds(bounds);
}

void MatrixMask::FillRect(uint8_t value, const ql::Rect& area)
{
    // A rectangle given corner to corner in either order is normalised before drawing; the drawn
    // box joins the rescan.
    const ql::Rect box = ql::NormalizeRect(area);
    shapes::FillBox(bitmap, value, box);
    Changed(box);
}

void MatrixMask::FrameRect(uint8_t value, const ql::Rect& area)
{
    const ql::Rect box = ql::NormalizeRect(area);
    shapes::FrameBox(bitmap, value, box);
    Changed(box);
}

void MatrixMask::FillEllipse(uint8_t value, const ql::Rect& area)
{
    const ql::Rect box = ql::NormalizeRect(area);
    shapes::FillEllipse(bitmap, value, box);
    Changed(box);
}

void MatrixMask::FrameEllipse(uint8_t value, const ql::Rect& area)
{
    const ql::Rect box = ql::NormalizeRect(area);
    shapes::FrameEllipse(bitmap, value, box);
    Changed(box);
}

void MatrixMask::FillRow(uint8_t value, int row)
{
    shapes::FillRun(bitmap, value, row, 0, bitmap.Width());
    // Row y covers cells [y, y + 1).
    Changed(CellRect(0, row, bitmap.Width(), int64_t{row} + 1));
}

void MatrixMask::FillColumn(uint8_t value, int column)
{
    shapes::FillColumnSegment(bitmap, value, column, 0, bitmap.Height());
    Changed(CellRect(column, 0, int64_t{column} + 1, bitmap.Height()));
}

void MatrixMask::DrawLine(uint8_t value, const ql::Point& from, const ql::Point& to)
{
    shapes::Line(bitmap, value, from, to);
    // The box spans both end points inclusive, hence +1 on the exclusive right and bottom.
    Changed(CellRect(std::min(from.x, to.x), std::min(from.y, to.y), int64_t{std::max(from.x, to.x)} + 1,
                     int64_t{std::max(from.y, to.y)} + 1));
}

void MatrixMask::DrawPolyline(uint8_t value, const ql::Point* points, int count)
{
    // A null array is treated as no points, so neither the drawing nor PointsBox reads it.
    if (!points)
        count = 0;
    for (int i = 0; i + 1 < count; ++i)
        shapes::Line(bitmap, value, points[i], points[i + 1]);
    Changed(shapes::PointsBox(points, count, bitmap.Width(), bitmap.Height()));
}

void MatrixMask::FillPolygon(uint8_t value, const ql::Point* points, int count)
{
    if (!points)
        count = 0;
    shapes::Polygon(bitmap, value, points, count);
    Changed(shapes::PointsBox(points, count, bitmap.Width(), bitmap.Height()));
}

// The filled cells take the similarity byte of the seed, not value: a flood
// from a cell that matches selects its region, one from a cell that does
// not (tolerance 0) deselects it. Only the cells the flood reaches are
// compared, and when the bounds held every non-zero byte before, only they
// and the filled cells are rescanned: the bounds come out as a rescan of
// the whole grid would give them.
void MatrixMask::FloodFill(uint8_t, IMatrixModel* model, const ql::Point& seed, int tolerance)
{
    if (!model || !bitmap.Contains(seed.x, seed.y))
        return;
    // The seed's content is copied before the flood, so the reference stays fixed while cells are
    // compared.
    const ql::Owned<ql::ICell> reference = select::CopyCellAt(model, seed);
    if (!reference)
        return;
    select::SimilarCells cells(model, reference.get(), tolerance);
    select::SimilarityRows similarity(cells, bitmap.Width(), bitmap.Height());
    if (!cells.IsValid() || !similarity.IsValid())
        return;
    const ql::Rect filled = select::FloodSpans(bitmap, similarity, seed);
    // Bounds that may miss non-zero bytes force a full rescan. Otherwise the old bounds plus the
    // filled area cover every byte that can be non-zero.
    if (!boundsHoldAll)
        RecalcBounds(WholeGrid());
    else
        RecalcBounds(bounds == ql::kEmptyRect ? filled : ql::UniteRects(bounds, filled));
}

void MatrixMask::SelectSimilar(uint8_t value, IMatrixModel* model, const ql::Point& seed, int tolerance)
{
    if (!model || !bitmap.Contains(seed.x, seed.y))
        return;
    const ql::Owned<ql::ICell> reference = select::CopyCellAt(model, seed);
    if (!reference)
        return;
    select::ForEachSimilarRow(model, reference.get(), tolerance, bitmap.Width(), bitmap.Height(),
                              [&](int y, const uint8_t* similar, int width) {
                                  uint8_t* row = bitmap.Row(y);
                                  for (int x = 0; x < width; ++x)
                                      row[x] = static_cast<uint8_t>((row[x] & ~similar[x]) | (value & similar[x]));
                              });
    RecalcBounds(WholeGrid());
}

void MatrixMask::SetValue(uint8_t value, const ql::Point& at)
{
    if (!bitmap.Contains(at.x, at.y))
        return;
    bitmap.Row(at.y)[at.x] = value;
    if (value)
        selected = true;
    const ql::Rect cell{at.x, at.y, at.x + 1, at.y + 1};
    // A zero value still widens the bounds, so they stay a superset that later rescans can shrink.
    bounds = bounds == ql::kEmptyRect ? cell : ql::UniteRects(bounds, cell);
}

ql::Rect* MatrixMask::GetBounds(ql::Rect* out)
{
    *out = bounds;
    return out;
}

// Looks only inside the hint (clipped to the grid). When it finds nothing
// the bounds become the all-zero rectangle, so that "nothing selected" has
// one form and cropping to it keeps the layer as it is. The new bounds hold
// every non-zero byte when the whole grid was looked at, or when the old
// ones did and lay inside the hint.
void MatrixMask::RecalcBounds(const ql::Rect& hint)
{
    const ql::Rect area = ClipToGrid(hint, bitmap.Width(), bitmap.Height());
    const ql::Rect old = ClipToGrid(bounds, bitmap.Width(), bitmap.Height());
    boundsHoldAll = area == ClipToGrid(WholeGrid(), bitmap.Width(), bitmap.Height()) ||
                    (boundsHoldAll && Encloses(area, old));
    // found starts inside out, with left at area.right and right at area.left, so the first
    // non-zero row sets all four sides. Rows 2 and 5 with bytes at x 3..7 give {3, 2, 8, 6}.
    ql::Rect found{area.right, area.bottom, area.left, area.top};
    selected = false;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* row = bitmap.Row(y);
        const int first = FirstNonZero(row, area.left, area.right);
        if (first == area.right)
            continue;
        const int last = LastNonZero(row, first, area.right);
        found = ql::Rect{std::min(found.left, first), std::min(found.top, y), std::max(found.right, last + 1),
                         std::max(found.bottom, y + 1)};
        selected = true;
    }
    bounds = selected ? found : ql::kEmptyRect;
}

void MatrixMask::Changed(const ql::Rect& affected)
{
    // The union covers both the old selection and the drawn area, since drawing with 0 can clear
    // cells inside the old bounds.
    bounds = ql::UniteRects(bounds, affected);
    RecalcBounds(bounds);
}

void MatrixMask::Reset()
{
    // An empty bitmap holds no non-zero byte, so boundsHoldAll is set to true.
    bitmap.Clear();
    selected = false;
    bounds = ql::kEmptyRect;
    boundsHoldAll = true;
}

}  // namespace matrix
