#include "Dialogs.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "Host.h"
#include "ql/Limits.h"

namespace quorlin {

namespace {

// The page size dialogs: width edit 1000, height edit 1001.
const struct {
    const char* option;
    const char* caption;
    const char* pageClass;
} kSizeOptions[] = {
    {"--board-size", "ボードページの設定", "WYNBoardPage"},
    {"--buffer-size", "バッファページの設定", "WYNBufferPage"},
};

// Digits only, from 1 to the largest page side; anything a dialog would
// refuse or read otherwise is refused here.
std::optional<int32_t> ParseSide(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t side = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (error != std::errc() || end != text.data() + text.size() || side < 1 || side > ql::kMaxPageSide)
        return std::nullopt;
    return side;
}

// WIDTHxHEIGHT.
std::optional<ql::Extent> ParseSize(std::string_view text)
{
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const std::optional<int32_t> width = ParseSide(text.substr(0, cross));
    const std::optional<int32_t> height = ParseSide(text.substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    return ql::Extent{*width, *height};
}

platform::DialogScript SizeScript(ql::Extent size)
{
    return {platform::DialogAction::SetText(1000, std::to_string(size.width)),
            platform::DialogAction::SetText(1001, std::to_string(size.height)),
            platform::DialogAction::Press(platform::kIdOk)};
}

bool IsOption(const std::string& argument)
{
    return argument.compare(0, 2, "--") == 0;
}

}  // namespace

std::vector<std::string> HostDialogs::TakeSizeOptions(const std::vector<std::string>& arguments)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const auto* option = std::find_if(std::begin(kSizeOptions), std::end(kSizeOptions),
                                          [&](const auto& size) { return arguments[i] == size.option; });
        if (option == std::end(kSizeOptions)) {
            if (IsOption(arguments[i]))
                throw UsageError("unknown option " + arguments[i]);
            rest.push_back(arguments[i]);
            continue;
        }
        if (++i >= arguments.size())
            throw UsageError(std::string(option->option) + " needs a size");
        const std::string given = std::string(option->option) + " " + arguments[i];
        const std::optional<ql::Extent> size = ParseSize(arguments[i]);
        if (!size)
            throw BadArgument(given + ": a size is WIDTHxHEIGHT, each side 1 to " + std::to_string(ql::kMaxPageSide));
        byCaption[option->caption] = SizeScript(*size);
        requests[option->option] = SizeRequest{given, option->pageClass, *size};
    }
    return rest;
}

int HostDialogs::RunModal(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure)
{
    auto script = byCaption.find(dialog.caption);
    if (script != byCaption.end())
        QueueScript(script->second);
    return HeadlessDialogService::RunModal(dialog, procedure);
}

}  // namespace quorlin
