/*
 * Runs dialogs without a screen: HeadlessDialogService drives HeadlessDialog objects through
 * queued scripts of actions and keeps a bounded log of DialogRecords describing each run. Modal
 * dialogs and open-file requests each take the next queued script, or an empty one, apply its
 * actions in order and then conclude. Panels live in a map keyed by handle and are driven by
 * Deliver and UpdatePanel. A panel closed while one of its own handlers is running is only marked
 * closed, and it is erased once its busy count is back to zero.
 */
#include "platform/Dialog.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "HeadlessDialog.h"

namespace platform {

namespace {

// Check states travel as the text of a Set action; Unchecked, like any value not listed, gives
// "off".
const char* CheckStateName(CheckState state)
{
    switch (state) {
    case CheckState::Checked:
        return "on";
    case CheckState::Indeterminate:
        return "mixed";
    case CheckState::Unchecked:
        break;
    }
    return "off";
}

// The open-file dialog adds the default extension to a name typed without one.
std::string WithExtension(const std::string& path, const std::string& extension)
{
    // Only the last path component is searched for a dot, so "dir.v/name" with extension "txt"
    // becomes "dir.v/name.txt".
    const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    if (extension.empty() || path.find('.', nameStart) != std::string::npos)
        return path;
    return path + "." + extension;
}

DialogRecord StartRecord(DialogKind kind, const std::string& caption)
{
    // The result starts at -1, which a modal run whose template is invalid keeps and returns.
    return DialogRecord{kind, caption, -1, false, {}, {}, {}};
}

void RecordUndone(DialogRecord& record, const DialogScript& script)
{
    for (const auto& action : script)
        record.actions.push_back({action, false});
}

// The user is done: confirm, else back out, else the window goes anyway.
void Conclude(HeadlessDialog& dialog, DialogRecord& record)
{
    // Each press is tried only while the dialog is still open, since the procedure may leave a
    // press without effect; closedByService marks a forced end.
    if (!dialog.Ended())
        dialog.Apply(DialogAction::Press(kIdOk));
    if (!dialog.Ended())
        dialog.Apply(DialogAction::Press(kIdCancel));
    if (!dialog.Ended()) {
        dialog.End(kIdCancel);
        record.closedByService = true;
    }
}

}  // namespace

DialogAction DialogAction::SetText(int control, std::string text)
{
    return {Kind::Set, control, std::move(text), 0};
}

DialogAction DialogAction::SetCheck(int control, CheckState state)
{
    // Checks become the text "on", "off" or "mixed", and positions become decimal text, so a
    // single Set kind serves all three setters.
    return {Kind::Set, control, CheckStateName(state), 0};
}

DialogAction DialogAction::SetPosition(int control, int32_t position)
{
    return {Kind::Set, control, std::to_string(position), 0};
}

DialogAction DialogAction::Choose(int control, int index)
{
    return {Kind::Choose, control, {}, index};
}

DialogAction DialogAction::Press(int control)
{
    return {Kind::Press, control, {}, 0};
}

DialogAction DialogAction::ChooseFile(std::string path)
{
    return {Kind::ChooseFile, 0, std::move(path), 0};
}

const ControlState* DialogRecord::Control(int id) const
{
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [id](const ControlState& state) { return state.id == id; });
    // The static id never yields a control, even when a control with that id is listed.
    return id == kIdStatic || found == controls.end() ? nullptr : &*found;
}

// A panel closed from inside one of its own handlers is only marked closed;
// it is destroyed when that handler has returned.
struct HeadlessDialogService::Panel {
    std::unique_ptr<HeadlessDialog> dialog;
    DialogRecord record;
    DialogRect box;
    int busy = 0;
    bool closed = false;
};

