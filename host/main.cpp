/*
 * Parses the quorlin command line and runs one command from kCommands. An optional leading
 * --plugins DIR replaces the default plug-in directory, the next word picks a command by exact
 * name, and every later word becomes the invocation's arguments. Run calls the command and turns
 * what it throws into an exit code: 2 for usage errors and bad arguments, 1 for other failures.
 * help, --help or -h print the usage text to stdout and exit 0.
 */
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Dialogs.h"
#include "Host.h"
#include "platform/Process.h"
#include "ql/Limits.h"

namespace {

// One row of the command table: name is matched against the command word, run receives the
// invocation, and synopsis and description are printed by PrintUsage.
struct CommandEntry {
    const char* name;
    quorlin::Command run;
    const char* synopsis;
    const char* description;
};

// Lookup walks this array in order and the usage text lists it in the same order, so a repeated
// name would only ever reach its first row.
const CommandEntry kCommands[] = {
    {"plugins", quorlin::ListPlugIns, "plugins [DIR]", "list every registered manager by kind, then the skipped modules"},
    {"new-document", quorlin::NewDocument, "new-document [SIZES]", "make a board-game document and show its tree"},
    {"new", quorlin::NewFile, "new [SIZES] FILE", "make a board-game document and save it to FILE"},
    {"info", quorlin::Info, "info FILE", "load a document and show its tree"},
    {"render", quorlin::Render, "render FILE PAGE OUT.png", "draw a page (number or name) as a PNG picture"},
    {"add-layer", quorlin::AddLayer, "add-layer FILE PAGE KIND [TIPS]",
     "add a layer of the kind (class name) after the page's layers, save FILE"},
    {"add-image", quorlin::AddImage, "add-image FILE PAGE PICTURE.png",
     "add an RGB image layer holding a PNG picture after the page's layers, save FILE"},
    {"tips", quorlin::CutTips, "tips FILE PICTURE.png", "cut a PNG picture into the tip buffer of the buffer page, save FILE"},
    {"place", quorlin::PlaceTip, "place FILE PAGE LAYER C R FROM-PAGE FROM-LAYER TC TR [TURN]",
     "put tip (TC, TR) of a tip layer on cell (C, R) of a tip canvas, save FILE"},
    {"route", quorlin::Route, "route FILE ROUTE", "list or change the route map of the board page; a change saves FILE"},
    {"export-nbx", quorlin::ExportNbx, "export-nbx FILE OUT.nbx",
     "write the route map of the board page to OUT.nbx as Scheme definitions"},
    {"import-nbx", quorlin::ImportNbx, "import-nbx FILE IN.nbx",
     "add the areas, stations and links of IN.nbx to the route map of the board page, save FILE"},
};

// Wide enough for most synopses and two spaces.
constexpr int kSynopsisWidth = 34;

void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: quorlin [--plugins DIR] COMMAND ARGS...\ncommands:\n");
    // A synopsis gets kSynopsisWidth columns: "plugins [DIR]" (13 characters) is padded to 34 with
    // its description beside it, while a synopsis over 32 characters, such as the one for place,
    // puts its description on the next line behind 34 blank columns.
    for (const auto& command : kCommands) {
        // A longer synopsis has its description on a line of its own.
        if (static_cast<int>(std::strlen(command.synopsis)) + 2 > kSynopsisWidth)
            std::fprintf(out, "  %s\n  %-*s%s\n", command.synopsis, kSynopsisWidth, "", command.description);
        else
            std::fprintf(out, "  %-*s%s\n", kSynopsisWidth, command.synopsis, command.description);
    }
    // help has no row in kCommands because main answers it before the table lookup, so it is
    // printed here by hand.
    std::fprintf(out, "  %-*s%s\n", kSynopsisWidth, "help", "show this text (also --help, -h)");
    std::fprintf(out, "SIZES: --board-size WxH, --buffer-size WxH answer the page size dialogs (sides 1 to %d)\n",
                 static_cast<int>(ql::kMaxPageSide));
    std::fprintf(out, "TURN: --mirror, --flip, --rotate N (quarter turns 0 to 3) orient a placed tip\n");
    std::fprintf(out, "TIPS: --tip-size WxH (sides 1 to %d), --grid CxR (each 0 to %d) answer the tip layer dialogs\n",
                 static_cast<int>(tip::kMaxTipSide), static_cast<int>(tip::kMaxTipGridSide));
    std::fprintf(out, "ROUTE: list, add-area [NAME] [--color R,G,B], add-station NAME X Y [STATION], add-link FROM TO,\n"
                      "       remove-link FROM TO, remove-station ID, picture node|link|connection PICTURE,\n"
                      "       edit ID... [EDITS], hint X Y (stations by identifier, areas by number from 1)\n");
    std::fprintf(out, "STATION: --area N, --stop TEXT, --pass TEXT, --forced-stop, --stop-over describe a new station\n");
    std::fprintf(out, "EDITS: --name TEXT, --area N, --stop TEXT, --pass TEXT, --forced-stop on|off, --stop-over on|off\n"
                      "       made through the station panel on every station given\n");
}

// Prints the message with the program prefix, then the full usage text, both to stderr, and
// returns exit code 2.
int UsageFailure(const std::string& message)
{
    std::fprintf(stderr, "quorlin: %s\n", message.c_str());
    PrintUsage(stderr);
    return 2;
}

bool IsHelp(const std::string& name)
{
    return name == "help" || name == "--help" || name == "-h";
}

// The handlers are tried in order, so bad_alloc is reported as out of memory before the general
// std::exception handler could take it.
int Run(const CommandEntry& command, const quorlin::Invocation& invocation)
{
    try {
        return command.run(invocation);
    } catch (const quorlin::UsageError& error) {
        return UsageFailure(error.what());
    } catch (const quorlin::BadArgument& error) {
        // A bad argument also exits with 2 but, unlike a usage error, prints no usage text.
        std::fprintf(stderr, "quorlin: %s\n", error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "quorlin: out of memory\n");
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorlin: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // By default the plug-ins are looked for in "../plugins" next to the executable's directory.
    quorlin::Invocation invocation{platform::ExecutableDirectory() + "/../plugins", {}};
    int next = 1;
    // --plugins is only recognised as the very first word; anywhere later it reaches the command
    // as an ordinary argument.
    if (next < argc && std::strcmp(argv[next], "--plugins") == 0) {
        if (next + 1 >= argc)
            return UsageFailure("--plugins needs a directory");
        invocation.pluginDirectory = argv[next + 1];
        next += 2;
    }
    if (next >= argc)
        return UsageFailure("no command given");
    const std::string name = argv[next];
    // Help is checked before the table, so anything after it is ignored.
    if (IsHelp(name)) {
        PrintUsage(stdout);
        return 0;
    }
    // Example: "quorlin --plugins p info a.ql" leaves next at 3, so name is "info" and the
    // arguments are just "a.ql".
    invocation.arguments.assign(argv + next + 1, argv + argc);
    for (const auto& command : kCommands) {
        if (name == command.name)
            return Run(command, invocation);
    }
    return UsageFailure("unknown command " + name);
}
