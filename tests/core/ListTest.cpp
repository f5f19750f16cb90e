/*
 * Tests ql::TList against the behaviour of a plain sequence, using TPair objects only as
 * identities and reading results back in order with Contents. Iterators come from the list's
 * CreateIterator, are placed with Begin, End or Find and passed back into Erase, Insert and Set.
 * End acts as a position one past the last element, and Next from there wraps to the first. A
 * randomized test checks the same rules against a std::vector model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ql/List.h"

namespace {

// Objects that only need identities.
ql::TPair a, b, c;

// Collects the elements in the order ForEach visits them, null and duplicates included, so a test
// can compare the whole list with a vector.
std::vector<ql::IObject*> Contents(ql::IList& list)
{
    std::vector<ql::IObject*> items;
    ql::ForEach(&list, [&](ql::IObject* item) { items.push_back(item); });
    return items;
}

// An iterator that ends itself with the test.
struct Iterator {
    // Holds the iterator from CreateIterator and hands it back with Destroy when the test scope
    // ends; the conversion lets it be passed wherever the list takes an IIterator*.
    explicit Iterator(ql::IList& list) : it(list.CreateIterator()) {}
    ~Iterator() { it->Destroy(); }
    ql::IIterator* operator->() const { return it; }
    operator ql::IIterator*() const { return it; }
    ql::IIterator* it;
};

TEST(ListTest, EmptyListBeginsAtItsEnd)
{
    ql::TList list;
    Iterator begin(list), end(list);
    list.Begin(begin);
    list.End(end);
    EXPECT_TRUE(begin->Equals(end));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Front(), nullptr);
    EXPECT_EQ(list.Back(), nullptr);
    EXPECT_EQ(end->Get(), nullptr);
    end->Next();
    EXPECT_TRUE(begin->Equals(end)) << "Next from End of an empty list stays at End";
}

TEST(ListTest, NextRunsFromTheLastElementToEndAndRoundToTheFirst)
{
    ql::TList list;
    list.Add(&a);
    list.Add(&b);
    Iterator it(list), end(list);
    list.Begin(it);
    list.End(end);
    // Begin stands on a; one Next reaches b, a second reaches End and a third wraps to a.
    it->Next();
    EXPECT_EQ(it->Get(), &b);
    it->Next();
    EXPECT_TRUE(it->Equals(end));
    it->Next();
    EXPECT_EQ(it->Get(), &a);
}

TEST(ListTest, DuplicatesAndNullAreOrdinaryValues)
{
    ql::TList list;
    // Add returns the new count: 1, 2, 3 here.
    EXPECT_EQ(list.Add(&a), 1);
    EXPECT_EQ(list.Add(nullptr), 2);
    EXPECT_EQ(list.Add(&a), 3);
    // A null iterator asks only whether the item is present.
    EXPECT_TRUE(list.Find(nullptr, nullptr));
    // Remove takes both occurrences of a and leaves the null element.
    list.Remove(&a);
    EXPECT_EQ(Contents(list), std::vector<ql::IObject*>{nullptr});
    list.Remove(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ListTest, EraseMovesTheIteratorToTheFollowingElement)
{
    ql::TList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    Iterator it(list);
    list.Begin(it);
    it->Next();
    // Erase at b returns the count left, 2, and leaves the iterator on c.
    EXPECT_EQ(list.Erase(it), 2);
    EXPECT_EQ(it->Get(), &c);
    EXPECT_EQ(Contents(list), (std::vector<ql::IObject*>{&a, &c}));
}

TEST(ListTest, InsertBeforeEndAppendsAndBeforeTheFirstPrepends)
{
    ql::TList list;
    list.Add(&b);
    Iterator at(list);
    list.End(at);
    // Insert before End appends c and returns 2; inserting a before Begin then gives 3.
    EXPECT_EQ(list.Insert(at, &c), 2);
    list.Begin(at);
    EXPECT_EQ(list.Insert(at, &a), 3);
    EXPECT_EQ(at->Get(), &b) << "the position is kept";
    EXPECT_EQ(Contents(list), (std::vector<ql::IObject*>{&a, &b, &c}));
}

TEST(ListTest, SetReplacesTheElementAtThePosition)
{
    ql::TList list;
    list.Add(&a);
    list.Add(&b);
    Iterator at(list);
    ASSERT_TRUE(list.Find(at, &b));
    list.Set(at, &c);
    EXPECT_EQ(Contents(list), (std::vector<ql::IObject*>{&a, &c}));
}

TEST(ListTest, FindOfAMissingItemLeavesTheIteratorAtEnd)
{
    ql::TList list;
    list.Add(&a);
    Iterator found(list), end(list);
    list.End(end);
    list.Begin(found);
    EXPECT_FALSE(list.Find(found, &b));
    EXPECT_TRUE(found->Equals(end));
}

TEST(ListTest, CloneAndAssignCopyThePosition)
{
    ql::TList list;
    list.Add(&a);
    list.Add(&b);
    Iterator it(list), other(list);
    list.Begin(it);
    it->Next();
    ql::IIterator* clone = it->Clone();
    EXPECT_TRUE(clone->Equals(it));
    other->Assign(clone);
    EXPECT_EQ(other->Get(), &b);
    clone->Destroy();
}

TEST(ListTest, IteratorsOfAnotherListAreNotTakenForOwnPositions)
{
    ql::TList list, other;
    list.Add(&a);
    other.Add(&b);
    Iterator foreign(other);
    other.Begin(foreign);
    // Erase and Set with another list's iterator change nothing: the count stays 1.
    EXPECT_EQ(list.Erase(foreign), 1);
    list.Set(foreign, &c);
    EXPECT_EQ(Contents(list), std::vector<ql::IObject*>{&a});
    EXPECT_EQ(Contents(other), std::vector<ql::IObject*>{&b});
}

// The list keeps where each element stands. A long run of random changes,
// with elements held once, several times and not at all, must leave it
// answering as a plain sequence would: the same contents, Find at the first
// occurrence, Remove taking every occurrence.
TEST(ListTest, AnswersAsAPlainSequenceThroughRandomChanges)
{
    ql::TPair pool[4];
    ql::TList list;
    std::vector<ql::IObject*> model;
    // A fixed seed makes every run take the same 5000 steps, so a reported step number reproduces.
    std::mt19937 random(7);
    Iterator at(list);
    auto moveTo = [&](size_t index) {
        list.Begin(at);
        for (size_t step = 0; step < index; ++step)
            at->Next();
    };
    for (int step = 0; step < 5000; ++step) {
        ql::IObject* item = &pool[random() % 4];
        // index runs from 0 to the model's size. The size itself puts moveTo on End, where Erase
        // and Set change nothing and Insert appends, so the model is only touched below the size.
        const size_t index = random() % (model.size() + 1);
        switch (random() % 6) {
        case 0:
            list.Add(item);
            model.push_back(item);
            break;
        case 1:
            moveTo(index);
            list.Insert(at, item);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), item);
            break;
        case 2:
            moveTo(index);
            list.Erase(at);
            if (index < model.size())
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
            break;
        case 3:
            moveTo(index);
            list.Set(at, item);
            if (index < model.size())
                model[index] = item;
            break;
        case 4:
            // Remove takes every occurrence, so it runs on only one in four of its steps to keep
            // the list from draining.
            if (random() % 4 == 0) {
                list.Remove(item);
                model.erase(std::remove(model.begin(), model.end(), item), model.end());
            }
            break;
        default: {
            const auto first = std::find(model.begin(), model.end(), item);
            Iterator found(list);
            ASSERT_EQ(list.Find(found, item), first != model.end()) << "step " << step;
            if (first != model.end()) {
                // The reference position comes from walking to the first occurrence's index, which
                // Find's iterator must equal.
                moveTo(static_cast<size_t>(first - model.begin()));
                ASSERT_TRUE(found->Equals(at)) << "Find stops at the first occurrence, step " << step;
            }
            break;
        }
        }
        ASSERT_EQ(Contents(list), model) << "step " << step;
    }
}

// An owner that keeps the positions of what it appends takes out exactly
// the occurrence it names, whether or not the list has started finding its
// elements; Find then answers from what is left.
TEST(ListTest, EraseAtTakesOutTheOccurrenceAtThePosition)
{
    // Each pass builds a fresh list; the second makes a Find for b before any EraseAt.
    for (const bool searchedFirst : {false, true}) {
        SCOPED_TRACE(searchedFirst ? "after a search" : "before any search");
        ql::TList list;
        const ql::TList::Position firstA = list.Append(&a);
        list.Append(&b);
        const ql::TList::Position secondA = list.Append(&a);
        const ql::TList::Position onlyC = list.Append(&c);
        if (searchedFirst) {
            EXPECT_TRUE(list.Find(nullptr, &b));
        }
        // EraseAt removes the occurrence its Position names, here the first a, leaving b, a, c.
        list.EraseAt(firstA);
        EXPECT_EQ(Contents(list), (std::vector<ql::IObject*>{&b, &a, &c}));
        Iterator found(list);
        ASSERT_TRUE(list.Find(found, &a));
        EXPECT_EQ(found->Get(), &a);
        found->Next();
        EXPECT_EQ(found->Get(), &c) << "Find stops at the remaining occurrence";
        // Erasing c before the second a shows a Position still works after other elements have
        // gone.
        list.EraseAt(onlyC);
        list.EraseAt(secondA);
        EXPECT_EQ(Contents(list), (std::vector<ql::IObject*>{&b}));
        EXPECT_FALSE(list.Find(nullptr, &a));
        EXPECT_FALSE(list.Find(nullptr, &c));
        list.Remove(&b);
        EXPECT_EQ(list.GetCount(), 0);
    }
}

// Ending a list never ends its elements.
class Counted : public ql::TPair {
public:
    explicit Counted(int& ended) : ended(ended) {}
    // Counts the Destroy calls that reach an element.
    void Destroy() override { ++ended; }
    int& ended;
};

TEST(ListTest, ClearAndDestroyLeaveTheElementsAlive)
{
    int ended = 0;
    Counted item(ended);
    // The list is made with new and ended by Destroy; item is added twice across a Clear, and
    // neither step may end it.
    auto* list = new ql::TList();
    list->Add(&item);
    list->Clear();
    list->Add(&item);
    list->Destroy();
    EXPECT_EQ(ended, 0);
}

}  // namespace
