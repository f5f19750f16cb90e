/*
 * Replays the stream reader's corpus through the shared replay helper as one test.
 */
#include "support/CorpusReplay.h"

namespace {

TEST(StreamReaderCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_STREAM_CORPUS, 5);
}

}  // namespace
