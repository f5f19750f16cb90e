#include "support/CorpusReplay.h"

namespace {

// The module file entry traps when an accepted image has a program header or
// a segment outside the data, or when a refusal gives no reason.
TEST(ModuleFileCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_MODULE_CORPUS, 20);
}

}  // namespace
