// The host's dialog scripts for new tip layers: the options are checked
// before any dialog runs, typed into a tip dialog as a user would (the
// fixed-size box unchecked before a grid is typed), and a dialog that never
// ran or did not take the values is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Host.h"

namespace {

using platform::CheckState;
using platform::ControlType;

// Both tip dialog kinds share these four edit identifiers; only the fixed-size box differs by
// kind, so the tests always reach the box through TipDialogKind::fixedSizeBox.
constexpr int kTipWidthEdit = 1002;
constexpr int kTipHeightEdit = 1003;
constexpr int kColumnsEdit = 1004;
constexpr int kRowsEdit = 1005;

// A tip dialog kind is told apart by its caption: WithoutATipDialogIsTold reuses the palette box
// identifier 1010 under another caption, and that dialog does not count as a tip dialog.
struct TipDialogKind {
    const char* caption;
    int fixedSizeBox;
};

const TipDialogKind kPaletteDialog{"チップバッファの設定", 1010};
const TipDialogKind kCanvasDialog{"チップキャンバスの設定", 1008};

// Every edit gets platform::kStyleNumber, and the buttons carry the platform's kIdOk and
// kIdCancel, the results that OnOk and OnCancel end the dialog with and RunModal returns.
platform::DialogTemplate TipTemplate(const TipDialogKind& kind)
{
    const uint32_t number = platform::kStyleNumber;
    return {kind.caption,
            "font",
            9,
            {0, 0, 187, 143},
            {{ControlType::Edit, kTipWidthEdit, "", {55, 18, 50, 14}, number},
             {ControlType::Edit, kTipHeightEdit, "", {55, 38, 50, 14}, number},
             {ControlType::Edit, kColumnsEdit, "", {55, 78, 50, 14}, number},
             {ControlType::Edit, kRowsEdit, "", {55, 98, 50, 14}, number},
             {ControlType::CheckBox, kind.fixedSizeBox, "fixed", {10, 126, 110, 12}},
             {ControlType::DefaultPushButton, platform::kIdOk, "OK", {130, 7, 50, 14}},
             {ControlType::PushButton, platform::kIdCancel, "cancel", {130, 24, 50, 14}}}};
}

// A tip dialog as a user meets it: it starts with 16 x 16 tips and a fixed
// 640 x 480 buffer (40 x 30 tips); while the size is fixed the grid cannot be
// typed and follows the tip size.
class TipProcedure : public platform::DialogProcedure {
public:
    // gridAlwaysLocked keeps the column and row edits disabled even after the box is unchecked.
    // ThatTheDialogDidNotTakeIsTold uses it to get a dialog where a typed grid cannot land.
    explicit TipProcedure(const TipDialogKind& kind, bool gridAlwaysLocked = false)
        : kind(kind), gridAlwaysLocked(gridAlwaysLocked)
    {
    }

    // The start values are set before UpdateEnabling, so the grid edits open disabled under the
    // checked box; a script that types a grid must uncheck the box first.
    void OnStart(platform::Dialog& dialog) override
    {
        dialog.SetInt(kTipWidthEdit, 16);
        dialog.SetInt(kTipHeightEdit, 16);
        dialog.SetInt(kColumnsEdit, 40);
        dialog.SetInt(kRowsEdit, 30);
        dialog.SetCheck(kind.fixedSizeBox, CheckState::Checked);
        UpdateEnabling(dialog);
    }

    // Every notification from the box re-runs UpdateEnabling, so unchecking it frees the grid
    // edits for typing.
    void OnCommand(platform::Dialog& dialog, int control, platform::Notification) override
    {
        if (control == kind.fixedSizeBox)
            UpdateEnabling(dialog);
        // While the size is fixed, a tip-size change recomputes the grid from the 640 x 480
        // buffer: 32 x 24 tips give 640 / 32 = 20 columns and 480 / 24 = 20 rows, as
        // TipSizeKeepsTheBufferSize expects. std::max keeps a zero or unreadable edit from
        // dividing by zero.
        if ((control == kTipWidthEdit || control == kTipHeightEdit) && Fixed(dialog)) {
            dialog.SetInt(kColumnsEdit, 640 / std::max(dialog.Int(kTipWidthEdit, nullptr, false), 1));
            dialog.SetInt(kRowsEdit, 480 / std::max(dialog.Int(kTipHeightEdit, nullptr, false), 1));
        }
    }

    // kIdOk is what the scripted tests expect RunModal to return once the host has confirmed the
    // dialog.
    void OnOk(platform::Dialog& dialog) override { dialog.End(platform::kIdOk); }
    void OnCancel(platform::Dialog& dialog) override { dialog.End(platform::kIdCancel); }

private:
    bool Fixed(platform::Dialog& dialog) const { return dialog.Check(kind.fixedSizeBox) == CheckState::Checked; }

