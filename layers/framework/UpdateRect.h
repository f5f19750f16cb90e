#pragma once

#include "Rects.h"

namespace ql {

// The area of the host's surface that a view asks to have redrawn; every
// view keeps one and forwards ClearUpdateRect, AddUpdateRect and
// GetUpdateRect to it.
class TUpdateRect {
public:
    void Clear() { area = kEmptyRect; }

    // The first rectangle after a clear is taken as given, even when it is not
    // normalised; later ones are united with it.
    void Add(const Rect& more) { area = area == kEmptyRect ? more : UniteRects(area, more); }

    Rect Get() const { return area; }

private:
    Rect area = kEmptyRect;
};

}  // namespace ql
