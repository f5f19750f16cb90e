#include "MaskSelect.h"

#include <cstdlib>
#include <cstring>

namespace matrix::select {

namespace {

// Similarity bytes are 0 or 255; a filled cell is marked with this third
// value, so it never matches again.
constexpr uint8_t kFilled = 1;

struct Span {
    int left;
    int right;  // inclusive
};

uint64_t Repeated(uint8_t byte) { return byte * 0x0101010101010101ull; }

// First index in [from, to) whose byte is not match, or to; eight bytes at
// a time through long runs.
int RunEnd(const uint8_t* row, int from, int to, uint8_t match)
{
    const uint64_t pattern = Repeated(match);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (word != pattern)
            break;
    }
    while (x < to && row[x] == match)
        ++x;
    return x;
}

// Lowest index in [limit, from] such that every byte from it to from is
// match; from must hold match.
int RunStart(const uint8_t* row, int from, int limit, uint8_t match)
{
    const uint64_t pattern = Repeated(match);
    int x = from;
    for (; x - 8 >= limit; x -= 8) {
        uint64_t word;
        std::memcpy(&word, row + x - 8, sizeof word);
        if (word != pattern)
            break;
    }
    while (x > limit && row[x - 1] == match)
        --x;
    return x;
}

Span Extend(const uint8_t* row, int width, int x, uint8_t match)
{
    return Span{RunStart(row, x, 0, match), RunEnd(row, x, width, match) - 1};
}

// Queues the first cell of every run of matching cells of a row under or
// over a span.
void QueueRuns(std::vector<ql::Point>& pending, const uint8_t* row, int y, const Span& span, uint8_t match)
{
    for (int x = span.left; x <= span.right;) {
        if (row[x] != match) {
            ++x;
            continue;
        }
        pending.push_back(ql::Point{x, y});
        x = RunEnd(row, x, span.right + 1, match);
    }
}

}  // namespace

bool IsSimilar(ql::ICell* reference, ql::ICell* cell, int tolerance)
{
    return std::llabs(static_cast<long long>(reference->Compare(cell))) < tolerance;
}

ql::Owned<ql::ICell> CopyCellAt(IMatrixModel* model, const ql::Point& at)
{
    const ql::Point grid = GridSizeOf(model);
    if (at.x < 0 || at.y < 0 || at.x >= grid.x || at.y >= grid.y)
        return nullptr;
    CellCursor cursor(model);
    if (!cursor.IsValid())
        return nullptr;
    ql::ICell* found = cursor.Load(at.x, at.y);
    ql::Owned<ql::ICell> copy(found->NewInstance());
    if (copy)
        copy->CopyFrom(found);
    return copy;
}

void FloodSpans(MaskBitmap& mask, std::vector<uint8_t>& similarity, const ql::Point& seed)
{
    const int width = mask.Width();
    const int height = mask.Height();
    const auto rowOf = [&](int y) { return similarity.data() + static_cast<size_t>(y) * width; };
    const uint8_t match = rowOf(seed.y)[seed.x];
    std::vector<ql::Point> pending{seed};
    while (!pending.empty()) {
        const ql::Point at = pending.back();
        pending.pop_back();
        uint8_t* row = rowOf(at.y);
        if (row[at.x] != match)
            continue;
        const Span span = Extend(row, width, at.x, match);
        const size_t length = static_cast<size_t>(span.right - span.left + 1);
        std::memset(row + span.left, kFilled, length);
        std::memset(mask.Row(at.y) + span.left, match, length);
        if (at.y > 0)
            QueueRuns(pending, rowOf(at.y - 1), at.y - 1, span, match);
        if (at.y + 1 < height)
            QueueRuns(pending, rowOf(at.y + 1), at.y + 1, span, match);
    }
}

}  // namespace matrix::select
