/*
 * Tests the headless dialog service: a modal dialog built from a template runs its procedure's
 * OnStart, applies a queued script of user actions while sending notifications to OnCommand, and
 * records the final control state, the result and which actions took effect. When the script runs
 * out, the service presses OK, and cancels instead if the procedure still has not ended the
 * dialog. The same service also answers open-file requests from scripts and keeps modeless panels
 * open across separate deliveries until they are closed.
 */
#include "platform/Dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Action = DialogAction;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr int kWidth = 1000;
constexpr int kHeight = 1001;
constexpr int kWidthSpin = 1002;
constexpr int kHeightSpin = 1003;
constexpr int kFixed = 1005;
constexpr int kArea = 1010;
constexpr int kApply = 1020;
constexpr int kLocked = 1030;
constexpr int kMissing = 4242;

// Each up-down's last value names its buddy edit, so kWidthSpin drives kWidth; several controls
// share kIdStatic and cannot be addressed.
const DialogTemplate kSizeDialog = {
    "Size",
    "Gothic",
    9,
    {0, 0, 183, 93},
    {
        {ControlType::GroupBox, kIdStatic, "Size", {5, 5, 115, 80}},
        {ControlType::Label, kIdStatic, "Width", {15, 25, 40, 15}},
        {ControlType::Edit, kWidth, "", {60, 25, 50, 15}, kStyleNumber | kStyleRightAlign},
        {ControlType::UpDown, kWidthSpin, "", {105, 27, 10, 14}, 0, kWidth},
        {ControlType::Label, kIdStatic, "Height", {15, 50, 40, 15}},
        {ControlType::Edit, kHeight, "", {60, 50, 50, 14}, kStyleNumber | kStyleRightAlign},
        {ControlType::UpDown, kHeightSpin, "", {105, 51, 10, 14}, 0, kHeight},
        {ControlType::CheckBox, kFixed, "Fixed", {15, 70, 60, 10}},
        {ControlType::ComboBox, kArea, "", {15, 85, 60, 40}},
        {ControlType::PushButton, kApply, "Apply", {130, 41, 50, 14}},
        {ControlType::Edit, kLocked, "locked", {130, 60, 50, 14}, kStyleDisabled},
        {ControlType::DefaultPushButton, kIdOk, "OK", {130, 7, 50, 14}},
        {ControlType::PushButton, kIdCancel, "Cancel", {130, 24, 50, 14}},
    },
};

// A page-size dialog that, unlike a bare one, refuses sizes outside its range.
class SizeProcedure : public DialogProcedure {
public:
    int width = 640;
    int height = 480;
    int refusals = 0;
    std::vector<std::pair<int, Notification>> notifications;

    // Setting an up-down's position also writes its buddy edit, which is how the edits start with
    // 640 and 480.
    void OnStart(Dialog& dialog) override
    {
        dialog.SetUpDownRange(kWidthSpin, 1, 4096);
        dialog.SetUpDownRange(kHeightSpin, 1, 4096);
        dialog.SetUpDownPosition(kWidthSpin, width);
        dialog.SetUpDownPosition(kHeightSpin, height);
        dialog.ClearList(kArea);
        for (const char* area : {"north", "south", "east"})
            dialog.AddString(kArea, area);
        dialog.SetSelection(kArea, 0);
        dialog.SetCheck(kFixed, CheckState::Checked);
        // Cleared last, so any notifications raised by this setup are not counted.
        notifications.clear();
    }

    void OnCommand(Dialog&, int control, Notification what) override
    {
        notifications.emplace_back(control, what);
    }

    // Reads both edits as unsigned numbers; a failed read or a value outside 1..4096 leaves the
    // dialog open and counts a refusal.
    void OnOk(Dialog& dialog) override
    {
        bool widthOk = false;
        bool heightOk = false;
        const int newWidth = dialog.Int(kWidth, &widthOk, false);
        const int newHeight = dialog.Int(kHeight, &heightOk, false);
        if (!widthOk || !heightOk || !InRange(newWidth) || !InRange(newHeight)) {
            ++refusals;
            return;
        }
        width = newWidth;
        height = newHeight;
        dialog.End(kIdOk);
    }

