#include "GraphMask.h"

#include <unordered_map>

// Every operation on the whole selection walks it once and lays it anew,
// with the nodes it must find held in a table by address: the cost follows
// the selection and the model, never their product.
namespace route_map {

namespace {

std::vector<ql::IObject*> EntriesOf(ql::IList* list)
{
    std::vector<ql::IObject*> entries;
    entries.reserve(static_cast<size_t>(list->GetCount()));
    ql::ForEach(list, [&](ql::IObject* entry) { entries.push_back(entry); });
    return entries;
}

// Lays the list anew with the entries the predicate keeps, in their order.
template <class Keep>
void KeepOnly(ql::TList& list, const std::vector<ql::IObject*>& entries, Keep keep)
{
    list.Clear();
    for (ql::IObject* entry : entries)
        if (keep(entry))
            list.Append(entry);
}

}  // namespace

// The identifiers of the other's entries, which must be nodes of its model
// (a mask is resolved after its model loses nodes), and the identifiers
// still waiting in it.
void GraphMask::TakeIdentifiers(GraphMask& other)
{
    if (&other == this)
        return;
    ql::ForEach(&other.selection,
                [&](ql::IObject* entry) { pendingIds.push_back(static_cast<GraphCell*>(entry)->id); });
    pendingIds.insert(pendingIds.end(), other.pendingIds.begin(), other.pendingIds.end());
}

void GraphMask::AppendAll(GraphModel& model)
{
    ql::ForEach(model.GetNodes(), [&](ql::IObject* node) { selection.Append(node); });
}

// A selected node loses its first entry, an unselected one is appended, in
// the model's order.
void GraphMask::Invert(GraphModel& model)
{
    const std::vector<ql::IObject*> entries = EntriesOf(&selection);
    // Selected nodes, and whether their first entry goes.
    std::unordered_map<ql::IObject*, bool> dropFirst(entries.size());
    for (ql::IObject* entry : entries)
        dropFirst.emplace(entry, false);
    std::vector<ql::IObject*> added;
    ql::ForEach(model.GetNodes(), [&](ql::IObject* node) {
        const auto found = dropFirst.find(node);
        if (found == dropFirst.end())
            added.push_back(node);
        else
            found->second = true;
    });
    KeepOnly(selection, entries, [&](ql::IObject* entry) {
        bool& drop = dropFirst[entry];
        const bool keep = !drop;
        drop = false;
        return keep;
    });
    for (ql::IObject* node : added)
        selection.Append(node);
}

void GraphMask::Merge(GraphMask& other)
{
    for (ql::IObject* entry : EntriesOf(&other.selection))
        selection.Append(entry);
}

void GraphMask::Subtract(GraphMask& other)
{
    std::unordered_map<ql::IObject*, int64_t> toRemove;
    ql::ForEach(&other.selection, [&](ql::IObject* entry) { ++toRemove[entry]; });
    KeepOnly(selection, EntriesOf(&selection), [&](ql::IObject* entry) {
        const auto found = toRemove.find(entry);
        if (found == toRemove.end() || found->second == 0)
            return true;
        --found->second;
        return false;
    });
}

// The model's nodes are walked only until every selected entry is found
// among them.
void GraphMask::ResolveAgainst(GraphModel& model)
{
    for (int32_t identifier : pendingIds)
        if (GraphCell* node = model.FindNode(identifier))
            selection.Append(node);
    pendingIds.clear();
    const std::vector<ql::IObject*> entries = EntriesOf(&selection);
    if (entries.empty())
        return;
    std::unordered_map<ql::IObject*, bool> inModel(entries.size());
    for (ql::IObject* entry : entries)
        inModel.emplace(entry, false);
    size_t missing = inModel.size();
    ql::FindIf(model.GetNodes(), [&](ql::IObject* node) {
        const auto found = inModel.find(node);
        if (found != inModel.end() && !found->second) {
            found->second = true;
            --missing;
        }
        return missing == 0;
    });
    if (missing > 0)
        KeepOnly(selection, entries, [&](ql::IObject* entry) { return inModel[entry]; });
}

}  // namespace route_map
