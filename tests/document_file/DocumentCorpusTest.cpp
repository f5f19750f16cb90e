#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

// Runs each seed of the document loader's fuzz corpus, and every truncation
// of it, through the fuzz entry; it traps when a load leaves anything
// registered.
TEST(DocumentLoaderCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUORLIN_DOCUMENT_CORPUS)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), cut), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
}

}  // namespace