    void OnCancel(Dialog& dialog) override { dialog.End(kIdCancel); }

private:
    // The same 1..4096 range that OnStart gives both up-downs.
    static bool InRange(int value) { return value >= 1 && value <= 4096; }
};

class DialogTest : public ::testing::Test {
protected:
    // Queues the script so the next RunModal takes it.
    int Run(DialogScript script)
    {
        service.QueueScript(std::move(script));
        return service.RunModal(kSizeDialog, procedure);
    }

    const DialogRecord& Last() const { return service.Records().back(); }

    // One flag per action of the last run, true where the action took effect.
    std::vector<bool> Done() const
    {
        std::vector<bool> done;
        for (const auto& action : Last().actions)
            done.push_back(action.done);
        return done;
    }

    HeadlessDialogService service;
    SizeProcedure procedure;
};

TEST_F(DialogTest, NoScriptConfirmsTheStartValues)
{
    EXPECT_EQ(service.RunModal(kSizeDialog, procedure), kIdOk);

    ASSERT_EQ(service.Records().size(), 1u);
    const DialogRecord& record = Last();
    EXPECT_EQ(record.kind, DialogKind::Modal);
    EXPECT_EQ(record.caption, "Size");
    EXPECT_EQ(record.result, kIdOk);
    EXPECT_FALSE(record.closedByService);
    EXPECT_EQ(record.Control(kWidth)->text, "640");
    EXPECT_EQ(record.Control(kHeight)->text, "480");
    EXPECT_EQ(record.Control(kWidthSpin)->position, 640);
    EXPECT_EQ(record.Control(kArea)->items, (std::vector<std::string>{"north", "south", "east"}));
    EXPECT_EQ(record.Control(kFixed)->check, CheckState::Checked);
    // Unknown ids and the shared kIdStatic give no control record.
    EXPECT_EQ(record.Control(kMissing), nullptr);
    EXPECT_EQ(record.Control(kIdStatic), nullptr);
}

// One parameter row: the script, the dialog result, the size and refusal count the procedure must
// end with, and the done flag of each action.
struct SizeCase {
    const char* name;
    DialogScript script;
    int result;
    int width;
    int height;
    int refusals;
    std::vector<bool> done;
};

// Names the case in failure output instead of dumping its fields.
void PrintTo(const SizeCase& size, std::ostream* out)
{
    *out << size.name;
}

class SizeScriptTest : public DialogTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeScriptTest, EndsWithTheExpectedSize)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(Run(c.script), c.result);
    EXPECT_EQ(procedure.width, c.width);
    EXPECT_EQ(procedure.height, c.height);
    EXPECT_EQ(procedure.refusals, c.refusals);
    EXPECT_EQ(Last().result, c.result);
    EXPECT_EQ(Done(), c.done);
}

