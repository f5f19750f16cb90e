#pragma once

#include <string>

#include "ql/Surface.h"

namespace quorlin {

// Writes a 24-bit surface as an RGB PNG file, atomically.
void WritePng(const std::string& path, const ql::DrawSurface& surface);

}  // namespace quorlin
