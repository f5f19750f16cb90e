#pragma once

namespace ql {

// What GetPlugInType answers; each kind has its own creation export.
enum PlugInKind : int {
    pkDocument = 1,
    pkPage = 2,
    pkLayer = 3,
    pkPalette = 4,
    pkBrush = 5,
    pkTrigger = 6,
    pkTool = 7,
    pkFormat = 8,
    pkFiler = 9,
    pkConvert = 10,
};

constexpr int kClassNameLimit = 63;

}  // namespace ql
