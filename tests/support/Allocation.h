#pragma once

#include <cstddef>

// Control over operator new for tests that must see what a reader asks of
// memory, or make memory run short. A test program that uses them compiles
// tests/support/Allocation.cpp, which replaces the global allocation
// functions; they allocate with malloc as usual.
namespace test_support {

// Watches the sizes asked of operator new, so that a test can show that a
// record's claimed counts and sizes never turn into an allocation before the
// stream has shown it holds them.
class AllocationWatch {
public:
    // Starts watching afresh.
    AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The largest single allocation asked for since the watch started.
    std::size_t Largest() const;
};

// Fails the allocation after `granted` more while it lives.
class ShortMemory {
public:
    explicit ShortMemory(long granted);
    ShortMemory(const ShortMemory&) = delete;
    ShortMemory& operator=(const ShortMemory&) = delete;
    ~ShortMemory();
};

}  // namespace test_support
