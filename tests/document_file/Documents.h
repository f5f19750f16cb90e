#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "qlpim/PlugIns.h"

namespace document_file_test {

using Bytes = std::vector<uint8_t>;

// Messages the plug-in manager reported through its error callback, in order.
std::vector<std::string>& Errors();

// A plug-in manager over a plug-in directory whose dialogs are all confirmed
// with the values they start with; it records its errors in Errors().
class PlugIns {
public:
    explicit PlugIns(const std::string& directory);

    qlpim::IPlugInManager* operator->() const { return manager.get(); }
    qlpim::IPlugInManager* get() const { return manager.get(); }
    ql::IDocumentManager* DocumentKind(const char* className) const;
    ql::IPageManager* PageKind(const char* className) const;
    ql::ILayerManager* LayerKind(const char* className) const;

private:
    platform::HeadlessDialogService dialogs;
    qlpim::PlugIns manager;
};

// The stream SaveDocument writes, as the host stores it; no bytes when the
// save failed.
Bytes Save(qlpim::IPlugInManager* manager, ql::IDocument* document);
// LoadDocument of the first size bytes, as the host hands them over.
ql::IDocument* Load(qlpim::IPlugInManager* manager, const uint8_t* data, std::size_t size);
ql::IDocument* Load(qlpim::IPlugInManager* manager, const Bytes& bytes);

// Documents, pages, layers and palettes recorded by all managers together.
int RegisteredProducts(qlpim::IPlugInManager* manager);

// The tree as text: every page and layer with its creator's class and its
// name, every layer with its model's extent, children in brackets; palettes
// by class.
std::string Describe(qlpim::IPlugInManager* manager, ql::IDocument* document);

// A layer of the given kind made for a page, appended to a layer list.
ql::ILayer* AddLayer(PlugIns& plugIns, const char* className, ql::IPage* page, ql::IList* layers);

// The board-game document as MakeDocument gives it.
ql::IDocument* MakeBoardDocument(PlugIns& plugIns);
// The board-game document with groups three deep inside its background group.
ql::IDocument* MakeNestedGroupsDocument(PlugIns& plugIns);
// The nested-groups document with a group at each end of the 32-bit range and
// a buffer page of the largest size.
ql::IDocument* MakeExtremesDocument(PlugIns& plugIns);
// A registered board-game document with no pages and no palettes.
ql::IDocument* MakeEmptyDocument(PlugIns& plugIns);

ql::IPage* PageAt(ql::IDocument* document, int index);
ql::ILayer* LayerAt(ql::IList* layers, int index);

}  // namespace document_file_test
