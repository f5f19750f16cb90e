#pragma once

#include "ql/Geometry.h"

namespace ql {

// Records handed to property dialogs, which may change them in place.
constexpr int kInfoNameSize = 1024;

struct DocumentInfo {
    char name[kInfoNameSize];
};

struct PageInfo {
    char name[kInfoNameSize];
    Extent size;
};

struct LayerInfo {
    char name[kInfoNameSize];
    Extent size;
};

}  // namespace ql
