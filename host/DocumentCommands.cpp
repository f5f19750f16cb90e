/*
 * Carries out the host's document commands: new-document, new, info and render. Each command
 * checks its arguments before any plug-in loads, then loads the plug-ins from the invocation's
 * directory. It holds the document in an OpenDocument, so the document is swept whether the
 * command returns or throws, and then prints, saves or draws it. The two commands that make a
 * document first take the size options into a HostDialogs and hand it to the plug-ins, so the
 * new-document dialogs run with those sizes. Afterwards they check that each page asked for came
 * out at its size.
 */
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Documents.h"
#include "Files.h"
#include "Host.h"
#include "PageDrawing.h"
#include "Png.h"

namespace quorlin {

namespace {

// The product class name used to look up the board-game document manager.
const char kBoardGameDocument[] = "WYNDocument";

std::string SizeText(ql::Extent size)
{
    // A 640 by 480 size gives "640x480", the same form the size options take.
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The first page that a manager of the class made; null when there is none.
ql::IPage* FindPageOfClass(qlpim::IPlugInManager* manager, ql::IDocument* document, const std::string& pageClass)
{
    // Asks the manager which page manager made each page; a page with no known creator never
    // matches.
    return static_cast<ql::IPage*>(ql::FindIf(document->GetPages(), [&](ql::IObject* page) {
        ql::IPageManager* kind = manager->FindPageCreator(static_cast<ql::IPage*>(page));
        return kind && kind->GetPageClassName() == pageClass;
    }));
}

// A dialog that refused its script ends without the size asked for, or a
// page kind that is not installed runs no dialog: neither passes silently.
void ExpectRequestedSizes(qlpim::IPlugInManager* manager, ql::IDocument* document, const HostDialogs& dialogs)
{
    // One request per option, holding the last value when an option is repeated; with no size
    // options, nothing is checked.
    for (const auto& [option, request] : dialogs.SizeRequests()) {
        ql::IPage* page = FindPageOfClass(manager, document, request.pageClass);
        if (!page)
            throw Failure(request.given + ": the new document has no " + request.pageClass + " page");
        // Starts at 0x0, so a page that leaves the size unset is reported as 0x0.
        ql::Extent size{0, 0};
        page->GetSize(&size);
        // Both sides must match: asking for 640x480 and getting 640x400 fails with "the page came
        // out 640x400".
        if (size.width != request.size.width || size.height != request.size.height)
            throw Failure(request.given + ": the page came out " + SizeText(size));
    }
}

// Makes a new board-game document with the host's dialogs.
ql::IDocument* MakeBoardGameDocument(qlpim::IPlugInManager* manager, const HostDialogs& dialogs)
{
    ql::IDocumentManager* kind = manager->FindDocumentManagerByProductClassName(kBoardGameDocument);
    if (!kind)
        throw Failure(TakeLastError());
    ql::IDocument* document = manager->MakeDocument(kind);
    // A null document is reported as cancelled.
    if (!document)
        throw Failure("the new document was cancelled");
    // Held while the sizes are checked, so a thrown Failure still sweeps the new document; release
    // hands it to the caller only after every check has passed.
    OpenDocument made(manager, document);
    ExpectRequestedSizes(manager, document, dialogs);
    return made.release();
}

// The command takes exactly count arguments, which usage names.
void ExpectArguments(const std::vector<std::string>& arguments, size_t count, const std::string& usage)
{
    // Counts only what option parsing left; "new a b" reports "given 2 arguments".
    if (arguments.size() != count)
        throw UsageError("expected " + usage + " (given " + std::to_string(arguments.size()) + " arguments)");
}

}  // namespace

int NewDocument(const Invocation& invocation)
{
    HostDialogs dialogs;
    // Options are taken before the plug-ins load, so a bad size fails before any plug-in is
    // touched.
    ExpectArguments(dialogs.TakeSizeOptions(invocation.arguments), 0, "new-document [SIZES]");
    PlugIns plugIns(invocation.pluginDirectory, &dialogs);
    OpenDocument document(plugIns.get(), MakeBoardGameDocument(plugIns.get(), dialogs));
    PrintTree(plugIns.get(), document.get());
    return 0;
}

int NewFile(const Invocation& invocation)
{
    HostDialogs dialogs;
    const auto arguments = dialogs.TakeSizeOptions(invocation.arguments);
    ExpectArguments(arguments, 1, "new [SIZES] FILE");
    PlugIns plugIns(invocation.pluginDirectory, &dialogs);
    OpenDocument document(plugIns.get(), MakeBoardGameDocument(plugIns.get(), dialogs));
    // The file is the single argument left after the options were taken out.
    SaveDocumentFile(plugIns.get(), document.get(), arguments[0]);
    return 0;
}

int Info(const Invocation& invocation)
{
    ExpectArguments(invocation.arguments, 1, "info FILE");
    PlugIns plugIns(invocation.pluginDirectory);
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), invocation.arguments[0]));
    PrintTree(plugIns.get(), document.get());
    return 0;
}

int Render(const Invocation& invocation)
{
    ExpectArguments(invocation.arguments, 3, "render FILE PAGE OUT.png");
    const std::string& file = invocation.arguments[0];
    const std::string& which = invocation.arguments[1];
    const std::string& output = invocation.arguments[2];
    // Checked before loading, so render refuses to write the PNG over the document it reads.
    ExpectDistinctFiles(file, output);
    PlugIns plugIns(invocation.pluginDirectory);
    OpenDocument document(plugIns.get(), LoadDocumentFile(plugIns.get(), file));
    // PAGE is either a number counted from 1 or a page name.
    ql::IPage* page = FindPage(document.get(), which);
    if (!page)
        throw Failure(file + ": no page " + which);
    ql::Extent size{0, 0};
    page->GetSize(&size);
    // An empty result means this size has no surface; that case is reported with the size instead
    // of being drawn.
    std::optional<PageSurface> canvas = PageSurface::For(size);
    if (!canvas)
        throw Failure(file + ": page " + which + " is " + SizeText(size) + ", which cannot be drawn");
    DrawPage(page, canvas->Surface());
    WritePng(output, canvas->Surface());
    return 0;
}

}  // namespace quorlin
