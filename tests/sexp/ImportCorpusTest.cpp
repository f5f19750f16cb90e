/*
 * Replays every seed of the S-expression import corpus through ReplayCorpus.
 */
#include "support/CorpusReplay.h"

namespace {

TEST(SExpImportCorpus, EverySeedAndEveryCutOfItImportsSoundly)
{
    test_support::ReplayCorpus(QUORLIN_SEXP_CORPUS, 5);
}

}  // namespace
