#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "GraphDrawing.h"
#include "PictureWalk.h"
#include "RouteMapModel.h"

// The route map drawn with its pictures: links cut from a strip prepared
// once per drawing and laid turned along the line between two stations,
// stations drawn with their picture, tinted by their area.
namespace route_map {

namespace {

using drawing::Wide;

constexpr int kSurfaceBytes = 3;
constexpr int kPictureBytes = 4;
// The strip is the narrowest run of whole link pictures this wide, or one
// link picture when that is wider.
constexpr int64_t kStripWidth = 1024;

bool SameColour(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void CopyColour(uint8_t* target, const uint8_t* source) { std::memcpy(target, source, kSurfaceBytes); }

// A picture that holds pixels and the rows its size says.
bool IsWhole(const ql::Image32& picture)
{
    return picture.pixels && picture.width > 0 && picture.height > 0 &&
           int64_t{picture.stride} >= int64_t{picture.width} * kPictureBytes &&
           static_cast<int64_t>(picture.rows.size()) >= picture.height;
}

ql::PictureAxes AxesOf(const ql::Image32& picture)
{
    return ql::PictureAxes{picture.pixels, kPictureBytes, picture.stride, picture.width, picture.height};
}

// Scales a whole picture onto an area of a surface, nearest neighbour;
// pixel for pixel when the area has the picture's size.
template <class Surface, class Put>
void Stretch(Surface& surface, const ql::WalkArea& area, const ql::Image32& picture, bool turned, Put put)
{
    ql::WalkPicture<kSurfaceBytes>(surface, area, ql::FixedWalk::Over(0, picture.width, area.width, turned),
                                   ql::FixedWalk::Over(0, picture.height, area.height, turned), AxesOf(picture),
                                   put);
}

// The link picture side by side from the strip's left edge, 24 bits.
void Tile(ql::DrawSurface& strip, const ql::Image32& link)
{
    for (int32_t y = 0; y < strip.height; ++y) {
        const uint8_t* from = link.rows[static_cast<size_t>(y)];
        uint8_t* to = strip.rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < strip.width; ++x)
            CopyColour(to + x * kSurfaceBytes, from + (x % link.width) * kPictureBytes);
    }
}

// The connection picture stretched onto an area of a surface over the
// strip's transparent colour, without the picture's own transparent pixels,
// so that where the connection is clear the link is clear too.
void LayConnection(ql::DrawSurface& surface, const ql::WalkArea& area, const ql::Image32& connection, bool turned,
                   const uint8_t* clear)
{
    for (int64_t y = std::max<int64_t>(area.top, 0); y < std::min<int64_t>(area.top + area.height, surface.height); ++y)
        for (int64_t x = std::max<int64_t>(area.left, 0); x < std::min<int64_t>(area.left + area.width, surface.width); ++x)
            CopyColour(surface.rows[static_cast<size_t>(y)] + x * kSurfaceBytes, clear);
    if (!IsWhole(connection))
        return;
    const uint8_t* connectionClear = connection.rows[0];
    Stretch(surface, area, connection, turned, [&](uint8_t* target, const uint8_t* pixel) {
        if (!SameColour(pixel, connectionClear))
            CopyColour(target, pixel);
    });
}

// The strip's right end, as wide as the connection picture, shows the
// connection picture stretched to the strip's height.
void EndWithConnection(ql::DrawSurface& strip, const ql::Image32& connection)
{
    const int64_t width = IsWhole(connection) ? connection.width : 0;
    uint8_t clear[kSurfaceBytes];
    CopyColour(clear, strip.rows[0]);
    LayConnection(strip, ql::WalkArea{strip.width - width, 0, width, strip.height}, connection, false, clear);
}

// The connection picture turned half a turn and stretched to the link
// picture's size, for the start of a two-way link.
void TurnConnection(ql::TDrawSurfaceBuffer& turned, const ql::Image32& connection, const ql::Image32& link)
{
    if (!IsWhole(connection) || !IsWhole(link) || !turned.Allocate(link.width, link.height)) {
        turned.Allocate(0, 0);
        return;
    }
    uint8_t clear[kSurfaceBytes];
    CopyColour(clear, link.rows[0]);
    LayConnection(*turned.Get(), ql::WalkArea{0, 0, link.width, link.height}, connection, true, clear);
}

// What a link's segment shows at column u, counted from the link's start,
// and row v: the strip's columns W - length + u, where the strip ends with
// the connection picture; a link longer than the strip carries on to its
// left with the link picture, repeated as in the strip. A two-way link
// starts clear for a third of a node picture, then shows the turned
// connection. Null where the segment is clear.
class Segment {
public:
    Segment(const PreparedPictures& prepared, int64_t length, bool twoWay)
        : strip(*prepared.strip.Get()), link(*prepared.link.Get()), turned(*prepared.turnedConnection.Get()),
          length(length), lead(twoWay ? prepared.node.Get()->width / 3 : 0), twoWay(twoWay),
          hasTurned(twoWay && turned.width > 0)
    {
        CopyColour(clear, strip.rows[0]);
    }

