#include "support/CorpusReplay.h"

namespace {

// The entry traps when a refused input changed the picture or an accepted
// one has sides or pixels it may not have.
TEST(RouteMapPictureCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_CORPUS, 8);
}

}  // namespace