// spun_past_the_range is clamped to 4096 by the range from OnStart; in
// refused_until_the_end_cancels OnOk refuses once when the script ends, then the service cancels;
// 12a is refused by the number edit, so its action is not done; actions after a cancel are not
// done.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SizeScriptTest,
    ::testing::Values(
        SizeCase{"typed", {Action::SetText(kWidth, "800"), Action::SetText(kHeight, "600")}, kIdOk, 800, 600, 0,
                 {true, true}},
        SizeCase{"typed_and_confirmed", {Action::SetText(kWidth, "800"), Action::Press(kIdOk)}, kIdOk, 800, 480, 0,
                 {true, true}},
        SizeCase{"spun_past_the_range", {Action::SetPosition(kWidthSpin, 5000)}, kIdOk, 4096, 480, 0, {true}},
        SizeCase{"cancelled", {Action::SetText(kWidth, "800"), Action::Press(kIdCancel)}, kIdCancel, 640, 480, 0,
                 {true, true}},
        SizeCase{"refused_then_corrected",
                 {Action::SetText(kWidth, "0"), Action::Press(kIdOk), Action::SetText(kWidth, "320"),
                  Action::Press(kIdOk)},
                 kIdOk, 320, 480, 1, {true, true, true, true}},
        SizeCase{"refused_until_the_end_cancels", {Action::SetText(kHeight, "99999")}, kIdCancel, 640, 480, 1, {true}},
        SizeCase{"letters_in_a_number_edit", {Action::SetText(kWidth, "12a")}, kIdOk, 640, 480, 0, {false}},
        SizeCase{"actions_after_the_end",
                 {Action::Press(kIdCancel), Action::SetText(kWidth, "800"), Action::Press(kIdOk)}, kIdCancel, 640,
                 480, 0, {true, false, false}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, UserActionsSendTheirNotifications)
{
    // Unchecking twice notifies once, since the second leaves the state unchanged; moving the
    // height up-down notifies its buddy edit before the up-down itself.
    EXPECT_EQ(Run({Action::Choose(kArea, 2), Action::SetCheck(kFixed, CheckState::Unchecked),
                   Action::Press(kApply), Action::SetPosition(kHeightSpin, 7),
                   Action::SetCheck(kFixed, CheckState::Unchecked)}),
              kIdOk);

    EXPECT_THAT(procedure.notifications,
                ElementsAre(Pair(kArea, Notification::SelectionChanged), Pair(kFixed, Notification::CheckToggled),
                            Pair(kApply, Notification::Clicked), Pair(kHeight, Notification::EditChanged),
                            Pair(kHeightSpin, Notification::PositionChanged)));
    // 7 reaches the height through the buddy edit that OnOk reads.
    EXPECT_EQ(procedure.height, 7);
    EXPECT_EQ(Last().Control(kArea)->selection, 2);
    EXPECT_EQ(Last().Control(kFixed)->check, CheckState::Unchecked);
}

TEST_F(DialogTest, TypingIntoABuddyMovesItsUpDown)
{
    Run({Action::SetText(kWidth, "1234"), Action::SetText(kHeight, "9999")});

    // 1234 is inside the range set in OnStart, so the width up-down follows the typed text.
    EXPECT_EQ(Last().Control(kWidthSpin)->position, 1234);
    EXPECT_EQ(Last().Control(kHeightSpin)->position, 480) << "out of range: the up-down keeps its place";
}

TEST_F(DialogTest, ActionsOnMissingOrUnusableControlsFailAndAreIgnored)
{
    EXPECT_EQ(Run({Action::SetText(kMissing, "1"), Action::Choose(kMissing, 0), Action::Press(kMissing),
                   Action::SetCheck(kWidth, CheckState::Checked), Action::Choose(kArea, 3),
                   Action::SetCheck(kFixed, CheckState::Indeterminate), Action::SetText(kLocked, "x"),
                   Action::SetText(kIdStatic, "x"), Action::ChooseFile("a.bmp"), Action::SetText(kHeight, "12")}),
              kIdOk);

    // In order, a missing id for set, choose and press, a check on an edit, index 3 of three
    // items, the indeterminate state on this check box, a disabled edit, kIdStatic and a file
    // choice in a modal dialog all fail; only the last text is taken.
    EXPECT_EQ(Done(), (std::vector<bool>{false, false, false, false, false, false, false, false, false, true}));
    EXPECT_EQ(procedure.width, 640);
    EXPECT_EQ(procedure.height, 12);
    EXPECT_EQ(Last().Control(kLocked)->text, "locked");
}

// Ends on OK and cancel and does nothing else.
class QuietProcedure : public DialogProcedure {
public:
    void OnStart(Dialog&) override {}
    void OnCommand(Dialog&, int, Notification) override {}
    void OnOk(Dialog& dialog) override { dialog.End(kIdOk); }
    void OnCancel(Dialog& dialog) override { dialog.End(kIdCancel); }
};

// Calls every control operation on identifiers the dialog lacks or on
// controls of the wrong type, and keeps what it read.
class StrayProcedure : public QuietProcedure {
public:
    // Seven reads per id, then two more for the missing id.
    std::vector<int> reads;

    void OnStart(Dialog& dialog) override
    {
        // The missing id, the shared static id, and the width edit, which is neither a list, an
        // up-down nor a check box.
        for (int id : {kMissing, kIdStatic, kWidth}) {
            dialog.SetUpDownRange(id, 1, 9);
            dialog.SetUpDownPosition(id, 5);
            dialog.SetCheck(id, CheckState::Checked);
            dialog.ClearList(id);
            bool ok = true;
            reads.insert(reads.end(), {dialog.AddString(id, "x"), dialog.ListCount(id), dialog.Selection(id),
                                       dialog.UpDownPosition(id), static_cast<int>(dialog.Check(id)),
                                       dialog.Int(id, &ok, true), ok ? 1 : 0});
            dialog.SetSelection(id, 0);
        }
        dialog.SetText(kMissing, "x");
        dialog.Enable(kMissing, true);
        reads.push_back(dialog.IsEnabled(kMissing) ? 1 : 0);
        reads.push_back(static_cast<int>(dialog.Text(kMissing).size()));
    }
};

TEST_F(DialogTest, ProcedureCallsOnMissingControlsAreIgnored)
{
    StrayProcedure stray;
    EXPECT_EQ(service.RunModal(kSizeDialog, stray), kIdOk);
    // For each id, AddString and Selection give -1, the other reads give 0, and ok ends false.
    const std::vector<int> perControl = {-1, 0, -1, 0, 0, 0, 0};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), perControl.begin(), perControl.end());
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(stray.reads, expected);
    // SetUpDownPosition on the edit itself did not write its text.
    EXPECT_EQ(Last().Control(kWidth)->text, "");
}

