#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>

#include "MatrixTestSupport.h"

namespace matrix_test {
namespace {

using matrix::MatrixMask;
using Rows = std::vector<std::string>;
using Points = std::vector<ql::Point>;

struct ReferenceEdge {
    int64_t x;
    int64_t increment;
    size_t from;
    size_t to;
};

// The row the walk takes after y: the next one inside the grid; above it the
// next vertex row or row 0, whichever comes first, since nothing is drawn there.
int64_t NextRow(int64_t y, int64_t nextVertexRow) { return std::max(y + 1, std::min<int64_t>(nextVertexRow, 0)); }

void ReferenceVertex(const Points& points, size_t v, std::vector<ReferenceEdge>& active)
{
    const size_t count = points.size();
    const int64_t y = points[v].y;
    for (size_t n : {(v + count - 1) % count, (v + 1) % count}) {
        if (points[n].y > y) {
            const int64_t increment = (int64_t{points[n].x} - points[v].x) * 256 / (points[n].y - y);
            active.push_back(ReferenceEdge{int64_t{points[v].x} * 256, increment, v, n});
            continue;
        }
        const auto ending = std::find_if(active.begin(), active.end(),
                                         [&](const ReferenceEdge& edge) { return edge.from == n && edge.to == v; });
        if (ending != active.end())
            active.erase(ending);
    }
}

void ReferenceRow(std::vector<ReferenceEdge>& active, std::string& row)
{
    if (active.size() > 2)
        std::sort(active.begin(), active.end(),
                  [](const ReferenceEdge& a, const ReferenceEdge& b) { return a.x < b.x; });
    const int64_t width = static_cast<int64_t>(row.size());
    for (size_t i = 0; i + 1 < active.size(); i += 2) {
        const int64_t left = std::min(active[i].x, active[i + 1].x) >> 8;
        const int64_t right = std::max(active[i].x, active[i + 1].x) >> 8;
        for (int64_t x = std::max<int64_t>(left, 0); x <= std::min(right, width - 1); ++x)
            row[static_cast<size_t>(x)] = '#';
    }
}

// The scan-line fill as its rule reads, with no care for speed: vertices in
// order of y start the edges that leave them downwards and end those that
// reach them, each row with more than two edges sorts them by x and fills
// between pairs, both ends included, and every edge then moves its x on by
// its increment. The walk ends at the last vertex row or the grid's last row.
Rows ReferenceFill(const Points& points, int width, int height)
{
    Rows picture(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    const size_t count = points.size();
    if (count < 2)
        return picture;
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return points[a].y < points[b].y; });
    std::vector<ReferenceEdge> active;
    size_t next = 0;
    const int64_t last = points[order.back()].y;
    for (int64_t y = points[order.front()].y; y <= last && y < height;) {
        for (; next < count && points[order[next]].y == y; ++next)
            ReferenceVertex(points, order[next], active);
        if (y >= 0)
            ReferenceRow(active, picture[static_cast<size_t>(y)]);
        const int64_t row = NextRow(y, next < count ? points[order[next]].y : last + 1);
        for (ReferenceEdge& edge : active)
            edge.x += edge.increment * (row - y);
        y = row;
    }
    return picture;
}

// Bounds after a shape: the old bounds joined with the points' box (which
// starts as (width, height, 0, 0)), clipped to the grid, shrunk to the
// non-zero cells inside; the all-zero rectangle when there are none.
ql::Rect ReferenceBounds(const Rows& picture, const ql::Rect& before, const Points& points, int width, int height)
{
    int64_t left = width;
    int64_t top = height;
    int64_t right = 0;
    int64_t bottom = 0;
    for (const ql::Point& p : points) {
        left = std::min<int64_t>(left, p.x);
        top = std::min<int64_t>(top, p.y);
        right = std::max<int64_t>(right, int64_t{p.x} + 1);
        bottom = std::max<int64_t>(bottom, int64_t{p.y} + 1);
    }
    const int64_t hintLeft = std::max<int64_t>({0, std::min({left, right, int64_t{before.left}})});
    const int64_t hintTop = std::max<int64_t>({0, std::min({top, bottom, int64_t{before.top}})});
    const int64_t hintRight = std::min<int64_t>({width, std::max({left, right, int64_t{before.right}})});
    const int64_t hintBottom = std::min<int64_t>({height, std::max({top, bottom, int64_t{before.bottom}})});
    ql::Rect found{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int64_t y = hintTop; y < hintBottom; ++y)
        for (int64_t x = hintLeft; x < hintRight; ++x)
            if (picture[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                found = ql::Rect{std::min(found.left, static_cast<int>(x)), std::min(found.top, static_cast<int>(y)),
                                 std::max(found.right, static_cast<int>(x) + 1),
                                 std::max(found.bottom, static_cast<int>(y) + 1)};
    return found.left == INT_MAX ? ql::kEmptyRect : found;
}

Rows Inverted(Rows picture)
{
    for (std::string& row : picture)
        for (char& cell : row)
            cell = cell == '#' ? '.' : '#';
    return picture;
}

std::string Describe(const Points& points, int width, int height)
{
    std::ostringstream out;
    out << width << " x " << height << " grid, " << points.size() << " points:";
    for (const ql::Point& p : points)
        out << " (" << p.x << ", " << p.y << ")";
    return out.str();
}

// Selects the polygon on a fresh mask, and deselects it from a mask with every
// cell selected; both must match the reference cell for cell and in bounds.
void ExpectLikeReference(const Points& points, int width, int height)
{
    const int count = static_cast<int>(points.size());
    const Rows expected = ReferenceFill(points, width, height);
    SCOPED_TRACE(Describe(points, width, height));

    MatrixMask selecting;
    Fit(selecting, width, height);
    selecting.FillPolygon(255, points.data(), count);
    EXPECT_EQ(Picture(selecting), expected);
    EXPECT_EQ(BoundsOf(selecting), ReferenceBounds(expected, ql::kEmptyRect, points, width, height));

    MatrixMask deselecting;
    Fit(deselecting, width, height);
    deselecting.SelectAll(nullptr, true);
    deselecting.FillPolygon(0, points.data(), count);
    const Rows remaining = Inverted(expected);
    EXPECT_EQ(Picture(deselecting), remaining);
    EXPECT_EQ(BoundsOf(deselecting), ReferenceBounds(remaining, ql::Rect{0, 0, width, height}, points, width, height));
}

// A sawtooth whose points alternate between rows tips and gaps, one column
// apart from column left on, closed along row back.
Points Comb(int teeth, int left, int tips, int gaps, int back)
{
    Points points;
    for (int i = 0; i < 2 * teeth; ++i)
        points.push_back(ql::Point{left + i, i % 2 == 0 ? tips : gaps});
    points.push_back(ql::Point{left + 2 * teeth - 1, back});
    points.push_back(ql::Point{left, back});
    return points;
}

struct PolygonCase {
    const char* name;
    int width;
    int height;
    Points points;
};

void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }

const PolygonCase kCases[] = {
    {"Triangle", 8, 6, {{1, 0}, {6, 5}, {0, 4}}},
    {"CombWithManyTeeth", 12, 8, Comb(9, -3, 6, 1, 0)},
    {"CombWithTeethAcrossTheGridFromFarAway", 12, 8, Comb(40, -30, 1000000, -1000000, -1000001)},
    {"HorizontalEdges", 8, 6, {{0, 0}, {5, 0}, {5, 2}, {2, 2}, {2, 4}, {6, 4}, {6, 5}, {0, 5}}},
    {"StaircaseOfHorizontalEdges", 8, 6, {{0, 0}, {2, 0}, {2, 1}, {4, 1}, {4, 3}, {7, 3}, {7, 5}, {0, 5}}},
    {"AllVerticesOnOneRow", 8, 6, {{0, 2}, {3, 2}, {6, 2}, {1, 2}}},
    {"AllVerticesOnOneRowAboveTheGrid", 8, 6, {{0, -2}, {3, -2}, {6, -2}}},
    {"SelfCrossingStar", 11, 10, {{5, 0}, {8, 9}, {0, 3}, {10, 3}, {2, 9}}},
    {"BowTie", 8, 6, {{0, 0}, {7, 5}, {7, 0}, {0, 5}}},
    {"RepeatedVertices", 8, 6, {{1, 1}, {1, 1}, {6, 1}, {6, 4}, {6, 4}, {1, 4}, {1, 1}}},
    {"TwoPoints", 8, 6, {{1, 0}, {6, 5}}},
    {"TwoPointsOnOneRow", 8, 6, {{1, 2}, {6, 2}}},
    {"OnePoint", 8, 6, {{3, 3}}},
    {"NoPoints", 8, 6, {}},
    {"WhollyAbove", 8, 6, Comb(5, 0, -2, -6, -8)},
    {"WhollyBelow", 8, 6, Comb(5, 0, 9, 6, 12)},
    {"WhollyLeft", 8, 6, {{-9, -3}, {-1, 2}, {-5, 9}, {-12, 4}}},
    {"WhollyRight", 8, 6, {{8, -3}, {15, 2}, {9, 9}, {20, 4}}},
    {"WhollyAboveAtTheLimits", 8, 6, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 1}, {0, -1}}},
    {"WhollyBelowAtTheLimits", 8, 6, {{INT_MIN, INT_MAX}, {INT_MAX, INT_MAX - 1}, {0, 6}}},
    {"CornersAtTheLimits", 8, 6, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}},
    {"SpikeFromTheLimitsIntoTheGrid", 8, 6, {{INT_MIN, INT_MIN}, {4, 3}, {INT_MAX, INT_MIN}}},
    {"NoCells", 0, 0, {{0, 0}, {5, 0}, {0, 5}}},
};

