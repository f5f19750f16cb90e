#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ql/Geometry.h"
#include "platform/Window.h"

namespace platform {

// Dialog results and the identifiers of the OK and cancel commands.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// Identifier of controls that are never addressed (labels, group boxes).
inline constexpr int kIdStatic = -1;

// ---- Templates -------------------------------------------------------------

enum class ControlType {
    Label,
    GroupBox,
    Edit,
    UpDown,             // attached to the edit named by its buddy
    CheckBox,
    ComboBox,           // drop-down list
    ListBox,
    PushButton,
    DefaultPushButton,
    PictureButton,      // owner-drawn
};

// Control styles that change behaviour, combined with |.
inline constexpr uint32_t kStyleNumber = 1u << 0;      // edit: the user can type digits only
inline constexpr uint32_t kStyleRightAlign = 1u << 1;  // edit: text right-aligned
inline constexpr uint32_t kStyleThreeState = 1u << 2;  // check box: has the indeterminate state
inline constexpr uint32_t kStyleDisabled = 1u << 3;    // starts disabled

// Position and size in dialog units.
struct DialogRect {
    int x;
    int y;
    int width;
    int height;
};

struct DialogControl {
    ControlType type;
    int id;
    std::string text;
    DialogRect box;
    uint32_t style = 0;
    int buddy = 0;  // up-down only: identifier of its edit
};

// A dialog resource as C++ data, written as an aggregate initialiser:
//   {"caption", "font", 9, {0, 0, 183, 93}, {{ControlType::Edit, 1000, "", {60, 25, 50, 15}}, ...}}
struct DialogTemplate {
    std::string caption;
    std::string fontName;
    int fontSize;
    DialogRect box;
    std::vector<DialogControl> controls;
};

// ---- The running dialog, as its procedure sees it --------------------------

enum class CheckState { Unchecked = 0, Checked = 1, Indeterminate = 2 };

// What a control tells its dialog procedure.
enum class Notification {
    Clicked,           // push or picture button
    EditChanged,       // edit text changed, by the user or by the program
    SelectionChanged,  // combo or list box selection chosen by the user
    CheckToggled,      // check box clicked by the user
    PositionChanged,   // up-down position changed by the user
};

// Control access of one open dialog. Operations on an identifier the dialog
// does not have, or on a control of the wrong type, are ignored and read as
// empty, 0, unchecked or no selection.
class Dialog {
public:
    virtual ~Dialog() = default;

    // Any control's text; a combo or list box gives its selected item.
    // Changing an edit's text notifies EditChanged, as a real edit does.
    virtual std::string Text(int control) const = 0;
    virtual void SetText(int control, const std::string& text) = 0;
    // The text as a decimal integer: 0 and *ok false (ok may be null) unless
    // the whole text, leading spaces aside, is a number that fits; unsigned
    // reading refuses a sign.
    virtual int32_t Int(int control, bool* ok, bool isSigned) const = 0;
    virtual void SetInt(int control, int32_t value) = 0;

    // The position is clamped to the range and written into the buddy edit.
    virtual void SetUpDownRange(int control, int32_t lower, int32_t upper) = 0;
    virtual void SetUpDownPosition(int control, int32_t position) = 0;
    virtual int32_t UpDownPosition(int control) const = 0;

    virtual CheckState Check(int control) const = 0;
    virtual void SetCheck(int control, CheckState state) = 0;

    // Combo and list boxes. AddString returns the new item's index (-1 when
    // ignored); selection -1 means none.
    virtual void ClearList(int control) = 0;
    virtual int AddString(int control, const std::string& text) = 0;
    virtual int ListCount(int control) const = 0;
    virtual void SetSelection(int control, int index) = 0;
    virtual int Selection(int control) const = 0;

    virtual void Enable(int control, bool enabled) = 0;
    virtual bool IsEnabled(int control) const = 0;

    // Closes the dialog once the current handler returns; result is what the
    // modal run returns (kIdOk, kIdCancel or the procedure's own code).
    virtual void End(int result) = 0;
};

// The module's side of a dialog, with the Windows dialog procedure's
// behaviour. A handler may end the dialog through dialog.End.
class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;

    // The controls exist: set their values. For a panel, also called again
    // when the panel is updated.
    virtual void OnStart(Dialog& dialog) = 0;
    virtual void OnCommand(Dialog& dialog, int control, Notification what) = 0;
    // Leave the dialog open to refuse.
    virtual void OnOk(Dialog& dialog) = 0;
    virtual void OnCancel(Dialog& dialog) = 0;
};

// ---- The service -----------------------------------------------------------

struct FileFilter {
    std::string description;
    std::string pattern;
};

// Told each time the chosen file of an open-file dialog changes.
class FilePreview {
public:
    virtual ~FilePreview() = default;
    virtual void Preview(const std::string& path) = 0;
};

struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string initialDirectory;
    std::string defaultExtension;  // added to a chosen name that has none
    FilePreview* preview = nullptr;
};

// Modeless panels are named by a handle; 0 is none.
using PanelHandle = int32_t;
inline constexpr PanelHandle kNoPanel = 0;

// What a window handle points at: every dialog of a module runs through it.
class DialogService {
public:
    virtual ~DialogService() = default;