// Reads back, as a number, the text it put into the width edit.
class NumberProcedure : public QuietProcedure {
public:
    NumberProcedure(std::string text, bool isSigned) : text(std::move(text)), isSigned(isSigned) {}
    int32_t value = -1;
    bool ok = false;
    void OnStart(Dialog& dialog) override
    {
        dialog.SetText(kWidth, text);
        // Reads the number from OnStart, before any script action.
        value = dialog.Int(kWidth, &ok, isSigned);
    }

private:
    std::string text;
    bool isSigned;
};

TEST_F(DialogTest, ReadingAnEditAsANumber)
{
    struct Case {
        const char* text;
        bool isSigned;
        int32_t value;
        bool ok;
    };
    // Leading spaces are accepted but trailing ones are not; any failure returns 0 with ok false,
    // and the unsigned read still stops at 2147483647.
    const Case cases[] = {
        {"800", false, 800, true},
        {"  42", false, 42, true},
        {"-5", true, -5, true},
        {"-5", false, 0, false},
        {"", false, 0, false},
        {"12 ", false, 0, false},
        {"2147483647", true, 2147483647, true},
        {"2147483648", false, 0, false},
        {"-2147483648", true, INT32_MIN, true},
        {"99999999999999999999", true, 0, false},
    };
    for (const Case& c : cases) {
        NumberProcedure reader(c.text, c.isSigned);
        // No script is queued, so each run just starts and ends with OK.
        service.RunModal(kSizeDialog, reader);
        EXPECT_EQ(reader.value, c.value) << c.text;
        EXPECT_EQ(reader.ok, c.ok) << c.text;
    }
}

// Rewrites its edit from the edit's own change notification.
class EchoProcedure : public QuietProcedure {
public:
    int echoes = 0;
    void OnCommand(Dialog& dialog, int control, Notification) override
    {
        ++echoes;
        // Each SetText raises another change notification on the same edit; the bounds below only
        // require the service to stop the chain after some repeats.
        dialog.SetText(control, dialog.Text(control) + "1");
    }
};

TEST_F(DialogTest, AnEditChangedFromItsOwnNotificationStopsRecursing)
{
    EchoProcedure echo;
    service.QueueScript({Action::SetText(kWidth, "1")});
    EXPECT_EQ(service.RunModal(kSizeDialog, echo), kIdOk);
    EXPECT_GT(echo.echoes, 1);
    EXPECT_LT(echo.echoes, 100);
}

class StubbornProcedure : public QuietProcedure {
public:
    // Neither handler ends the dialog, so only the service can close it.
    void OnOk(Dialog&) override {}
    void OnCancel(Dialog&) override {}
};

