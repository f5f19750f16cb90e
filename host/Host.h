#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "qlpim/PlugInManager.h"

namespace quorlin {

// A failure to report as "quorlin: <message>" with exit code 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Wrong arguments: reported with the usage text and exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The plug-in manager of one run, ended when the run ends.
class PlugIns {
public:
    explicit PlugIns(const std::string& directory, platform::WindowHandle window = nullptr);
    PlugIns(const PlugIns&) = delete;
    PlugIns& operator=(const PlugIns&) = delete;
    ~PlugIns();

    qlpim::IPlugInManager* operator->() const { return manager; }
    qlpim::IPlugInManager* get() const { return manager; }

private:
    qlpim::IPlugInManager* manager;
};

// The last message the plug-in manager reported, as UTF-8; empty when none
// came since the last call.
std::string TakeLastError();

struct Invocation {
    std::string pluginDirectory;
    std::vector<std::string> arguments;  // after the command name
};

using Command = int (*)(const Invocation& invocation);

int ListPlugIns(const Invocation& invocation);
int NewDocument(const Invocation& invocation);
int NewFile(const Invocation& invocation);
int Info(const Invocation& invocation);
int Render(const Invocation& invocation);

}  // namespace quorlin
