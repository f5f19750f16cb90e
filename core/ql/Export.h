#pragma once

// Modules are built with hidden visibility; only the entry points of the
// plug-in contract and the manager library's exports are visible.
#define QL_EXPORT extern "C" __attribute__((visibility("default")))
#define QL_EXPORT_CLASS __attribute__((visibility("default")))