class PolygonLikeReference : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonLikeReference, WritesTheReferenceCellsAndBounds)
{
    const PolygonCase& polygon = GetParam();
    ExpectLikeReference(polygon.points, polygon.width, polygon.height);
}

INSTANTIATE_TEST_SUITE_P(Table, PolygonLikeReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PolygonCase>& info) { return info.param.name; });

// Coordinates for random polygons, from the grid's neighbourhood out to the
// ends of the 32-bit range.
class RandomCoordinates {
public:
    explicit RandomCoordinates(uint64_t seed) : engine(seed) {}

    int64_t Between(int64_t low, int64_t high)
    {
        return low + static_cast<int64_t>(engine() % static_cast<uint64_t>(high - low + 1));
    }

    // Mostly a few cells, sometimes enough for small steps to add up.
    int Side() { return static_cast<int>(Between(0, 7) ? Between(1, 12) : Between(13, 80)); }

    // One coordinate for a grid side of the given length, in the reach named.
    int Along(int side, int reach)
    {
        switch (reach) {
        case 0:
            return static_cast<int>(Between(-1, side));
        case 1:
            return static_cast<int>(Between(-3 * side - 4, 4 * side + 4));
        case 2:
            return static_cast<int>(Between(-2000000, 2000000));
        case 3:
            return static_cast<int>(Between(0, 1) ? Between(INT_MIN, INT_MIN + 3) : Between(INT_MAX - 3, INT_MAX));
        default:
            return static_cast<int>(Between(INT_MIN, INT_MAX));
        }
    }