namespace {

// Raises a panel's busy count for the lifetime of a scope and lowers it again on any exit, so the
// erase checks after the scope see zero only when no handler of that panel is running.
class Busy {
public:
    explicit Busy(int& count) : count(++count) {}
    ~Busy() { --count; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& count;
};

}  // namespace

HeadlessDialogService::HeadlessDialogService() = default;
HeadlessDialogService::~HeadlessDialogService() = default;

int HeadlessDialogService::RunModal(const DialogTemplate& dialog, DialogProcedure& procedure)
{
    DialogRecord record = StartRecord(DialogKind::Modal, dialog.caption);
    // The script is taken before the template is checked, so an invalid dialog still uses up its
    // queued script and logs it as undone.
    const DialogScript script = NextScript();
    if (!HeadlessDialog::IsValid(dialog)) {
        RecordUndone(record, script);
        Keep(std::move(record));
        return -1;
    }
    HeadlessDialog running(dialog, procedure);
    running.Start();
    for (const auto& action : script)
        record.actions.push_back({action, running.Apply(action)});
    Conclude(running, record);
    record.result = running.Result();
    record.controls = running.Controls();
    Keep(std::move(record));
    return running.Result();
}

PanelHandle HeadlessDialogService::OpenPanel(const DialogTemplate& dialog, DialogProcedure& procedure)
{
    if (!HeadlessDialog::IsValid(dialog))
        return kNoPanel;
    auto panel = std::make_unique<Panel>();
    panel->dialog = std::make_unique<HeadlessDialog>(dialog, procedure);
    panel->record = StartRecord(DialogKind::Panel, dialog.caption);
    panel->box = dialog.box;
    // Each open takes the next counter value, so later opens do not hand out the handle of a
    // closed panel again.
    const PanelHandle handle = ++lastPanel;
    panels.emplace(handle, std::move(panel));
    // Starting the dialog may run a handler that closes the panel at once; FindPanel then fails
    // and the open reports kNoPanel.
    UpdatePanel(handle);
    return FindPanel(handle) ? handle : kNoPanel;
}

void HeadlessDialogService::ShowPanel(PanelHandle handle, ql::Point topLeft)
{
    if (Panel* panel = FindPanel(handle)) {
        MovePanel(handle, topLeft);
        // The box is moved before Reopen, so the panel comes back at the new position.
        panel->dialog->Reopen();
    }
}

void HeadlessDialogService::MovePanel(PanelHandle handle, ql::Point topLeft)
{
    if (Panel* panel = FindPanel(handle)) {
        panel->box.x = topLeft.x;
        panel->box.y = topLeft.y;
    }
}

ql::Rect HeadlessDialogService::PanelRect(PanelHandle handle) const
{
    const Panel* panel = FindPanel(handle);
    if (!panel)
        return {0, 0, 0, 0};
    const DialogRect& box = panel->box;
    const auto far = [](int origin, int size) {
        // The far edge is summed in 64 bits and clamped: x = INT32_MAX - 5 with width 10 gives
        // INT32_MAX instead of wrapping.
        return static_cast<int>(std::clamp<int64_t>(int64_t{origin} + size, INT32_MIN, INT32_MAX));
    };
    return {box.x, box.y, far(box.x, box.width), far(box.y, box.height)};
}

// Only the latest runs are kept, so a long-lived service does not grow.
void HeadlessDialogService::Keep(DialogRecord&& record)
{
    // Oldest first out: at kRecordLimit the front record is dropped before the new one is
    // appended.
    if (records.size() >= kRecordLimit)
        records.erase(records.begin());
    records.push_back(std::move(record));
}

void HeadlessDialogService::UpdatePanel(PanelHandle handle)
{
    Panel* panel = FindPanel(handle);
    if (!panel)
        return;
    {
        Busy busy(panel->busy);
        panel->dialog->Start();
    }
    // The panel is erased only after the Busy scope has ended, and only if no outer Deliver or
    // UpdatePanel call is still inside one of its handlers.
    if (panel->closed && panel->busy == 0)
        panels.erase(handle);
}

void HeadlessDialogService::ClosePanel(PanelHandle handle)
{
    Panel* panel = FindPanel(handle);
    if (!panel)
        return;
    // A panel that is closed before its dialog has ended records the result 0.
    panel->record.result = panel->dialog->Ended() ? panel->dialog->Result() : 0;
    panel->record.controls = panel->dialog->Controls();
    Keep(std::move(panel->record));
    panel->closed = true;
    // Inside one of the panel's handlers busy is nonzero, so erasing is left to the Deliver or
    // UpdatePanel call that is running that handler.
    if (panel->busy == 0)
        panels.erase(handle);
}

std::optional<std::string> HeadlessDialogService::RunOpenFile(const OpenFileRequest& request)
{
    DialogRecord record = StartRecord(DialogKind::OpenFile, request.title);
    std::string chosen;
    bool ended = false;
    bool confirmed = false;
    // Actions after the dialog has ended are logged but not done, and a later ChooseFile replaces
    // an earlier choice.
    for (const auto& action : NextScript()) {
        bool done = false;
        if (!ended && action.kind == DialogAction::Kind::ChooseFile && !action.value.empty()) {
            chosen = WithExtension(action.value, request.defaultExtension);
            if (request.preview)
                request.preview->Preview(chosen);
            done = true;
        } else if (!ended && action.kind == DialogAction::Kind::Press) {
            // OK without a chosen file does nothing, as in the real dialog.
            done = action.control == kIdCancel || (action.control == kIdOk && !chosen.empty());
            ended = done;
            confirmed = done && action.control == kIdOk;
        }
        record.actions.push_back({action, done});
    }
    // Running out of script with a file chosen and no Cancel counts as a confirm: a script holding
    // only ChooseFile("a"), with default extension "txt", returns "a.txt".
    confirmed = confirmed || (!ended && !chosen.empty());
    record.result = confirmed ? kIdOk : kIdCancel;
    if (confirmed)
        record.path = chosen;
    Keep(std::move(record));
    if (!confirmed)
        return std::nullopt;
    return chosen;
}

void HeadlessDialogService::QueueScript(DialogScript script)
{
    scripts.push_back(std::move(script));
}

std::size_t HeadlessDialogService::QueuedScripts() const
{
    return scripts.size();
}

bool HeadlessDialogService::Deliver(PanelHandle handle, const DialogScript& script)
{
    Panel* panel = FindPanel(handle);
    if (!panel)
        return false;
    bool allDone = true;
    {
        Busy busy(panel->busy);
        for (const auto& action : script) {
            // Once the panel is closed, possibly by an earlier action of the same script, later
            // actions are neither applied nor logged, but they still make the result false.
            const bool done = !panel->closed && panel->dialog->Apply(action);
            if (!panel->closed)
                panel->record.actions.push_back({action, done});
            allDone = allDone && done;
        }
    }
    // FindPanel no longer finds a closed panel, so it is erased here once the outermost call
    // keeping it busy has finished.
    if (panel->closed && panel->busy == 0)
        panels.erase(handle);
    return allDone;
}

bool HeadlessDialogService::IsPanelShown(PanelHandle handle) const
{
    const Panel* panel = FindPanel(handle);
    return panel && !panel->dialog->Ended();
}

const std::vector<DialogRecord>& HeadlessDialogService::Records() const
{
    return records;
}

void HeadlessDialogService::ClearRecords()
{
    records.clear();
}

DialogScript HeadlessDialogService::NextScript()
{
    // With nothing queued, each run gets an empty script and is concluded at once.
    if (scripts.empty())
        return {};
    DialogScript script = std::move(scripts.front());
    scripts.pop_front();
    return script;
}

HeadlessDialogService::Panel* HeadlessDialogService::FindPanel(PanelHandle handle) const
{
    const auto found = panels.find(handle);
    // A closed panel that is still in the map, waiting for its handler to return, counts as gone
    // for every lookup.
    if (found == panels.end() || found->second->closed)
        return nullptr;
    return found->second.get();
}

DialogService& ServiceFor(WindowHandle window)
{
    // A null window means the process-wide default headless service.
    return window ? *window : DefaultDialogService();
}

HeadlessDialogService& DefaultDialogService()
{
    static HeadlessDialogService service;
    return service;
}

}  // namespace platform
