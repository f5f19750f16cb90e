#include "Dialogs.h"

#include <cstdio>

#include "Host.h"

namespace quorlin {

namespace {

// The page size dialogs: width edit 1000, height edit 1001.
const struct {
    const char* option;
    const char* caption;
} kSizeOptions[] = {
    {"--board-size", "ボードページの設定"},
    {"--buffer-size", "バッファページの設定"},
};

platform::DialogScript SizeScript(const std::string& value)
{
    int width = 0;
    int height = 0;
    char end = 0;
    if (std::sscanf(value.c_str(), "%dx%d%c", &width, &height, &end) != 2)
        throw UsageError("a size is WIDTHxHEIGHT, not " + value);
    return {platform::DialogAction::SetText(1000, std::to_string(width)),
            platform::DialogAction::SetText(1001, std::to_string(height)),
            platform::DialogAction::Press(platform::kIdOk)};
}

}  // namespace

void HostDialogs::ScriptFor(const std::string& caption, platform::DialogScript script)
{
    byCaption[caption] = std::move(script);
}

int HostDialogs::RunModal(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure)
{
    auto script = byCaption.find(dialog.caption);
    if (script != byCaption.end())
        QueueScript(script->second);
    return HeadlessDialogService::RunModal(dialog, procedure);
}

std::vector<std::string> TakeDialogOptions(const std::vector<std::string>& arguments, HostDialogs& dialogs)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        bool taken = false;
        for (const auto& size : kSizeOptions) {
            if (arguments[i] != size.option)
                continue;
            if (i + 1 >= arguments.size())
                throw UsageError(std::string(size.option) + " needs a size");
            dialogs.ScriptFor(size.caption, SizeScript(arguments[++i]));
            taken = true;
        }
        if (!taken)
            rest.push_back(arguments[i]);
    }
    return rest;
}

}  // namespace quorlin