TEST_F(DialogTest, AProcedureThatNeverEndsIsClosedByTheService)
{
    StubbornProcedure stubborn;
    EXPECT_EQ(service.RunModal(kSizeDialog, stubborn), kIdCancel);
    EXPECT_TRUE(Last().closedByService);
}

TEST_F(DialogTest, ATemplateThatCannotBeBuiltDoesNotRun)
{
    // Two controls with the id kWidth.
    DialogTemplate duplicate = kSizeDialog;
    duplicate.controls.push_back({ControlType::Edit, kWidth, "", {0, 0, 1, 1}});
    DialogTemplate strayBuddy = kSizeDialog;
    // An up-down whose buddy is the combo box rather than an edit.
    strayBuddy.controls.push_back({ControlType::UpDown, 1099, "", {0, 0, 1, 1}, 0, kArea});

    for (const DialogTemplate* broken : {&duplicate, &strayBuddy}) {
        service.QueueScript({Action::Press(kIdOk)});
        // -1 means the dialog was not built; the queued script is still used up, and its one
        // action is recorded as not done.
        EXPECT_EQ(service.RunModal(*broken, procedure), -1);
        EXPECT_EQ(Last().result, -1);
        EXPECT_EQ(Done(), std::vector<bool>{false});
    }
    EXPECT_EQ(service.QueuedScripts(), 0u);
}

TEST_F(DialogTest, QueuedScriptsAreTakenOneDialogAtATime)
{
    service.QueueScript({Action::SetText(kWidth, "800"), Action::SetText(kHeight, "600")});
    service.QueueScript({Action::SetText(kWidth, "1024"), Action::SetText(kHeight, "768")});
    EXPECT_EQ(service.QueuedScripts(), 2u);

    std::vector<std::pair<int, int>> sizes;
    // The third run finds the queue empty and keeps the start size.
    for (int run = 0; run < 3; ++run) {
        SizeProcedure fresh;
        service.RunModal(kSizeDialog, fresh);
        sizes.emplace_back(fresh.width, fresh.height);
    }
    EXPECT_THAT(sizes, ElementsAre(Pair(800, 600), Pair(1024, 768), Pair(640, 480)));
    EXPECT_EQ(service.QueuedScripts(), 0u);
    EXPECT_EQ(service.Records().size(), 3u);
}

TEST_F(DialogTest, OnlyTheLatestRunsAreKept)
{
    // Five runs more than the limit drop the oldest five, so the first kept run is number 5
    // counting from 0, with width text 5 + 1 = 6.
    const std::size_t runs = HeadlessDialogService::kRecordLimit + 5;
    for (std::size_t run = 0; run < runs; ++run)
        Run({Action::SetText(kWidth, std::to_string(run + 1))});
    ASSERT_EQ(service.Records().size(), HeadlessDialogService::kRecordLimit);
    EXPECT_EQ(service.Records().front().Control(kWidth)->text, "6");
    EXPECT_EQ(Last().Control(kWidth)->text, std::to_string(runs));
}

TEST_F(DialogTest, ANullWindowGivesTheDefaultHeadlessService)
{
    // A null window selects the default service; any other argument gives back the service passed
    // in.
    EXPECT_EQ(&ServiceFor(nullptr), &DefaultDialogService());
    EXPECT_EQ(&ServiceFor(&service), &service);

    DefaultDialogService().QueueScript({Action::SetText(kWidth, "77")});
    EXPECT_EQ(ServiceFor(nullptr).RunModal(kSizeDialog, procedure), kIdOk);
    EXPECT_EQ(procedure.width, 77);
    // The default service is not owned by the fixture, so its records are cleared here to leave it
    // as it was.
    DefaultDialogService().ClearRecords();
}

// ---- Open-file dialog ------------------------------------------------------

class RecordingPreview : public FilePreview {
public:
    std::vector<std::string> paths;
    void Preview(const std::string& path) override { paths.push_back(path); }
};

struct OpenFileCase {
    const char* name;
    DialogScript script;
    // Empty when the dialog ends without a file.
    std::optional<std::string> chosen;
    std::vector<std::string> previewed;
};

void PrintTo(const OpenFileCase& open, std::ostream* out)
{
    *out << open.name;
}

