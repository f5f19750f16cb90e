/*
 * Simulates a dialog without a screen: each template control becomes a ControlState in a vector,
 * and the Dialog methods read and change those states the way a procedure would through real
 * controls. Scripted user actions arrive through Apply. Apply refuses them once the dialog has
 * ended, and most refuse a missing or disabled target. An accepted action changes the state, then
 * reaches the procedure's OnCommand through Notify with the notification a real control would
 * send. Edits and up-downs stay linked: a number typed into an edit moves any up-down whose buddy
 * it is, and moving an up-down rewrites its buddy's text. Start runs OnStart, and End records the
 * first result until Reopen.
 */
#include "HeadlessDialog.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

namespace platform {

namespace {

// A procedure that changes an edit from that edit's own change notification
// would otherwise recurse without end.
constexpr int kMaxNesting = 16;

// Every up-down starts with the range 0 to 100 and position 0 until SetUpDownRange or a spin
// changes them.
constexpr int32_t kDefaultUpDownLower = 0;
constexpr int32_t kDefaultUpDownUpper = 100;

// A control starts enabled unless its template style carries kStyleDisabled, unchecked, with no
// list items and no selection (-1).
ControlState StateOf(const DialogControl& control)
{
    return ControlState{control.id,
                        control.type,
                        control.text,
                        control.style,
                        (control.style & kStyleDisabled) == 0,
                        CheckState::Unchecked,
                        {},
                        -1,
                        kDefaultUpDownLower,
                        kDefaultUpDownUpper,
                        kDefaultUpDownLower,
                        control.buddy};
}

bool IsList(ControlType type)
{
    return type == ControlType::ComboBox || type == ControlType::ListBox;
}

bool IsButton(ControlType type)
{
    return type == ControlType::PushButton || type == ControlType::DefaultPushButton ||
           type == ControlType::PictureButton;
}

bool IsDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::optional<CheckState> CheckStateNamed(const std::string& name)
{
    if (name == "on")
        return CheckState::Checked;
    if (name == "off")
        return CheckState::Unchecked;
    if (name == "mixed")
        return CheckState::Indeterminate;
    return std::nullopt;
}

// Takes the bounds in either order, so a reversed range still clamps: Clamp(150, 100, 0) narrows
// to 0..100 and gives 100.
int32_t Clamp(int32_t value, int32_t bound1, int32_t bound2)
{
    return std::clamp(value, std::min(bound1, bound2), std::max(bound1, bound2));
}

}  // namespace

std::optional<int32_t> ParseDecimal(const std::string& text, bool isSigned)
{
    std::size_t at = 0;
    // Only spaces are skipped; a tab or any trailing character fails the digit test below.
    while (at < text.size() && text[at] == ' ')
        ++at;
    // Without isSigned a minus sign is left in place and then fails the digit test, so "-5" gives
    // nothing.
    const bool negative = isSigned && at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    const std::string digits = text.substr(at);
    if (digits.empty() || !IsDigits(digits))
        return std::nullopt;
    int64_t value = 0;
    // The accumulator is 64-bit and checked after every digit, so it cannot overflow. The negative
    // limit is one larger so the most negative int32 parses: "-2147483648" reaches 2147483648,
    // equal to the limit, and is negated.
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
    for (char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

HeadlessDialog::HeadlessDialog(const DialogTemplate& dialog, DialogProcedure& procedure)
    : procedure(procedure)
{
    for (const auto& control : dialog.controls)
        controls.push_back(StateOf(control));
}

// Labels share kIdStatic and are exempt from the uniqueness test; an up-down whose buddy is 0 has
// no buddy and passes.
bool HeadlessDialog::IsValid(const DialogTemplate& dialog)
{
    std::set<int> ids;
    for (const auto& control : dialog.controls) {
        if (control.id != kIdStatic && !ids.insert(control.id).second)
            return false;
    }
    return std::all_of(dialog.controls.begin(), dialog.controls.end(), [&](const DialogControl& control) {
        if (control.type != ControlType::UpDown || control.buddy == 0)
            return true;
        return std::any_of(dialog.controls.begin(), dialog.controls.end(), [&](const DialogControl& other) {
            return other.id == control.buddy && other.type == ControlType::Edit;
        });
    });
}

std::string HeadlessDialog::Text(int control) const
{
    const ControlState* state = Find(control);
    if (!state)
        return {};
    if (!IsList(state->type))
        return state->text;
    // For a combo or list box the text is the selected item, and with no selection it is empty.
    if (state->selection < 0)
        return {};
    return state->items[static_cast<std::size_t>(state->selection)];
}

void HeadlessDialog::SetText(int control, const std::string& text)
{
    ControlState* state = Find(control);
    // Lists keep no text of their own. Unchanged text is dropped without a notification, so a
    // procedure that sets an edit to its current text from that edit's own notice does not
    // recurse.
    if (!state || IsList(state->type) || state->text == text)
        return;
    state->text = text;
    if (state->type != ControlType::Edit)
        return;
    // The buddy up-down moves before the procedure hears of the change, so OnCommand already sees
    // the new position; controls other than edits only store the text.
    FollowBuddy(control, text);
    Notify(control, Notification::EditChanged);
}

int32_t HeadlessDialog::Int(int control, bool* ok, bool isSigned) const
{
    const std::optional<int32_t> value = ParseDecimal(Text(control), isSigned);
    if (ok)
        *ok = value.has_value();
    // A failed parse also gives 0, so a caller that must tell 0 from failure has to pass ok.
    return value.value_or(0);
}

void HeadlessDialog::SetInt(int control, int32_t value)
{
    SetText(control, std::to_string(value));
}

void HeadlessDialog::SetUpDownRange(int control, int32_t lower, int32_t upper)
{
    ControlState* state = Find(control);
    if (!state || state->type != ControlType::UpDown)
        return;
    // The bounds are stored as given, even reversed, and the current position is not clamped again
    // until it next changes.
    state->lower = lower;
    state->upper = upper;
}

void HeadlessDialog::SetUpDownPosition(int control, int32_t position)
{
    ControlState* state = Find(control);
    if (!state || state->type != ControlType::UpDown)
        return;
    // The position is clamped, then written to the buddy through SetInt and SetText. That sends
    // the buddy's EditChanged if its text differs; the buddy's FollowBuddy then finds the position
    // already in range.
    state->position = Clamp(position, state->lower, state->upper);
    if (state->buddy != 0)
        SetInt(state->buddy, state->position);
}

int32_t HeadlessDialog::UpDownPosition(int control) const
{
    const ControlState* state = Find(control);
    return state && state->type == ControlType::UpDown ? state->position : 0;
}

CheckState HeadlessDialog::Check(int control) const
{
    const ControlState* state = Find(control);
    // Any control other than a check box reads as unchecked.
    return state && state->type == ControlType::CheckBox ? state->check : CheckState::Unchecked;
}

void HeadlessDialog::SetCheck(int control, CheckState check)
{
    ControlState* state = Find(control);
    if (state && state->type == ControlType::CheckBox)
        state->check = check;
}

void HeadlessDialog::ClearList(int control)
{
    ControlState* state = Find(control);
    if (!state || !IsList(state->type))
        return;
    state->items.clear();
    state->selection = -1;
}

int HeadlessDialog::AddString(int control, const std::string& text)
{
    ControlState* state = Find(control);
    // Returns -1 once the count could no longer be returned as an int; otherwise returns the new
    // item's index.
    if (!state || !IsList(state->type) || state->items.size() >= std::numeric_limits<int>::max())
        return -1;
    state->items.push_back(text);
    return static_cast<int>(state->items.size()) - 1;
}

int HeadlessDialog::ListCount(int control) const
{
    const ControlState* state = Find(control);
    return state && IsList(state->type) ? static_cast<int>(state->items.size()) : 0;
}

void HeadlessDialog::SetSelection(int control, int index)
{
    ControlState* state = Find(control);
    if (!state || !IsList(state->type))
        return;
    // An index outside the list clears the selection instead of being refused, and no notification
    // is sent, unlike Choose.
    const bool inList = index >= 0 && index < static_cast<int>(state->items.size());
    state->selection = inList ? index : -1;
}

int HeadlessDialog::Selection(int control) const
{
    const ControlState* state = Find(control);
    return state && IsList(state->type) ? state->selection : -1;
}

void HeadlessDialog::Enable(int control, bool enabled)
{
    if (ControlState* state = Find(control))
        state->enabled = enabled;
}

bool HeadlessDialog::IsEnabled(int control) const
{
    const ControlState* state = Find(control);
    return state && state->enabled;
}

void HeadlessDialog::End(int endResult)
{
    // Only the first End takes effect; later calls keep the first result.
    if (ended)
        return;
    ended = true;
    result = endResult;
}

void HeadlessDialog::Start()
{
    procedure.OnStart(*this);
}

bool HeadlessDialog::Apply(const DialogAction& action)
{
    if (ended)
        return false;
    switch (action.kind) {
    case DialogAction::Kind::Set:
        return Set(action.control, action.value);
    case DialogAction::Kind::Choose:
        return Choose(action.control, action.index);
    case DialogAction::Kind::Press:
        return Press(action.control);
    case DialogAction::Kind::ChooseFile:
        // Picking a file is not something this dialog can do, so that action is always refused.
        return false;
    }
    return false;
}

bool HeadlessDialog::Ended() const
{
    return ended;
}

int HeadlessDialog::Result() const
{
    return result;
}

void HeadlessDialog::Reopen()
{
    // The result of the earlier End stays readable until the next End replaces it.
    ended = false;
}

const std::vector<ControlState>& HeadlessDialog::Controls() const
{
    return controls;
}

ControlState* HeadlessDialog::Find(int id)
{
    // Shares the const lookup; the const_cast is sound because this overload runs only on a
    // non-const dialog.
    return const_cast<ControlState*>(static_cast<const HeadlessDialog*>(this)->Find(id));
}

const ControlState* HeadlessDialog::Find(int id) const
{
    // All labels share kIdStatic, so that id never names a single control.
    if (id == kIdStatic)
        return nullptr;
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [id](const ControlState& state) { return state.id == id; });
    return found == controls.end() ? nullptr : &*found;
}

bool HeadlessDialog::Press(int id)
{
    // OK and Cancel go to the procedure's own handlers whether or not a control with that id
    // exists or is enabled.
    if (id == kIdOk) {
        procedure.OnOk(*this);
        return true;
    }
    if (id == kIdCancel) {
        procedure.OnCancel(*this);
        return true;
    }
    const ControlState* state = Find(id);
    // Any other id needs an enabled push, default push or picture button.
    if (!state || !state->enabled || !IsButton(state->type))
        return false;
    Notify(id, Notification::Clicked);
    return true;
}

// What "set" means depends on the control: typing into an edit, clicking a
// check box into a state, or moving an up-down.
bool HeadlessDialog::Set(int id, const std::string& value)
{
    ControlState* state = Find(id);
    if (!state || !state->enabled)
        return false;
    switch (state->type) {
    case ControlType::Edit:
        return Type(*state, value);
    case ControlType::CheckBox:
        return Click(*state, value);
    case ControlType::UpDown:
        return Spin(*state, value);
    default:
        return false;
    }
}

bool HeadlessDialog::Type(const ControlState& edit, const std::string& text)
{
    // A number-style edit takes only digits, so a sign or a space is refused, as it would be for a
    // user typing.
    if ((edit.style & kStyleNumber) != 0 && !IsDigits(text))
        return false;
    SetText(edit.id, text);
    return true;
}

bool HeadlessDialog::Click(ControlState& box, const std::string& stateName)
{
    const std::optional<CheckState> check = CheckStateNamed(stateName);
    // The names are "on", "off" and "mixed", and "mixed" is accepted only for a three-state box.
    // Setting the state the box already has succeeds without notifying.
    if (!check || (*check == CheckState::Indeterminate && (box.style & kStyleThreeState) == 0))
        return false;
    if (box.check != *check) {
        box.check = *check;
        Notify(box.id, Notification::CheckToggled);
    }
    return true;
}

bool HeadlessDialog::Spin(const ControlState& upDown, const std::string& position)
{
    const std::optional<int32_t> value = ParseDecimal(position, true);
    if (!value)
        return false;
    // A change in the buddy's text notifies first, then PositionChanged is sent even when clamping
    // left the position as it was.
    SetUpDownPosition(upDown.id, *value);
    Notify(upDown.id, Notification::PositionChanged);
    return true;
}

bool HeadlessDialog::Choose(int id, int index)
{
    ControlState* state = Find(id);
    if (!state || !state->enabled || !IsList(state->type))
        return false;
    // Unlike SetSelection, an index outside the list is refused; an index inside it notifies even
    // when it is already selected.
    if (index < 0 || index >= static_cast<int>(state->items.size()))
        return false;
    state->selection = index;
    Notify(id, Notification::SelectionChanged);
    return true;
}

// An up-down shows the number its buddy holds.
void HeadlessDialog::FollowBuddy(int edit, const std::string& text)
{
    const std::optional<int32_t> value = ParseDecimal(text, true);
    if (!value)
        return;
    for (auto& state : controls) {
        // A value outside an up-down's range leaves its position alone: with range 0..100, "250"
        // clamps to 100, which differs, so nothing changes.
        if (state.type == ControlType::UpDown && state.buddy == edit &&
            *value == Clamp(*value, state.lower, state.upper))
            state.position = *value;
    }
}

void HeadlessDialog::Notify(int control, Notification what)
{
    // Past 16 nested notifications, further ones are dropped without calling the procedure.
    if (nesting >= kMaxNesting)
        return;
    // The guard raises the depth for the call and lowers it in its destructor, so the count is
    // restored even if OnCommand throws.
    struct Nested {
        int& depth;
        explicit Nested(int& depth) : depth(++depth) {}
        ~Nested() { --depth; }
    } nested(nesting);
    procedure.OnCommand(*this, control, what);
}

}  // namespace platform
