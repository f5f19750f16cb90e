#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace platform {

// A decimal number as GetDlgItemInt reads it: leading spaces, a minus sign
// when signed, digits to the end; nothing when it does not fit in 32 bits.
std::optional<int32_t> ParseDecimal(const std::string& text, bool isSigned);

// The controls of one template in memory, driven by a procedure and by the
// user's scripted actions.
class HeadlessDialog final : public Dialog {
public:
    HeadlessDialog(const DialogTemplate& dialog, DialogProcedure& procedure);

    // Identifiers are unique (labels aside) and every up-down's buddy is an edit.
    static bool IsValid(const DialogTemplate& dialog);

    std::string Text(int control) const override;
    void SetText(int control, const std::string& text) override;
    int32_t Int(int control, bool* ok, bool isSigned) const override;
    void SetInt(int control, int32_t value) override;
    void SetUpDownRange(int control, int32_t lower, int32_t upper) override;
    void SetUpDownPosition(int control, int32_t position) override;
    int32_t UpDownPosition(int control) const override;
    CheckState Check(int control) const override;
    void SetCheck(int control, CheckState state) override;
    void ClearList(int control) override;
    int AddString(int control, const std::string& text) override;
    int ListCount(int control) const override;
    void SetSelection(int control, int index) override;
    int Selection(int control) const override;
    void Enable(int control, bool enabled) override;
    bool IsEnabled(int control) const override;
    void End(int result) override;

    void Start();
    // The user's action with the notification a real control sends; false
    // when it could not be done.
    bool Apply(const DialogAction& action);
    bool Ended() const;
    int Result() const;
    // Shows an ended panel again.
    void Reopen();
    const std::vector<ControlState>& Controls() const;

private:
    ControlState* Find(int id);
    const ControlState* Find(int id) const;
    bool Press(int id);
    bool Set(int id, const std::string& value);
    bool Type(const ControlState& edit, const std::string& text);
    bool Click(ControlState& box, const std::string& stateName);
    bool Spin(const ControlState& upDown, const std::string& position);
    bool Choose(int id, int index);
    void FollowBuddy(int edit, const std::string& text);
    void Notify(int control, Notification what);

    DialogProcedure& procedure;
    std::vector<ControlState> controls;
    bool ended = false;
    int result = 0;
    int nesting = 0;
};

}  // namespace platform