    const uint8_t* At(int64_t u, int64_t v) const
    {
        const auto row = static_cast<size_t>(v);
        if (twoWay && u < lead)
            return nullptr;
        const uint8_t* pixel = nullptr;
        if (hasTurned && u < lead + link.width) {
            pixel = turned.rows[row] + (u - lead) * kSurfaceBytes;
        } else {
            const int64_t column = strip.width - length + u;
            pixel = column >= 0 ? strip.rows[row] + column * kSurfaceBytes
                                : link.rows[row] + (link.width - 1 - (-column - 1) % link.width) * kPictureBytes;
        }
        return SameColour(pixel, clear) ? nullptr : pixel;
    }

private:
    const ql::DrawSurface& strip;
    const ql::Image32& link;
    const ql::DrawSurface& turned;
    int64_t length;
    int64_t lead;
    bool twoWay;
    bool hasTurned;
    uint8_t clear[kSurfaceBytes];
};

// The turn of a segment laid from a surface point: a surface pixel
// (x, y) reads the segment's column u = floor(uRaw / 2^8) and row
// v = floor(vRaw / 2^32) of
//   uRaw = (x - x0) c + (y - y0) s
//   vRaw = (-(x - x0) s + (y - y0) c) a + height 2^31,
// c and s being the cosine and sine of the link's angle with 8 fractional
// bits, a = 2^24 / (the scale across the link), so that (x0, y0) reads the
// segment's first column at half its height.
struct Turn {
    static constexpr int64_t kLargestAcross = int64_t{1} << 40;

    SurfacePoint origin;
    int64_t c;
    int64_t s;
    int64_t a;
    int64_t length;
    int64_t height;

    static Turn Of(SurfacePoint origin, double angle, double scale, int64_t length, int64_t height)
    {
        const double largest = static_cast<double>(kLargestAcross);
        const int64_t across = std::llround(std::clamp(16777216.0 / scale, -largest, largest));
        return Turn{origin, std::lround(std::cos(angle) * 256), std::lround(std::sin(angle) * 256), across, length,
                    height};
    }

    // Rows that may hold pixels of the segment: its corners turned onto the
    // surface, with room for the rounding of doubles far from the origin.
    drawing::Span Rows(int64_t surfaceRows) const
    {
        if (a == 0)
            return drawing::Span{0, surfaceRows};
        const double halfAcross = static_cast<double>(height) / 2 * 16777216.0 / std::fabs(static_cast<double>(a)) + 1;
        const double norm = 256.0 / static_cast<double>(c * c + s * s);
        double low = 0;
        double high = 0;
        for (const double u : {0.0, static_cast<double>(length) + 1})
            for (const double w : {-halfAcross, halfAcross}) {
                const double dy = norm * (static_cast<double>(s) * u + static_cast<double>(c) * w);
                low = std::min(low, dy);
                high = std::max(high, dy);
            }
        const double y = static_cast<double>(origin.y);
        const double slack = 2 + (std::fabs(y) + std::max(-low, high)) / 1099511627776.0;
        const double first = std::max(0.0, std::floor(y + low - slack));
        const double last = std::min(static_cast<double>(surfaceRows), std::ceil(y + high + slack) + 1);
        return first >= last ? drawing::Span{0, 0}
                             : drawing::Span{static_cast<int64_t>(first), static_cast<int64_t>(last)};
    }