    // The result passed to Dialog::End, or -1 when the dialog could not run.
    virtual int RunModal(const DialogTemplate& dialog, DialogProcedure& procedure) = 0;

    // A panel lives until ClosePanel and keeps a reference to its procedure.
    // It starts shown at the template's position. OK and cancel end it as a
    // dialog, which hides it; the handle stays valid until closed.
    virtual PanelHandle OpenPanel(const DialogTemplate& dialog, DialogProcedure& procedure) = 0;
    // Moves the panel's top-left corner there and shows it.
    virtual void ShowPanel(PanelHandle panel, ql::Point topLeft) = 0;
    virtual void MovePanel(PanelHandle panel, ql::Point topLeft) = 0;
    // The all-zero rectangle for no such panel.
    virtual ql::Rect PanelRect(PanelHandle panel) const = 0;
    // Runs the procedure's start handler again to refill the panel.
    virtual void UpdatePanel(PanelHandle panel) = 0;
    virtual void ClosePanel(PanelHandle panel) = 0;

    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> RunOpenFile(const OpenFileRequest& request) = 0;
};

// The service a window handle points at; a null handle gives the process's
// default headless service.
DialogService& ServiceFor(WindowHandle window);

// ---- Headless service ------------------------------------------------------

// One user action; build them with the functions below.
struct DialogAction {
    enum class Kind { Set, Choose, Press, ChooseFile };
    Kind kind;
    int control;
    std::string value;  // Set: edit text, "on"/"off"/"mixed", or a position; ChooseFile: the path
    int index;          // Choose: the item

    static DialogAction SetText(int control, std::string text);
    static DialogAction SetCheck(int control, CheckState state);
    static DialogAction SetPosition(int control, int32_t position);
    static DialogAction Choose(int control, int index);
    // kIdOk, kIdCancel, or a click on any other button.
    static DialogAction Press(int control);
    static DialogAction ChooseFile(std::string path);
};

using DialogScript = std::vector<DialogAction>;

// Parses "1000=800;1005=on;1010#2;1003;ok": ID=VALUE sets, ID#N chooses,
// ID presses, "ok" and "cancel" press those, "file=PATH" chooses a file.
// Nothing when an item is malformed.
std::optional<DialogScript> ParseDialogScript(const std::string& text);

struct ControlState {
    int id;
    ControlType type;
    std::string text;
    uint32_t style;
    bool enabled;
    CheckState check;
    std::vector<std::string> items;
    int selection;
    int32_t lower;
    int32_t upper;
    int32_t position;
    int buddy;
};

struct ActionRecord {
    DialogAction action;
    bool done;  // false when the control was missing, disabled or of the wrong type, or the dialog had ended
};

enum class DialogKind { Modal, Panel, OpenFile };

// One finished dialog run, as it was when it ended.
struct DialogRecord {
    DialogKind kind;
    std::string caption;
    int result;
    bool closedByService;  // the procedure refused even cancel
    std::vector<ControlState> controls;
    std::vector<ActionRecord> actions;
    std::string path;  // open-file dialog: the chosen path

    // Null for an unknown identifier.
    const ControlState* Control(int id) const;
};

// Runs each dialog against its procedure with a script of user actions, then
// confirms: after the script the dialog, if still open, gets OK; if OK is
// refused, cancel; if that is refused too, the service closes it with
// kIdCancel. Each modal or open-file run takes the next queued script.
class HeadlessDialogService : public DialogService {
public:
    HeadlessDialogService();
    ~HeadlessDialogService() override;
    HeadlessDialogService(const HeadlessDialogService&) = delete;
    HeadlessDialogService& operator=(const HeadlessDialogService&) = delete;

    int RunModal(const DialogTemplate& dialog, DialogProcedure& procedure) override;
    PanelHandle OpenPanel(const DialogTemplate& dialog, DialogProcedure& procedure) override;
    void ShowPanel(PanelHandle panel, ql::Point topLeft) override;
    void MovePanel(PanelHandle panel, ql::Point topLeft) override;
    ql::Rect PanelRect(PanelHandle panel) const override;
    void UpdatePanel(PanelHandle panel) override;
    void ClosePanel(PanelHandle panel) override;
    std::optional<std::string> RunOpenFile(const OpenFileRequest& request) override;

    void QueueScript(DialogScript script);
    std::size_t QueuedScripts() const;

    // The user acts on an open, shown panel; false when it cannot.
    bool Deliver(PanelHandle panel, const DialogScript& script);
    bool IsPanelShown(PanelHandle panel) const;

    static constexpr std::size_t kRecordLimit = 256;

    // Finished runs in the order they ended, the latest kRecordLimit of
    // them; a panel's record is made when it is closed, with result 0 when
    // it was still shown. Nested dialogs end before the dialog that opened
    // them.
    const std::vector<DialogRecord>& Records() const;
    void ClearRecords();

private:
    struct Panel;

    DialogScript NextScript();
    void Keep(DialogRecord&& record);
    Panel* FindPanel(PanelHandle panel) const;

    std::deque<DialogScript> scripts;
    std::vector<DialogRecord> records;
    std::map<PanelHandle, std::unique_ptr<Panel>> panels;
    PanelHandle lastPanel = kNoPanel;
};

// The service ServiceFor(nullptr) gives.
HeadlessDialogService& DefaultDialogService();

}  // namespace platform
