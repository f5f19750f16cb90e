#include "support/CorpusReplay.h"

namespace {

// The reader's fuzz entry traps when a value it reaches answers against its
// kind, when a symbol or integer read again is another handle, or when a
// value written back as text does not read back equal.
TEST(NembReaderCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_NEMB_CORPUS, 8);
}

}  // namespace
