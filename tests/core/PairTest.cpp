/*
 * Checks that TPair copies and assignments take the same left and right references, keep them
 * after the original changes, and that Destroy ends only the pair.
 */
#include <gtest/gtest.h>

#include "ql/Object.h"

namespace {

TEST(PairTest, CopiesShareTheReferencesAndDestroyEndsOnlyThePair)
{
    ql::TPair left, right, other;
    auto* pair = new ql::TPair(&left, &right);
    ql::TPair copy(*pair);
    ql::TPair assigned;
    assigned = *pair;
    pair->SetRight(&other);
    pair->Notify(static_cast<ql::NotifyType>(7), &left, &right);
    pair->Destroy();

    EXPECT_EQ(copy.GetLeft(), &left);
    EXPECT_EQ(copy.GetRight(), &right);
    EXPECT_EQ(assigned.GetLeft(), &left);
    EXPECT_EQ(assigned.GetRight(), &right);
    left.SetLeft(&right);
    EXPECT_EQ(left.GetLeft(), &right) << "the referenced objects stay usable";
}

}  // namespace
