#pragma once

#include <list>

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

class TList : public IList {
public:
    using Elements = std::list<IObject*>;
    using Iterator = TIterator<Elements>;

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
    void Clear() override { elements.clear(); }
    int GetCount() override { return static_cast<int>(elements.size()); }
    int Add(IObject* item) override
    {
        elements.push_back(item);
        return GetCount();
    }
    void Remove(IObject* item) override { elements.remove(item); }
    int Erase(IIterator* at) override
    {
        if (auto* it = Own(at); it && it->position != elements.end())
            it->position = elements.erase(it->position);
        return GetCount();
    }
    int Insert(IIterator* before, IObject* item) override
    {
        if (auto* it = Own(before))
            elements.insert(it->position, item);
        return GetCount();
    }
    void Set(IIterator* at, IObject* item) override
    {
        if (auto* it = Own(at); it && it->position != elements.end())
            *it->position = item;
    }
    bool Find(IIterator* out, IObject* item) override
    {
        auto found = elements.begin();
        while (found != elements.end() && *found != item)
            ++found;
        if (out)
            Place(out, found);
        return found != elements.end();
    }

private:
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