    void UpdateEnabling(platform::Dialog& dialog)
    {
        // The grid is typeable only when the box is unchecked and the procedure was not made with
        // the grid locked.
        const bool free = !Fixed(dialog) && !gridAlwaysLocked;
        dialog.Enable(kColumnsEdit, free);
        dialog.Enable(kRowsEdit, free);
    }

    TipDialogKind kind;
    bool gridAlwaysLocked;
};

// TakeTipOptions takes and returns argument words as strings, so the literals are copied into
// std::string.
std::vector<std::string> Words(std::initializer_list<const char*> words)
{
    return std::vector<std::string>(words.begin(), words.end());
}

// The four edits as the dialog closed.
std::vector<std::string> Edits(const platform::DialogRecord& record)
{
    // The order is tip width, tip height, columns, rows, matching TipScriptCase::edits; each
    // Control lookup expects the record to hold every edit of the template.
    std::vector<std::string> texts;
    for (int edit : {kTipWidthEdit, kTipHeightEdit, kColumnsEdit, kRowsEdit})
        texts.push_back(record.Control(edit)->text);
    return texts;
}

// Each option is removed together with its value word, and the remaining words keep their order:
// "--grid 3x2" and "--tip-size 8x8" go, while "board.qld", "1" and "Kind" stay.
TEST(TipOptions, AreTakenOutOfTheArgumentsInTheirOrder)
{
    quorlin::HostDialogs dialogs;
    EXPECT_EQ(dialogs.TakeTipOptions(Words({"board.qld", "--grid", "3x2", "1", "--tip-size", "8x8", "Kind"})),
              Words({"board.qld", "1", "Kind"}));
}

// A tip side must be 1 to 256 and a grid count 0 to 4096. A single number, a sign or a count too
// large for an int is refused with a BadArgument naming the option and its value as typed. The
// last case shows that a valid grid does not hide a bad tip size after it.
TEST(TipOptions, OutOfBoundsAreRefusedSayingWhatIsAllowed)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {Words({"--tip-size", "0x16"}), "--tip-size 0x16: a tip size is WIDTHxHEIGHT, each side 1 to 256"},
        {Words({"--tip-size", "16x257"}), "--tip-size 16x257: a tip size is WIDTHxHEIGHT, each side 1 to 256"},
        {Words({"--tip-size", "16"}), "--tip-size 16: a tip size is WIDTHxHEIGHT, each side 1 to 256"},
        {Words({"--tip-size", "-1x16"}), "--tip-size -1x16: a tip size is WIDTHxHEIGHT, each side 1 to 256"},
        {Words({"--grid", "4097x1"}), "--grid 4097x1: a grid is COLUMNSxROWS, each 0 to 4096"},
        {Words({"--grid", "1x99999999999"}), "--grid 1x99999999999: a grid is COLUMNSxROWS, each 0 to 4096"},
        {Words({"--grid", "+1x1"}), "--grid +1x1: a grid is COLUMNSxROWS, each 0 to 4096"},
        {Words({"--grid", "8x8", "--tip-size", "8x0"}),
         "--tip-size 8x0: a tip size is WIDTHxHEIGHT, each side 1 to 256"},
    };
    // A fresh HostDialogs per case keeps options taken by one case out of the next.
    for (const auto& refused : cases) {
        quorlin::HostDialogs dialogs;
        try {
            dialogs.TakeTipOptions(refused.arguments);
            ADD_FAILURE() << refused.message << ": taken";
        } catch (const quorlin::BadArgument& error) {
            EXPECT_STREQ(error.what(), refused.message);
        }
    }
}

// A missing value or an unknown option is a UsageError, a separate type from the BadArgument
// thrown for an out-of-range value.
TEST(TipOptions, WithoutAValueOrUnknownAreUsageErrors)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {Words({"--tip-size"}), "--tip-size needs a tip size"},
        {Words({"--grid"}), "--grid needs a grid"},
        {Words({"--board-size", "8x8"}), "unknown option --board-size"},
    };
    for (const auto& refused : cases) {
        quorlin::HostDialogs dialogs;
        try {
            dialogs.TakeTipOptions(refused.arguments);
            ADD_FAILURE() << refused.message << ": taken";
        } catch (const quorlin::UsageError& error) {
            EXPECT_STREQ(error.what(), refused.message);
        }
    }
}

struct TipScriptCase {
    const char* name;
    std::vector<std::string> options;
    const TipDialogKind* dialog;
    std::vector<std::string> edits;  // tip width, tip height, columns, rows as the dialog closed
    CheckState fixedSize;
};

class TipScript : public testing::TestWithParam<TipScriptCase> {};

