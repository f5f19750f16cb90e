#include <cstdio>
#include <cstring>
#include <string>

#include "Host.h"
#include "platform/Process.h"

namespace {

struct CommandEntry {
    const char* name;
    quorlin::Command run;
    const char* usage;
};

const CommandEntry kCommands[] = {
    {"plugins", quorlin::ListPlugIns, "plugins [DIR]                 list every registered manager by kind"},
    {"new-document", quorlin::NewDocument, "new-document [SIZES]          make a board-game document and show its tree"},
    {"new", quorlin::NewFile, "new [SIZES] FILE              make a board-game document and save it to FILE"},
    {"info", quorlin::Info, "info FILE                     load a document and show its tree"},
    {"render", quorlin::Render, "render FILE PAGE OUT.png      draw a page (number or name) as a PNG picture"},
};

void PrintUsage()
{
    std::fprintf(stderr, "usage: quorlin [--plugins DIR] COMMAND ARGS...\ncommands:\n");
    for (const auto& command : kCommands)
        std::fprintf(stderr, "  %s\n", command.usage);
    std::fprintf(stderr, "SIZES: --board-size WxH, --buffer-size WxH answer the page size dialogs\n");
}

}  // namespace

int main(int argc, char** argv)
{
    quorlin::Invocation invocation{platform::ExecutableDirectory() + "/../plugins", {}};
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--plugins") == 0) {
        if (next + 1 >= argc) {
            PrintUsage();
            return 2;
        }
        invocation.pluginDirectory = argv[next + 1];
        next += 2;
    }
    if (next >= argc) {
        PrintUsage();
        return 2;
    }
    const std::string name = argv[next];
    invocation.arguments.assign(argv + next + 1, argv + argc);
    for (const auto& command : kCommands) {
        if (name != command.name)
            continue;
        try {
            return command.run(invocation);
        } catch (const quorlin::UsageError& error) {
            std::fprintf(stderr, "quorlin: %s\n", error.what());
            PrintUsage();
            return 2;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "quorlin: %s\n", error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "quorlin: unknown command: %s\n", name.c_str());
    PrintUsage();
    return 2;
}
