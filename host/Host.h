#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "qlpim/PlugIns.h"

namespace quorlin {

// A failure to report as "quorlin: <message>" with exit code 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arguments that do not form a command: reported with the usage text and
// exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value on a well-formed command line that is not allowed: reported alone,
// the message saying what is allowed, with exit code 2.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The plug-in manager of one run, reporting to the host and ended when the
// run ends. Throws Failure when the directory is none.
class PlugIns : public qlpim::PlugIns {
public:
    explicit PlugIns(const std::string& directory, platform::WindowHandle window = nullptr);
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
int AddLayer(const Invocation& invocation);
int AddImage(const Invocation& invocation);
int CutTips(const Invocation& invocation);
int PlaceTip(const Invocation& invocation);
int Route(const Invocation& invocation);
int ExportNbx(const Invocation& invocation);
int ImportNbx(const Invocation& invocation);

}  // namespace quorlin