class OpenFileTest : public ::testing::TestWithParam<OpenFileCase> {};

TEST_P(OpenFileTest, AnswersAsScripted)
{
    const OpenFileCase& c = GetParam();
    HeadlessDialogService service;
    RecordingPreview preview;
    service.QueueScript(c.script);
    // The filter allows .bmp, and bmp is the default extension the service adds when a path has
    // none.
    const OpenFileRequest request{"Picture", {{"Bitmap (*.bmp)", "*.bmp"}}, "/tmp", "bmp", &preview};

    EXPECT_EQ(service.RunOpenFile(request), c.chosen);
    EXPECT_EQ(preview.paths, c.previewed);
    const DialogRecord& record = service.Records().back();
    EXPECT_EQ(record.kind, DialogKind::OpenFile);
    EXPECT_EQ(record.caption, "Picture");
    EXPECT_EQ(record.result, c.chosen ? kIdOk : kIdCancel);
    // The record's path is empty when nothing was chosen.
    EXPECT_EQ(record.path, c.chosen.value_or(""));
}

// maps.d/node gets .bmp, since the dot in the directory does not count as an extension; the
// preview sees each choice with its extension added; OK without a file does nothing and the end of
// the script cancels; the choice after OK is never previewed.
INSTANTIATE_TEST_SUITE_P(
    Scripts, OpenFileTest,
    ::testing::Values(
        OpenFileCase{"no_script_cancels", {}, std::nullopt, {}},
        OpenFileCase{"chosen", {Action::ChooseFile("maps/node.png")}, "maps/node.png", {"maps/node.png"}},
        OpenFileCase{"default_extension", {Action::ChooseFile("maps.d/node")}, "maps.d/node.bmp", {"maps.d/node.bmp"}},
        OpenFileCase{"ok_without_a_file_is_ignored", {Action::Press(kIdOk)}, std::nullopt, {}},
        OpenFileCase{"chosen_then_cancelled", {Action::ChooseFile("a.bmp"), Action::Press(kIdCancel)}, std::nullopt,
                     {"a.bmp"}},
        OpenFileCase{"last_choice_confirmed", {Action::ChooseFile("a.bmp"), Action::ChooseFile("b.bmp"),
                                               Action::Press(kIdOk), Action::ChooseFile("c.bmp")},
                     "b.bmp", {"a.bmp", "b.bmp"}}),
    [](const ::testing::TestParamInfo<OpenFileCase>& info) { return std::string(info.param.name); });

// A picture button that asks for a file from inside its dialog.
class PictureProcedure : public QuietProcedure {
public:
    // Holds the service by reference, so the service must outlive the procedure.
    explicit PictureProcedure(DialogService& service) : service(service) {}
    std::optional<std::string> picture;
    void OnCommand(Dialog&, int control, Notification) override
    {
        // Opens a nested open-file request while the outer dialog is still running.
        if (control == kApply)
            picture = service.RunOpenFile({"Picture", {}, {}, {}, nullptr});
    }

private:
    DialogService& service;
};