// The options must leave no words behind. The scripted dialog must then end with OK, leave exactly
// one record, and mark every action in it done; the edits and the box must hold the expected
// values; and ExpectTipRequestAnswered must not complain.
TEST_P(TipScript, AnswersTheTipDialogAsAUserWould)
{
    const TipScriptCase& scripted = GetParam();
    quorlin::HostDialogs dialogs;
    ASSERT_TRUE(dialogs.TakeTipOptions(scripted.options).empty());
    TipProcedure procedure(*scripted.dialog);
    EXPECT_EQ(dialogs.RunModal(TipTemplate(*scripted.dialog), procedure), platform::kIdOk);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const platform::DialogRecord& record = dialogs.Records()[0];
    for (const platform::ActionRecord& action : record.actions)
        EXPECT_TRUE(action.done) << "control " << action.action.control;
    EXPECT_EQ(Edits(record), scripted.edits);
    EXPECT_EQ(record.Control(scripted.dialog->fixedSizeBox)->check, scripted.fixedSize);
    EXPECT_NO_THROW(dialogs.ExpectTipRequestAnswered("TipPaletteLayer"));
}

// GridUnfixesTheSize keeps the starting 16 x 16 tips and unchecks the box before typing 7 x 5.
// TipSizeAndGrid types every bound (0 and 4096 columns and rows, 256 and 1 tip sides).
// LastOfARepeatedOption shows that a later --grid replaces an earlier one.
const TipScriptCase kTipScripts[] = {
    // A tip size alone keeps the buffer fixed: the dialog works out the grid.
    {"TipSizeKeepsTheBufferSize", Words({"--tip-size", "32x24"}), &kPaletteDialog, Words({"32", "24", "20", "20"}),
     CheckState::Checked},
    {"GridUnfixesTheSize", Words({"--grid", "7x5"}), &kPaletteDialog, Words({"16", "16", "7", "5"}),
     CheckState::Unchecked},
    {"TipSizeAndGrid", Words({"--grid", "0x4096", "--tip-size", "256x1"}), &kPaletteDialog,
     Words({"256", "1", "0", "4096"}), CheckState::Unchecked},
    {"CanvasTipSizeAndGrid", Words({"--tip-size", "8x8", "--grid", "3x2"}), &kCanvasDialog,
     Words({"8", "8", "3", "2"}), CheckState::Unchecked},
    {"LastOfARepeatedOption", Words({"--grid", "1x1", "--grid", "9x9"}), &kCanvasDialog,
     Words({"16", "16", "9", "9"}), CheckState::Unchecked},
};

// Each case's name becomes its test name, so names must be unique and usable as test identifiers.
INSTANTIATE_TEST_SUITE_P(Options, TipScript, testing::ValuesIn(kTipScripts),
                         [](const testing::TestParamInfo<TipScriptCase>& info) { return std::string(info.param.name); });

// The message ExpectTipRequestAnswered throws; empty when none.
std::string Complaint(const quorlin::HostDialogs& dialogs, const std::string& kind)
{
    try {
        // Any quorlin::Failure it throws is turned into its message; an answered request returns
        // the empty string.
        dialogs.ExpectTipRequestAnswered(kind);
    } catch (const quorlin::Failure& failure) {
        return failure.what();
    }
    return "";
}

TEST(TipRequest, WithoutATipDialogIsTold)
{
    quorlin::HostDialogs dialogs;
    dialogs.TakeTipOptions(Words({"--grid", "2x2", "--tip-size", "4x4"}));
    // Another kind's dialog runs, confirmed as it starts.
    TipProcedure procedure(TipDialogKind{"標準グループ", 1010});
    EXPECT_EQ(dialogs.RunModal(TipTemplate(TipDialogKind{"標準グループ", 1010}), procedure), platform::kIdOk);
    // The complaint puts --tip-size before --grid even though they were typed the other way round,
    // and it names the layer kind passed in.
    EXPECT_EQ(Complaint(dialogs, "BasicGroupLayer"),
              "--tip-size 4x4 --grid 2x2: a new BasicGroupLayer layer runs no tip dialog");
}

TEST(TipRequest, ThatTheDialogDidNotTakeIsTold)
{
    quorlin::HostDialogs dialogs;
    dialogs.TakeTipOptions(Words({"--grid", "2x2"}));
    // With the grid locked, the edits stay disabled after the box is unchecked, so the scripted
    // grid is not taken, although the dialog still runs.
    TipProcedure procedure(kPaletteDialog, true);
    dialogs.RunModal(TipTemplate(kPaletteDialog), procedure);
    EXPECT_EQ(Complaint(dialogs, "TipPaletteLayer"), "--grid 2x2: the tip dialog did not take the values");
}

TEST(TipRequest, WithoutOptionsAsksNothing)
{
    quorlin::HostDialogs dialogs;
    dialogs.TakeTipOptions(Words({"board.qld"}));
    // Without tip options, nothing is expected, even for a kind that runs no tip dialog.
    EXPECT_EQ(Complaint(dialogs, "BasicGroupLayer"), "");
    // Nor are the tip dialogs scripted: they are confirmed as they start.
    TipProcedure procedure(kPaletteDialog);
    dialogs.RunModal(TipTemplate(kPaletteDialog), procedure);
    // The dialog closes untouched with its starting values 16, 16, 40 and 30.
    EXPECT_EQ(Edits(dialogs.Records()[0]), Words({"16", "16", "40", "30"}));
}

}  // namespace
