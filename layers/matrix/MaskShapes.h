#pragma once

#include <cstdint>

#include "MaskBitmap.h"
#include "ql/Geometry.h"

// The shapes that selection tools draw into a mask, rasterised cell by cell.
// Every write is clipped to the bitmap; coordinates may lie anywhere in the
// 32-bit range and work stays proportional to the cells inside the grid.
namespace matrix::shapes {

// Cells [left, right) of a row.
void FillRun(MaskBitmap& bitmap, uint8_t value, int64_t row, int64_t left, int64_t right);

// Cells of column x from row top to row bottom, bottom excluded.
void FillColumnSegment(MaskBitmap& bitmap, uint8_t value, int64_t x, int64_t top, int64_t bottom);

// The rectangles take normalised rectangles.
void FillBox(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box);
void FrameBox(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box);
void FillEllipse(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box);
void FrameEllipse(MaskBitmap& bitmap, uint8_t value, const ql::Rect& box);

// The line's cells in 24.8 fixed point, the end point excluded.
void Line(MaskBitmap& bitmap, uint8_t value, const ql::Point& from, const ql::Point& to);

// The closed polygon, scan-line filled; fewer than two points draw nothing.
// The cost is n log n in the points plus, on each row inside the grid, the
// edges that cross it.
void Polygon(MaskBitmap& bitmap, uint8_t value, const ql::Point* points, int count);

// The cells a point sequence touches, grown from (width, height, 0, 0).
ql::Rect PointsBox(const ql::Point* points, int count, int width, int height);

}  // namespace matrix::shapes