TEST_F(DialogTest, ADialogOpenedFromADialogTakesTheNextScript)
{
    PictureProcedure pictures(service);
    service.QueueScript({Action::Press(kApply), Action::Press(kIdOk)});
    service.QueueScript({Action::ChooseFile("node.bmp")});

    EXPECT_EQ(service.RunModal(kSizeDialog, pictures), kIdOk);
    EXPECT_EQ(pictures.picture, "node.bmp");
    // The nested dialog finishes first, so its record comes before the outer one.
    ASSERT_EQ(service.Records().size(), 2u);
    EXPECT_EQ(service.Records()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(service.Records()[1].kind, DialogKind::Modal);
}

// ---- Modeless panel --------------------------------------------------------

// Counts its fills and closes its own panel when Apply is clicked.
class PanelProcedure : public SizeProcedure {
public:
    explicit PanelProcedure(HeadlessDialogService& service) : service(service) {}
    int fills = 0;
    // Stays kNoPanel unless the test stores the handle, as the last test does.
    PanelHandle panel = kNoPanel;
    void OnStart(Dialog& dialog) override
    {
        ++fills;
        SizeProcedure::OnStart(dialog);
    }
    void OnCommand(Dialog& dialog, int control, Notification what) override
    {
        SizeProcedure::OnCommand(dialog, control, what);
        if (control == kApply)
            service.ClosePanel(panel);
    }

private:
    HeadlessDialogService& service;
};

TEST_F(DialogTest, APanelStaysOpenUntilClosed)
{
    PanelProcedure panelProcedure(service);
    // Opening runs OnStart once and takes no queued script.
    const PanelHandle panel = service.OpenPanel(kSizeDialog, panelProcedure);
    ASSERT_NE(panel, kNoPanel);
    EXPECT_TRUE(service.IsPanelShown(panel));
    EXPECT_EQ(panelProcedure.fills, 1);
    EXPECT_EQ(service.QueuedScripts(), 0u);

    EXPECT_TRUE(service.Deliver(panel, {Action::Choose(kArea, 1)}));
    EXPECT_THAT(panelProcedure.notifications, ElementsAre(Pair(kArea, Notification::SelectionChanged)));

    // OK ends the panel's run, which hides it rather than closing it; Deliver still reports true.
    EXPECT_TRUE(service.Deliver(panel, {Action::SetText(kWidth, "33"), Action::Press(kIdOk)}));
    EXPECT_FALSE(service.IsPanelShown(panel));
    EXPECT_FALSE(service.Deliver(panel, {Action::SetText(kWidth, "44")})) << "a hidden panel takes no input";

    service.ShowPanel(panel, {100, 50});
    EXPECT_TRUE(service.IsPanelShown(panel));
    // The panel keeps the template size 183 x 93, so a top-left of 100, 50 gives a bottom-right of
    // 283, 143.
    EXPECT_EQ(service.PanelRect(panel), (ql::Rect{100, 50, 283, 143}));
    service.MovePanel(panel, {0, 10});
    EXPECT_EQ(service.PanelRect(panel), (ql::Rect{0, 10, 183, 103}));
    service.MovePanel(panel, {INT32_MAX - 5, INT32_MAX});
    EXPECT_EQ(service.PanelRect(panel), (ql::Rect{INT32_MAX - 5, INT32_MAX, INT32_MAX, INT32_MAX}))
        << "a far corner beyond the integer range is held to it";
    service.MovePanel(panel, {0, 10});

    // Updating reruns OnStart without writing a record.
    service.UpdatePanel(panel);
    EXPECT_EQ(panelProcedure.fills, 2);
    EXPECT_TRUE(service.Records().empty());

    // Closing writes the only record, holding all four actions delivered, including the one the
    // hidden panel refused.
    service.ClosePanel(panel);
    ASSERT_EQ(service.Records().size(), 1u);
    EXPECT_EQ(Last().kind, DialogKind::Panel);
    EXPECT_EQ(Last().Control(kWidth)->text, "33");
    EXPECT_EQ(Last().actions.size(), 4u);
    // After closing, the rect is empty, and delivering, updating or closing again changes nothing.
    EXPECT_EQ(service.PanelRect(panel), (ql::Rect{0, 0, 0, 0}));
    EXPECT_FALSE(service.Deliver(panel, {Action::Press(kIdOk)}));
    service.UpdatePanel(panel);
    service.ClosePanel(panel);
    EXPECT_EQ(service.Records().size(), 1u);
}

TEST_F(DialogTest, APanelMayCloseItselfFromItsOwnHandler)
{
    PanelProcedure panelProcedure(service);
    panelProcedure.panel = service.OpenPanel(kSizeDialog, panelProcedure);

    // Apply closes the panel during the first action, so Deliver returns false and the record ends
    // with result 0.
    EXPECT_FALSE(service.Deliver(panelProcedure.panel, {Action::Press(kApply), Action::SetText(kWidth, "5")}));
    EXPECT_FALSE(service.IsPanelShown(panelProcedure.panel));
    ASSERT_EQ(service.Records().size(), 1u);
    EXPECT_EQ(Last().result, 0);
}

}  // namespace
}  // namespace platform
