#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Host.h"

namespace quorlin {

// A document the host owns for one command, swept when the command ends.
class OpenDocument {
public:
    OpenDocument(qlpim::IPlugInManager* manager, ql::IDocument* document);
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;
    ~OpenDocument();

    ql::IDocument* operator->() const { return document; }
    ql::IDocument* get() const { return document; }
    // Hands the document on; it is no longer swept here.
    ql::IDocument* release() { return std::exchange(document, nullptr); }

private:
    qlpim::IPlugInManager* manager;
    ql::IDocument* document;
};

// Writes the document's stream to the file; throws Failure, writing nothing,
// when the stream could not be loaded again.
void SaveDocumentFile(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& path);
// Throws Failure naming the file: with the system's own message when a
// plug-in is missing, as a damaged document otherwise.
ql::IDocument* LoadDocumentFile(qlpim::IPlugInManager* manager, const std::string& path);

void PrintTree(qlpim::IPlugInManager* manager, ql::IDocument* document);

// Called for each layer of a page in document order, with its number
// (counted from 1) and its depth (0 for the page's own layers): depth-first,
// each group before its children. Returning true stops the walk.
using LayerVisit = std::function<bool(ql::ILayer* layer, int number, int depth)>;

// The layer the visit stopped at; null when it never did.
ql::ILayer* WalkLayers(ql::IPage* page, const LayerVisit& visit);

// The layer named by its number in document order or by its name (UTF-8);
// null when there is none.
ql::ILayer* FindLayer(ql::IPage* page, const std::string& which);

// The layer's number in document order; 0 when it is not on the page.
int LayerNumber(ql::IPage* page, ql::ILayer* layer);

// The page named by a number counted from 1 or by its name (UTF-8); null
// when there is none.
ql::IPage* FindPage(ql::IDocument* document, const std::string& which);

}  // namespace quorlin