    // Mostly near the grid; one polygon in four also has far vertices. One
    // in ten has hundreds of vertices, tangled into many crossings.
    Points Polygon(int width, int height)
    {
        const int64_t size = Between(0, 9);
        const int count = static_cast<int>(size < 5 ? Between(0, 6) : size < 9 ? Between(7, 60) : Between(61, 1500));
        const int farthest = static_cast<int>(Between(0, 3) == 0 ? 4 : 1);
        Points points;
        for (int i = 0; i < count; ++i) {
            const int reach = static_cast<int>(Between(0, farthest));
            ql::Point p{Along(width, reach), Along(height, reach)};
            // Repeated vertices and horizontal edges.
            if (!points.empty() && Between(0, 7) == 0)
                p = points.back();
            else if (!points.empty() && Between(0, 5) == 0)
                p.y = points.back().y;
            points.push_back(p);
        }
        return points;
    }

private:
    std::mt19937_64 engine;
};

TEST(PolygonLikeReference, RandomPolygonsOnSmallGrids)
{
    RandomCoordinates random(20261212);
    for (int i = 0; i < 400 && !HasFailure(); ++i) {
        const int width = random.Side();
        const int height = random.Side();
        ExpectLikeReference(random.Polygon(width, height), width, height);
    }
}

}  // namespace
}  // namespace matrix_test
