#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Host.h"
#include "Png.h"
#include "support/CorpusReplay.h"

namespace {

// The PNG entry traps when a picture comes back in another layout or size
// than its header gives, opaque pictures with alpha or grey ones in colour,
// or when a refusal is not one of the reader's messages.
TEST(PngPictureCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_PNG_CORPUS, 30);
}

std::string Outcome(const std::filesystem::path& seed)
{
    std::ifstream file(seed, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        const quorlin::Picture picture = quorlin::DecodePng(bytes.data(), bytes.size(), "seed");
        return "decoded " + std::to_string(picture.Image().width) + " x " + std::to_string(picture.Image().height);
    } catch (const quorlin::Failure& failure) {
        return failure.what();
    }
}

// The seeds keep covering what they were made for: sound pictures of every
// kind decode, damaged ones are refused as damaged, oversized ones by size.
TEST(PngPictureCorpus, SeedsComeOutAsTheirNamesSay)
{
    const std::filesystem::path corpus = QUORLIN_PNG_CORPUS;
    const struct {
        const char* seed;
        const char* outcome;
    } cases[] = {
        {"grey-1-bit.png", "decoded 7 x 5"},
        {"grey-16-bit.png", "decoded 7 x 5"},
        {"grey-2-bit-transparency.png", "decoded 5 x 3"},
        {"grey-alpha-16-bit.png", "decoded 6 x 5"},
        {"palette-1-bit.png", "decoded 9 x 4"},
        {"palette-4-bit-transparency.png", "decoded 6 x 4"},
        {"rgb-16-bit-transparency.png", "decoded 4 x 3"},
        {"rgba-16-bit.png", "decoded 4 x 6"},
        {"interlaced-rgb-8-bit.png", "decoded 11 x 9"},
        {"interlaced-palette-2-bit.png", "decoded 10 x 10"},
        {"interlaced-grey-alpha-16-bit.png", "decoded 9 x 7"},
        {"interlaced-one-pixel.png", "decoded 1 x 1"},
        {"every-filter-rgba.png", "decoded 8 x 10"},
        {"rgb-with-other-chunks.png", "decoded 5 x 4"},
        {"huge-text-chunk-length.png", "seed: damaged PNG picture"},
        {"widest-grey-1-bit.png", "decoded 16384 x 1"},
        {"tallest-palette-1-bit.png", "decoded 1 x 16384"},
        {"not-a-png.png", "seed: not a PNG picture"},
        {"signature-only.png", "seed: damaged PNG picture"},
        {"idat-crc-wrong.png", "seed: damaged PNG picture"},
        {"idat-cut-short.png", "seed: damaged PNG picture"},
        {"no-iend.png", "seed: damaged PNG picture"},
        {"width-zero.png", "seed: damaged PNG picture"},
        {"rgb-4-bit.png", "seed: damaged PNG picture"},
        {"palette-without-plte.png", "seed: damaged PNG picture"},
        {"too-little-image-data.png", "seed: damaged PNG picture"},
        {"unknown-critical-chunk.png", "seed: damaged PNG picture"},
        {"ancillary-chunk-before-header.png", "seed: damaged PNG picture"},
        {"interlace-method-2.png", "seed: damaged PNG picture"},
        {"width-16385.png", "seed: picture 16385 x 1 is larger than 16384 x 16384"},
        {"height-16385.png", "seed: picture 1 x 16385 is larger than 16384 x 16384"},
        {"width-2-31-minus-1.png", "seed: picture 2147483647 x 2147483647 is larger than 16384 x 16384"},
        {"largest-size-cut-short.png", "seed: damaged PNG picture"},
    };
    for (const auto& seed : cases)
        EXPECT_EQ(Outcome(corpus / seed.seed), seed.outcome) << seed.seed;
}

}  // namespace
