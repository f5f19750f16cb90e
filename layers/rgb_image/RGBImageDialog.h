#pragma once

#include "ql/Info.h"

namespace rgb_image {

// The sides the size dialog offers: 1 to 4096, and 256 x 256 for an image
// that has no size yet.
inline constexpr int kSmallestOfferedSide = 1;
inline constexpr int kLargestOfferedSide = 4096;
inline constexpr int kDefaultSide = 256;

// The size dialog of a new or edited RGB image (QueryModelProperty), run
// through the module window's dialog service: shows the size in info, or
// the default size when a side of it is 0, and writes the size back, the
// one typed when confirmed, the one shown when cancelled. Sides outside the
// offered range are refused and the dialog stays open. True exactly when the
// dialog ended with OK.
bool QueryImageSize(ql::LayerInfo* info);

}  // namespace rgb_image
