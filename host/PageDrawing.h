#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ql/Document.h"
#include "ql/Surface.h"

namespace quorlin {

// The 24-bit surface a page is drawn into, owning its pixels, which start
// black. Moving it keeps the surface's pixel and row pointers valid.
class PageSurface {
public:
    // Empty for a size that cannot be drawn: a side below 1 or beyond
    // ql::kMaxPageSide, or pixels that memory cannot hold.
    static std::optional<PageSurface> For(ql::Extent size);

    ql::DrawSurface& Surface() { return surface; }
    const ql::DrawSurface& Surface() const { return surface; }

private:
    PageSurface(std::unique_ptr<uint8_t[]> pixels, ql::Extent size, int32_t stride);

    std::unique_ptr<uint8_t[]> pixels;
    ql::DrawSurface surface;
};

// Draws the page's background, then its visible top-level layers in order,
// each at its position: a group draws its children, any other layer its own
// picture.
void DrawPage(ql::IPage* page, ql::DrawSurface& surface);

}  // namespace quorlin
