/*
 * Replaces the global operator new and the matching operator delete forms so that each allocation
 * passes through Take, which raises an atomic maximum of the requested sizes before calling
 * malloc; a test resets the maximum, runs code, then reads it back.
 */
#include "LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rgb_image_test {

namespace {

std::atomic<std::size_t> largest{0};

void* Take(std::size_t size)
{
    std::size_t seen = largest.load();
    // Compare-exchange raises the maximum only upward; when it fails, seen is reloaded, so a
    // larger concurrent request is not lost.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, which operator new would turn into bad_alloc; asking for one byte
    // avoids that.
    return std::malloc(size ? size : 1);
}

}  // namespace

void ResetLargestAllocation() { largest = 0; }

std::size_t LargestAllocation() { return largest; }

}  // namespace rgb_image_test

void* operator new(std::size_t size)
{
    if (void* block = rgb_image_test::Take(size))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return rgb_image_test::Take(size); }

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t) noexcept { std::free(block); }

void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
