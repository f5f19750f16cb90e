#pragma once

#include "platform/Bitmap.h"
#include "ql/Layer.h"

namespace ql {

// Draws a layer kind's icon into destination on the surface: pixels equal to
// the icon's top-left pixel are transparent and left alone, the others
// replace the surface's pixels. A destination of the icon's size takes it
// pixel for pixel; any other is filled by nearest-neighbour sampling. Only
// the part of the destination inside the surface is touched.
void DrawIconBitmap(const platform::Bitmap24& icon, DrawSurface* surface, const Rect* destination);

// DrawIcon of every layer kind: the module's bitmap resource resourceId,
// drawn as above; nothing is drawn when the resource cannot be loaded.
void DrawLayerIcon(int resourceId, DrawSurface* surface, const Rect* destination);

}  // namespace ql
