#include "Dialogs.h"

#include <algorithm>
#include <charconv>
#include <functional>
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

// The tip palette and tip canvas dialogs share their edits; each has its own
// fixed-size check box, which disables the columns and rows edits while it
// is checked.
const struct {
    const char* caption;
    int fixedSizeBox;
} kTipDialogs[] = {
    {"チップバッファの設定", 1010},
    {"チップキャンバスの設定", 1008},
};
constexpr int kTipWidthEdit = 1002;
constexpr int kTipHeightEdit = 1003;
constexpr int kColumnsEdit = 1004;
constexpr int kRowsEdit = 1005;

// Digits only, from lower to upper; anything a dialog would refuse or read
// otherwise is refused here.
std::optional<int32_t> ParseSide(std::string_view text, int32_t lower, int32_t upper)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t side = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (error != std::errc() || end != text.data() + text.size() || side < lower || side > upper)
        return std::nullopt;
    return side;
}

// WIDTHxHEIGHT, each side from lower to upper.
std::optional<ql::Extent> ParseSize(std::string_view text, int32_t lower, int32_t upper)
{
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const std::optional<int32_t> width = ParseSide(text.substr(0, cross), lower, upper);
    const std::optional<int32_t> height = ParseSide(text.substr(cross + 1), lower, upper);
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

// The edits a tip request types into, with their values.
std::vector<std::pair<int, int32_t>> TipEdits(const TipRequest& request)
{
    std::vector<std::pair<int, int32_t>> edits;
    if (request.tipSize) {
        edits.emplace_back(kTipWidthEdit, request.tipSize->width);
        edits.emplace_back(kTipHeightEdit, request.tipSize->height);
    }
    if (request.grid) {
        edits.emplace_back(kColumnsEdit, request.grid->width);
        edits.emplace_back(kRowsEdit, request.grid->height);
    }
    return edits;
}

// A grid can be typed only with the fixed-size box off; a tip size alone
// leaves the box as it is, so that a fixed buffer keeps its size and the
// dialog works out the grid.
platform::DialogScript TipScript(const TipRequest& request, int fixedSizeBox)
{
    platform::DialogScript script;
    if (request.grid)
        script.push_back(platform::DialogAction::SetCheck(fixedSizeBox, platform::CheckState::Unchecked));
    for (const auto& [edit, value] : TipEdits(request))
        script.push_back(platform::DialogAction::SetText(edit, std::to_string(value)));
    script.push_back(platform::DialogAction::Press(platform::kIdOk));
    return script;
}

bool IsOption(const std::string& argument)
{
    return argument.compare(0, 2, "--") == 0;
}

// An option with one value: what the value is called when it is missing,
// and what takes it, given the option and value as typed.
struct ValueOption {
    const char* option;
    const char* value;
    std::function<void(const std::string& given, const std::string& value)> take;
};

// The arguments that are no options, in order; throws UsageError for an
// unknown option or a missing value.
std::vector<std::string> TakeOptions(const std::vector<std::string>& arguments, const std::vector<ValueOption>& options)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const ValueOption& known) { return arguments[i] == known.option; });
        if (option == options.end()) {
            if (IsOption(arguments[i]))
                throw UsageError("unknown option " + arguments[i]);
            rest.push_back(arguments[i]);
            continue;
        }
        if (++i >= arguments.size())
            throw UsageError(std::string(option->option) + " needs " + option->value);
        option->take(std::string(option->option) + " " + arguments[i], arguments[i]);
    }
    return rest;
}

}  // namespace

std::vector<std::string> HostDialogs::TakeSizeOptions(const std::vector<std::string>& arguments)
{
    std::vector<ValueOption> options;
    for (const auto& size : kSizeOptions) {
        options.push_back({size.option, "a size", [this, &size](const std::string& given, const std::string& value) {
                               const std::optional<ql::Extent> parsed = ParseSize(value, 1, ql::kMaxPageSide);
                               if (!parsed)
                                   throw BadArgument(given + ": a size is WIDTHxHEIGHT, each side 1 to " +
                                                     std::to_string(ql::kMaxPageSide));
                               byCaption[size.caption] = SizeScript(*parsed);
                               requests[size.option] = SizeRequest{given, size.pageClass, *parsed};
                           }});
    }
    return TakeOptions(arguments, options);
}

std::vector<std::string> HostDialogs::TakeTipOptions(const std::vector<std::string>& arguments)
{
    std::map<std::string, std::string> given;
    TipRequest request;
    const std::vector<ValueOption> options = {
        {"--tip-size", "a tip size",
         [&](const std::string& typed, const std::string& value) {
             request.tipSize = ParseSize(value, tip::kMinTipSide, tip::kMaxTipSide);
             if (!request.tipSize)
                 throw BadArgument(typed + ": a tip size is WIDTHxHEIGHT, each side 1 to " +
                                   std::to_string(tip::kMaxTipSide));
             given["--tip-size"] = typed;
         }},
        {"--grid", "a grid",
         [&](const std::string& typed, const std::string& value) {
             request.grid = ParseSize(value, 0, tip::kMaxTipGridSide);
             if (!request.grid)
                 throw BadArgument(typed + ": a grid is COLUMNSxROWS, each 0 to " + std::to_string(tip::kMaxTipGridSide));
             given["--grid"] = typed;
         }},
    };
    std::vector<std::string> rest = TakeOptions(arguments, options);
    if (given.empty())
        return rest;
    // In the order of the usage line, whatever order they were typed in.
    for (const char* option : {"--tip-size", "--grid"}) {
        if (given.count(option))
            request.given += (request.given.empty() ? "" : " ") + given[option];
    }
    for (const auto& dialog : kTipDialogs)
        byCaption[dialog.caption] = TipScript(request, dialog.fixedSizeBox);
    tipRequest = request;
    return rest;
}

void HostDialogs::ExpectTipRequestAnswered(const std::string& kind) const
{
    if (!tipRequest)
        return;
    bool answered = false;
    for (const platform::DialogRecord& record : Records()) {
        const bool tipDialog = std::any_of(std::begin(kTipDialogs), std::end(kTipDialogs),
                                           [&](const auto& dialog) { return record.caption == dialog.caption; });
        if (!tipDialog)
            continue;
        const bool allDone = std::all_of(record.actions.begin(), record.actions.end(),
                                         [](const platform::ActionRecord& action) { return action.done; });
        const std::vector<std::pair<int, int32_t>> edits = TipEdits(*tipRequest);
        const bool allKept = std::all_of(edits.begin(), edits.end(), [&](const auto& edit) {
            const platform::ControlState* control = record.Control(edit.first);
            return control && control->text == std::to_string(edit.second);
        });
        if (record.result != platform::kIdOk || !allDone || !allKept)
            throw Failure(tipRequest->given + ": the tip dialog did not take the values");
        answered = true;
    }
    if (!answered)
        throw Failure(tipRequest->given + ": a new " + kind + " layer runs no tip dialog");
}

int HostDialogs::RunModal(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure)
{
    auto script = byCaption.find(dialog.caption);
    if (script != byCaption.end())
        QueueScript(script->second);
    return HeadlessDialogService::RunModal(dialog, procedure);
}

platform::PanelHandle HostDialogs::OpenPanel(const platform::DialogTemplate& dialog,
                                             platform::DialogProcedure& procedure)
{
    lastPanel = HeadlessDialogService::OpenPanel(dialog, procedure);
    return lastPanel;
}

}  // namespace quorlin
