#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Documents.h"

namespace document_file_test {

// Expected bytes, written out value by value.
inline Bytes Int32s(std::initializer_list<int32_t> values)
{
    Bytes bytes;
    for (int32_t value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return bytes;
}

inline Bytes Raw(std::initializer_list<uint8_t> values)
{
    return Bytes(values);
}

// A class name as the header's name field starts: the name and its terminator.
inline Bytes Terminated(const std::string& name)
{
    Bytes bytes(name.begin(), name.end());
    bytes.push_back(0);
    return bytes;
}

inline Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

inline Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    if (offset >= bytes.size())
        return Bytes();
    count = std::min(count, bytes.size() - offset);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Where each block of a stream starts, walked along the blocks' L fields
// (little-endian) as far as they stay inside the stream.
inline std::vector<std::size_t> BlockOffsets(const Bytes& stream)
{
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    while (at + 8 <= stream.size()) {
        offsets.push_back(at);
        const uint32_t length = uint32_t{stream[at]} | uint32_t{stream[at + 1]} << 8 |
                                uint32_t{stream[at + 2]} << 16 | uint32_t{stream[at + 3]} << 24;
        at += 4 + std::size_t{length};
    }
    return offsets;
}

// Stores a 32-bit value, little-endian, over the four bytes at offset.
inline void PutInt32(Bytes& bytes, std::size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Where a class name's field starts: the first place the name stands with
// its terminator; npos when it does not.
inline std::size_t FindName(const Bytes& bytes, const std::string& name)
{
    const Bytes needle = Terminated(name);
    for (std::size_t at = 0; at + needle.size() <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, needle.data(), needle.size()) == 0)
            return at;
    return std::string::npos;
}

}  // namespace document_file_test
