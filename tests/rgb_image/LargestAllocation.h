#pragma once

#include <cstddef>

// The program's operator new, replaced in LargestAllocation.cpp, remembers
// the largest block it has handed out, so that a test can tell that a size
// read from outside was refused before memory was taken for it.
namespace rgb_image_test {

void ResetLargestAllocation();
std::size_t LargestAllocation();

}  // namespace rgb_image_test
