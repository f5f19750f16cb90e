#pragma once

#include <cstddef>
#include <vector>

#include "Chunk.h"

// Bytes held in memory as a chunk, for feeding the picture readers without
// a file.
class MemoryChunk final : public brixutil::chunk {
public:
    MemoryChunk(const brixutil::byte* data, std::size_t size) : bytes(data, data + size) {}

    bool empty() const override { return bytes.empty(); }
    unsigned size() const override { return static_cast<unsigned>(bytes.size()); }
    const brixutil::byte* begin() const override { return bytes.data(); }
    const brixutil::byte* end() const override { return bytes.data() + bytes.size(); }

private:
    std::vector<brixutil::byte> bytes;
};