    // Calls put(pixel, u, v) for every surface pixel that reads inside the
    // segment. Each row solves for the run of columns that do, so the walk
    // costs the pixels covered and the rows crossed.
    template <class Put>
    void Walk(ql::DrawSurface& surface, Put put) const
    {
        const drawing::Span rows = Rows(drawing::RowsOf(surface));
        const int64_t stepV = -s * a;
        const Wide uEnd = Wide{length} * 256;
        const Wide vEnd = Wide{height} << 32;
        Wide uRow = -Wide{origin.x} * c + Wide{rows.first - origin.y} * s;
        Wide vRow = (Wide{origin.x} * s + Wide{rows.first - origin.y} * c) * a + (Wide{height} << 31);
        for (int64_t y = rows.first; y < rows.end; ++y, uRow += s, vRow += Wide{c} * a) {
            const drawing::Span run = drawing::StepsBetween(uRow, c, 0, uEnd, surface.width)
                                          .Within(drawing::StepsBetween(vRow, stepV, 0, vEnd, surface.width));
            if (run.IsEmpty())
                continue;
            const Wide uFirst = uRow + Wide{run.first} * c;
            const auto uBase = static_cast<int64_t>(uFirst >> 8);
            auto uFraction = static_cast<int64_t>(uFirst & 255);
            auto v = static_cast<int64_t>(vRow + Wide{run.first} * stepV);
            uint8_t* pixel = drawing::PixelAt<kSurfaceBytes>(surface, run.first, y);
            for (int64_t x = run.first; x < run.end; ++x, uFraction += c, v += stepV, pixel += kSurfaceBytes)
                put(pixel, uBase + (uFraction >> 8), v >> 32);
        }
    }
};

}  // namespace

void WYNRouteMapModel::Prepare(PreparedPictures& prepared)
{
    CopyPicture(*nodePicture.Get(), prepared.node);
    CopyPicture(*linkPicture.Get(), prepared.link);
    CopyPicture(*connectionPicture.Get(), prepared.connection);
    const ql::Image32& link = *prepared.link.Get();
    ql::DrawSurface& strip = *prepared.strip.Get();
    const bool sized = IsWhole(link);
    const int64_t width = sized ? link.width * ((link.width + kStripWidth - 1) / link.width) : 0;
    if (!sized || ((strip.width != width || strip.height != link.height) &&
                   !prepared.strip.Allocate(static_cast<int>(width), link.height))) {
        prepared.strip.Allocate(0, 0);
        prepared.turnedConnection.Allocate(0, 0);
        return;
    }
    Tile(strip, link);
    EndWithConnection(strip, *prepared.connection.Get());
    TurnConnection(prepared.turnedConnection, *prepared.connection.Get(), link);
}

// A segment a third of a node picture shorter than the link, so that it
// ends that far before the end station's centre; a link no longer than
// that draws nothing.
void WYNRouteMapModel::DrawLinkPicture(ql::DrawSurface& surface, SurfacePoint from, SurfacePoint to,
                                       const PreparedPictures& prepared, bool twoWay, double scale)
{
    from = SurfaceMapping::Held(from);
    to = SurfaceMapping::Held(to);
    const ql::DrawSurface& strip = *prepared.strip.Get();
    if (!drawing::CanDrawOn(&surface) || strip.width <= 0 || strip.height <= 0 || !std::isfinite(scale) ||
        scale == 0)
        return;
    const double dx = static_cast<double>(to.x) - static_cast<double>(from.x);
    const double dy = static_cast<double>(to.y) - static_cast<double>(from.y);
    const int64_t length = static_cast<int64_t>(std::hypot(dx, dy)) - prepared.node.Get()->width / 3;
    if (length <= 0)
        return;
    const Segment segment(prepared, length, twoWay);
    Turn::Of(from, std::atan2(dy, dx), scale, length, strip.height)
        .Walk(surface, [&](uint8_t* target, int64_t u, int64_t v) {
            if (const uint8_t* pixel = segment.At(u, v))
                CopyColour(target, pixel);
        });
}

void WYNRouteMapModel::DrawNodePicture(ql::DrawSurface& surface, const SurfaceRect& area, const ql::Image32& picture,
                                       bool hasArea, Colour colour)
{
    const SurfacePoint first = SurfaceMapping::Held(SurfacePoint{area.left, area.top});
    const SurfacePoint last = SurfaceMapping::Held(SurfacePoint{area.right, area.bottom});
    const ql::WalkArea target{std::min(first.x, last.x), std::min(first.y, last.y), std::llabs(last.x - first.x),
                              std::llabs(last.y - first.y)};
    if (!drawing::CanDrawOn(&surface) || !IsWhole(picture) || target.width == 0 || target.height == 0)
        return;
    const uint8_t* clear = picture.rows[0];
    const uint8_t tint[kSurfaceBytes] = {colour.blue, colour.green, colour.red};
    Stretch(surface, target, picture, false, [&](uint8_t* pixel, const uint8_t* source) {
        if (SameColour(source, clear))
            return;
        for (int channel = 0; channel < kSurfaceBytes; ++channel)
            pixel[channel] = hasArea ? static_cast<uint8_t>((source[channel] * 70 + tint[channel] * 30) / 100)
                                     : source[channel];
    });
}

void WYNRouteMapModel::DrawMap(ql::DrawSurface& surface, const SurfaceMapping& mapping, PreparedPictures& prepared)
{
    PreparePictures(&prepared);
    const double scale = mapping.HorizontalFactor();
    // The later links of two-way pairs, each drawn with its pair's first.
    std::unordered_set<GraphLink*> partners;
    ql::ForEach(&links, [&](ql::IObject* object) {
        auto* link = static_cast<GraphLink*>(object);
        if (partners.erase(link))
            return;
        auto* from = static_cast<GraphCell*>(link->GetLeft());
        auto* to = static_cast<GraphCell*>(link->GetRight());
        GraphLink* back = FindLink(to, from);
        if (back)
            partners.insert(back);
        DrawLink(&surface, mapping.Map(from->x, from->y), mapping.Map(to->x, to->y), &prepared, back != nullptr,
                 scale);
    });
    const ql::Image32& picture = *prepared.node.Get();
    // Both halves scaled by the horizontal scale, so that stations keep
    // their picture's proportions.
    const int64_t halfWidth = std::llabs(mapping.ScaleX(picture.width / 2));
    const int64_t halfHeight = std::llabs(mapping.ScaleX(picture.height / 2));
    ql::ForEach(&nodes, [&](ql::IObject* object) {
        auto* node = static_cast<GraphCell*>(object);
        WYNRouteMapArea* area = GetNodeArea(node);
        const SurfacePoint centre = mapping.Map(node->x, node->y);
        DrawNode(&surface,
                 SurfaceRect{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight},
                 picture, area != nullptr, area ? area->colour : Colour{0, 0, 0, 0});
    });
}

void WYNRouteMapModel::RenderMap(ql::Image32* out)
{
    if (!drawing::CanDrawOn(out) || int64_t{out->stride} < int64_t{out->width} * kPictureBytes)
        return;
    ql::TDrawSurfaceBuffer working;
    if (!working.Allocate(out->width, static_cast<int>(drawing::RowsOf(*out))))
        return;
    PreparedPictures prepared;
    DrawMap(*working.Get(), SurfaceMapping::Identity(), prepared);
    for (int32_t y = 0; y < working.Get()->height; ++y) {
        const uint8_t* from = working.Get()->rows[static_cast<size_t>(y)];
        uint8_t* to = out->rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < out->width; ++x, from += kSurfaceBytes, to += kPictureBytes) {
            CopyColour(to, from);
            to[3] = 255;
        }
    }
}

}  // namespace route_map
