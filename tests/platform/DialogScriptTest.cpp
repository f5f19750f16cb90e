/*
 * Tests ParseDialogScript, which turns semicolon-separated text into dialog actions, and runs one
 * parsed script through a headless dialog to check that the parsed values reach the controls.
 */
#include "platform/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = DialogAction::Kind;

// Expected fields of one action, compared field by field with operator== below.
struct Parsed {
    Kind kind;
    int control;
    std::string value;
    int index;
};

bool operator==(const DialogAction& action, const Parsed& expected)
{
    return action.kind == expected.kind && action.control == expected.control && action.value == expected.value &&
           action.index == expected.index;
}

TEST(DialogScriptTest, ParsesEveryKindOfItem)
{
    // Covers id=value, id#index, a bare id, an empty item between ;; which adds nothing, an empty
    // value, ok, cancel and file=path.
    const std::optional<DialogScript> script =
        ParseDialogScript("1000=800;1005=on;1010#2;1020;;1003=;ok;cancel;file=maps/a.bmp");
    ASSERT_TRUE(script);
    const std::vector<Parsed> expected = {
        {Kind::Set, 1000, "800", 0},    {Kind::Set, 1005, "on", 0},   {Kind::Choose, 1010, "", 2},
        {Kind::Press, 1020, "", 0},     {Kind::Set, 1003, "", 0},     {Kind::Press, kIdOk, "", 0},
        {Kind::Press, kIdCancel, "", 0}, {Kind::ChooseFile, 0, "maps/a.bmp", 0},
    };
    ASSERT_EQ(script->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE((*script)[i] == expected[i]) << "item " << i;
}

TEST(DialogScriptTest, AMalformedItemRejectsTheScript)
{
    // Uppercase OK, a missing index, a negative index, two indexes and an id too large for an int
    // each refuse the whole script.
    for (const char* text : {"b.bmp", "x=1", "=5", "1010#", "1010#-1", "1010#a", "1010#2#3", "OK", "99999999999=1"})
        EXPECT_FALSE(ParseDialogScript(text)) << text;
    // An empty text is a valid script with no actions, not a failure.
    EXPECT_TRUE(ParseDialogScript("").value().empty());
}

TEST(DialogScriptTest, ParsedValuesDriveTheMatchingControls)
{
    const DialogTemplate form = {
        "Form",
        "Gothic",
        9,
        {0, 0, 100, 100},
        {
            {ControlType::Edit, 1000, "", {0, 0, 10, 10}},
            {ControlType::UpDown, 1002, "", {0, 0, 10, 10}, 0, 1000},
            {ControlType::CheckBox, 1005, "", {0, 0, 10, 10}},
        },
    };
    struct SpinTo : DialogProcedure {
        void OnStart(Dialog& dialog) override { dialog.SetUpDownRange(1002, 0, 50); }
        void OnCommand(Dialog&, int, Notification) override {}
        void OnOk(Dialog& dialog) override { dialog.End(kIdOk); }
        void OnCancel(Dialog& dialog) override { dialog.End(kIdCancel); }
    } procedure;
    HeadlessDialogService service;
    // 70 is past the range 0..50 that OnStart sets, so the up-down ends at 50 and writes 50 into
    // its buddy edit 1000.
    service.QueueScript(ParseDialogScript("1002=70;1005=on").value());

    // With no press in the script, the dialog still ends with OK.
    EXPECT_EQ(service.RunModal(form, procedure), kIdOk);
    const DialogRecord& record = service.Records().back();
    EXPECT_EQ(record.Control(1000)->text, "50");
    EXPECT_EQ(record.Control(1002)->position, 50);
    EXPECT_EQ(record.Control(1005)->check, CheckState::Checked);
}

}  // namespace
}  // namespace platform
