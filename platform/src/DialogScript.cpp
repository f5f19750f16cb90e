/*
 * Parses text separated by semicolons into a DialogScript: "ok", "cancel", "file=path", a control
 * id alone to press it, "id=text" to set its text and "id#n" to choose an entry. Empty items are
 * skipped, and any item that does not parse makes the whole script fail.
 */
#include "platform/Dialog.h"

#include <algorithm>

#include "HeadlessDialog.h"

namespace platform {

namespace {

std::optional<DialogAction> ParseAction(const std::string& item)
{
    if (item == "ok")
        return DialogAction::Press(kIdOk);
    if (item == "cancel")
        return DialogAction::Press(kIdCancel);
    const std::string filePrefix = "file=";
    if (item.compare(0, filePrefix.size(), filePrefix) == 0)
        return DialogAction::ChooseFile(item.substr(filePrefix.size()));
    // The first '=' or '#' splits the id from the value, so "5=a#b" sets control 5's text to
    // "a#b".
    const std::size_t mark = item.find_first_of("=#");
    const std::optional<int32_t> control = ParseDecimal(item.substr(0, mark), true);
    if (!control)
        return std::nullopt;
    if (mark == std::string::npos)
        return DialogAction::Press(*control);
    const std::string value = item.substr(mark + 1);
    if (item[mark] == '=')
        return DialogAction::SetText(*control, value);
    const std::optional<int32_t> index = ParseDecimal(value, false);
    if (!index)
        return std::nullopt;
    return DialogAction::Choose(*control, *index);
}

}  // namespace

std::optional<DialogScript> ParseDialogScript(const std::string& text)
{
    DialogScript script;
    std::size_t start = 0;
    // The <= lets the item after the last ';' be read, and a trailing ';' only adds an empty item:
    // "ok;;" yields one action.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            std::optional<DialogAction> action = ParseAction(item);
            if (!action)
                return std::nullopt;
            script.push_back(std::move(*action));
        }
        start = end + 1;
    }
    return script;
}

}  // namespace platform
