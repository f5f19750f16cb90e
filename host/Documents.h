#pragma once

#include <string>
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

private:
    qlpim::IPlugInManager* manager;
    ql::IDocument* document;
};

std::vector<unsigned char> ReadFile(const std::string& path);
// Writes to a temporary file beside the target and renames it on success.
void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

std::vector<unsigned char> SaveToBytes(qlpim::IPlugInManager* manager, ql::IDocument* document);
// Throws Failure with the system's own message when the load fails.
ql::IDocument* LoadFromBytes(qlpim::IPlugInManager* manager, const std::vector<unsigned char>& bytes);

void PrintTree(qlpim::IPlugInManager* manager, ql::IDocument* document);

// The page named by a number counted from 1 or by its name (UTF-8).
ql::IPage* FindPage(ql::IDocument* document, const std::string& which);

}  // namespace quorlin
