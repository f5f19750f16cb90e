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
    explicit PlugIns(const std::string& directory);
    PlugIns(const PlugIns&) = delete;
    PlugIns& operator=(const PlugIns&) = delete;
    ~PlugIns();

    qlpim::IPlugInManager* operator->() const { return manager; }

private:
    qlpim::IPlugInManager* manager;
};

struct Invocation {
    std::string pluginDirectory;
    std::vector<std::string> arguments;  // after the command name
};

using Command = int (*)(const Invocation& invocation);

int ListPlugIns(const Invocation& invocation);

}  // namespace quorlin
