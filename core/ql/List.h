#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include "ql/Object.h"

namespace ql {

class IIterator : public IObject {
public:
    virtual IIterator* Clone() = 0;
    virtual void Assign(IIterator* other) = 0;
    virtual void Next() = 0;
    virtual IObject* Get() = 0;
    virtual bool Equals(IIterator* other) = 0;
};

class IContainer : public IObject {
public:
    virtual IIterator* CreateIterator() = 0;
    virtual void Begin(IIterator* out) = 0;
    virtual void End(IIterator* out) = 0;
    virtual IObject* Front() = 0;
    virtual IObject* Back() = 0;
    virtual void Clear() = 0;
    virtual int GetCount() = 0;
    virtual int Add(IObject* item) = 0;
    virtual void Remove(IObject* item) = 0;
    virtual int Erase(IIterator* at) = 0;
    virtual int Insert(IIterator* before, IObject* item) = 0;
    virtual void Set(IIterator* at, IObject* item) = 0;
    virtual bool Find(IIterator* out, IObject* item) = 0;
};

class IList : public IContainer {};

// A position in a list; past the end, Next wraps round to the first element
// as the chain of a circular list does.
template <class Container>
class TIterator : public IIterator {
public:
    using Position = typename Container::iterator;

    TIterator(Container& list, Position at) : owner(&list), position(at) {}

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    IIterator* Clone() override { return new TIterator(*owner, position); }
    void Assign(IIterator* other) override
    {
        if (auto* same = dynamic_cast<TIterator*>(other)) {
            owner = same->owner;
            position = same->position;
        }
    }
    void Next() override
    {
        if (position == owner->end())
            position = owner->begin();
        else
            ++position;
    }
    IObject* Get() override { return position == owner->end() ? nullptr : *position; }
    bool Equals(IIterator* other) override
    {
        auto* same = dynamic_cast<TIterator*>(other);
        return same && same->owner == owner && same->position == position;
    }

    Container* owner;
    Position position;
};

// The list of every module. Once an element is looked for by value (Find,
// Remove), the list also keeps where each element stands, so that finding or
// removing one costs the same however long the list is: the managers'
// product lists hold every object of every open document, and the plug-in
// manager finds and removes them one by one. Lists that are only filled and
// walked never pay for that. Only an element held more than once is looked
// for by walking the list.
class TList : public IList {
public:
    using Elements = std::list<IObject*>;
    using Iterator = TIterator<Elements>;

    // Where an element stands. An owner that keeps the position of what it
    // appends takes that element out again without a search, however long
    // the list; the position holds until its element leaves the list.
    using Position = std::list<IObject*>::iterator;

    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    IIterator* CreateIterator() override { return new Iterator(elements, elements.end()); }
    void Begin(IIterator* out) override { Place(out, elements.begin()); }
    void End(IIterator* out) override { Place(out, elements.end()); }
    IObject* Front() override { return elements.empty() ? nullptr : elements.front(); }
    IObject* Back() override { return elements.empty() ? nullptr : elements.back(); }
    void Clear() override
    {
        elements.clear();
        holdings.clear();
        indexed = false;
    }
    int GetCount() override { return static_cast<int>(elements.size()); }
    int Add(IObject* item) override
    {
        Enter(elements.insert(elements.end(), item));
        return GetCount();
    }
    void Remove(IObject* item) override
    {
        Index();
        auto found = holdings.find(item);
        if (found == holdings.end())
            return;
        if (found->second.count == 1)
            elements.erase(found->second.only);
        else
            elements.remove(item);
        holdings.erase(found);
    }
    int Erase(IIterator* at) override
    {
        if (auto* it = Own(at); it && it->position != elements.end()) {
            Leave(it->position);
            it->position = elements.erase(it->position);
        }
        return GetCount();
    }
    int Insert(IIterator* before, IObject* item) override
    {
        if (auto* it = Own(before))
            Enter(elements.insert(it->position, item));
        return GetCount();
    }
    void Set(IIterator* at, IObject* item) override
    {
        if (auto* it = Own(at); it && it->position != elements.end()) {
            Leave(it->position);
            *it->position = item;
            Enter(it->position);
        }
    }
    bool Find(IIterator* out, IObject* item) override
    {
        const Elements::iterator found = FirstOf(item);
        if (out)
            Place(out, found);
        return found != elements.end();
    }

    Position Append(IObject* item)
    {
        const Position at = elements.insert(elements.end(), item);
        Enter(at);
        return at;
    }
    void EraseAt(Position at)
    {
        Leave(at);
        elements.erase(at);
    }

private:
    // How often an element is held, and where when it is held once.
    struct Holding {
        std::size_t count = 0;
        Elements::iterator only;
    };

    // Starts keeping the places, from the elements as they stand.
    void Index()
    {
        if (indexed)
            return;
        indexed = true;
        for (auto at = elements.begin(); at != elements.end(); ++at)
            Enter(at);
    }
    void Enter(Elements::iterator at)
    {
        if (!indexed)
            return;
        Holding& holding = holdings[*at];
        if (++holding.count == 1)
            holding.only = at;
    }
    // Called while the element at `at` is still in the list.
    void Leave(Elements::iterator at)
    {
        if (!indexed)
            return;
        auto found = holdings.find(*at);
        if (--found->second.count == 0) {
            holdings.erase(found);
            return;
        }
        if (found->second.count == 1) {
            for (auto other = elements.begin(); other != elements.end(); ++other)
                if (*other == *at && other != at)
                    found->second.only = other;
        }
    }
    Elements::iterator FirstOf(IObject* item)
    {
        Index();
        auto found = holdings.find(item);
        if (found == holdings.end())
            return elements.end();
        if (found->second.count == 1)
            return found->second.only;
        auto first = elements.begin();
        while (*first != item)
            ++first;
        return first;
    }
    Iterator* Own(IIterator* it)
    {
        auto* own = dynamic_cast<Iterator*>(it);
        return own && own->owner == &elements ? own : nullptr;
    }
    void Place(IIterator* out, Elements::iterator at)
    {
        if (auto* it = dynamic_cast<Iterator*>(out)) {
            it->owner = &elements;
            it->position = at;
        }
    }

    Elements elements;
    std::unordered_map<IObject*, Holding> holdings;
    bool indexed = false;
};

// Walks a list through its own iterators, as every module does with a list
// it did not make.
template <class Visit>
void ForEach(IList* list, Visit visit)
{
    IIterator* it = list->CreateIterator();
    IIterator* end = list->CreateIterator();
    list->Begin(it);
    list->End(end);
    while (!it->Equals(end)) {
        IObject* item = it->Get();
        it->Next();
        visit(item);
    }
    it->Destroy();
    end->Destroy();
}

// First element for which the predicate holds, or null.
template <class Predicate>
IObject* FindIf(IList* list, Predicate predicate)
{
    IObject* found = nullptr;
    IIterator* it = list->CreateIterator();
    IIterator* end = list->CreateIterator();
    list->Begin(it);
    list->End(end);
    for (; !it->Equals(end); it->Next()) {
        if (predicate(it->Get())) {
            found = it->Get();
            break;
        }
    }
    it->Destroy();
    end->Destroy();
    return found;
}

}  // namespace ql
