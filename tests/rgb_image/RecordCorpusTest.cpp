#include "support/CorpusReplay.h"

namespace {

// The record fuzz entry traps when a read breaks one of its promises.
TEST(RGBImageRecordCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_RGB_IMAGE_RECORD_CORPUS, 12);
}

}  // namespace
