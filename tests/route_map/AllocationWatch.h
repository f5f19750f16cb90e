#pragma once

#include <cstddef>

// Watches the sizes asked of operator new, so that a test can show that a
// record's claimed counts and sizes never turn into an allocation before the
// stream has shown it holds them. The test program replaces the global
// allocation functions for this; they allocate with malloc as usual.
namespace route_map_test {

class AllocationWatch {
public:
    // Starts watching afresh.
    AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The largest single allocation asked for since the watch started.
    std::size_t Largest() const;
};

}  // namespace route_map_test
