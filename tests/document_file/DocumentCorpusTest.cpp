#include "support/CorpusReplay.h"

namespace {

// The document loader's entry traps when a load leaves anything registered.
TEST(DocumentLoaderCorpus, EverySeedAndEveryTruncationRunsCleanly)
{
    test_support::ReplayCorpus(QUORLIN_DOCUMENT_CORPUS, 3);
}

}  // namespace
