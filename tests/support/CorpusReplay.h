#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace test_support {

// Runs each seed of a fuzz corpus, and every truncation of it, through the
// fuzz entry compiled into the test; the entry traps on a broken invariant.
inline void ReplayCorpus(const char* directory, int minimumSeeds)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), cut), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, minimumSeeds);
}

}  // namespace test_support
