/*
 * Exercises the tip property dialog of the palette and canvas tip layer kinds through a headless
 * dialog service installed as the module window. Each test queues a script of user actions, calls
 * tip::QueryTipProperty with a module's TipDialogMemory and a TipMatrixModelData, and then checks
 * the record the service kept of the dialog alongside the property and memory it left behind. Kind
 * holds each kind's control identifiers and texts, and Role names actions by purpose, so every
 * case table runs against both kinds through testing::Combine. Opening cases check start values,
 * script cases check edits, the fixed-size box, OK and Cancel, memory tests check what carries to
 * the next dialog, and template tests check the controls each dialog template declares.
 */
#include "TipDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TipPropertyDialogs.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "support/ByteStream.h"

namespace {

using platform::CheckState;
using platform::ControlType;
using platform::DialogAction;
using platform::DialogRecord;
using tip::TipDialogMemory;
using tip::TipLayerKind;
using tip::TipMatrixModelData;

// Used as a column count whose pixel width, multiplied by a 256 tip width, does not fit in 32
// bits; the expected buffer width then stops at this same value.
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Turns a spaced hex byte list into a string of exactly those bytes, so captions and labels are
// compared byte for byte with what the dialog holds.
std::string Text(const char* hex)
{
    const test_support::Bytes bytes = test_support::Hex(hex);
    return std::string(bytes.begin(), bytes.end());
}

std::string CaseName(std::string name)
{
    // Test parameter names may hold only letters, digits and underscores, so everything else
    // becomes '_': "palette first run" becomes "palette_first_run".
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The identifiers of one kind's dialog, written out here rather than taken
// from the template, so that a wrong identifier in either shows.
struct Kind {
    const char* name;
    TipLayerKind kind;
    // Up-down and check box identifiers differ between the two kinds; the four edits share the
    // identifiers kTipWidth through kRows.
    int tipWidthSpin;
    int tipHeightSpin;
    int columnsSpin;
    int rowsSpin;
    int fixedSize;
    // Hex byte lists turned into strings by Text for comparison with the caption and check box
    // text.
    const char* captionHex;
    const char* fixedSizeHex;
};

// Lets a failing parameterised test print the kind's name rather than the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// "チップバッファの設定", "大きさを固定"; "チップキャンバスの設定", "全体のサイズを固定".
const Kind kPalette = {"palette", TipLayerKind::Palette, 1006, 1007, 1008, 1009, 1010,
                       "83 60 83 62 83 76 83 6F 83 62 83 74 83 40 82 CC 90 DD 92 E8",
                       "91 E5 82 AB 82 B3 82 F0 8C C5 92 E8"};
const Kind kCanvas = {"canvas", TipLayerKind::Canvas, 1000, 1001, 1006, 1007, 1008,
                      "83 60 83 62 83 76 83 4C 83 83 83 93 83 6F 83 58 82 CC 90 DD 92 E8",
                      "91 53 91 CC 82 CC 83 54 83 43 83 59 82 F0 8C C5 92 E8"};

// Edit identifiers, the same in both kinds, so ActionFor and ShownIn need no Kind for them.
constexpr int kTipWidth = 1002;
constexpr int kTipHeight = 1003;
constexpr int kColumns = 1004;
constexpr int kRows = 1005;

// What a fresh model's property holds: a 1 x 1 tip size.
constexpr TipMatrixModelData kFresh = {0, 0, 1, 1};

// A user action named by what it acts on, so one script serves both kinds.
enum class Role { TipWidth, TipHeight, Columns, Rows, TipWidthSpin, FixedSize, Ok, Cancel };

struct Step {
    Role role;
    // Text typed into an edit, a spin position in decimal, "on" or "off" for the box, or empty for
    // OK and Cancel.
    std::string value;
};

Step Type(Role edit, std::string text)
{
    return {edit, std::move(text)};
}

// Only the tip width spin is scripted; its position is sent as the text of the up-down control,
// and the dialog clamps it to its range (1000 shows as 256).
Step Spin(int32_t position)
{
    return {Role::TipWidthSpin, std::to_string(position)};
}

Step Tick(bool on)
{
    return {Role::FixedSize, on ? "on" : "off"};
}

const Step kOk = {Role::Ok, ""};
const Step kCancel = {Role::Cancel, ""};

// Maps a role to the kind's control: edits share identifiers, while the spin and check box take
// theirs from kind.
DialogAction ActionFor(const Kind& kind, const Step& step)
{
    switch (step.role) {
    case Role::TipWidth:
        return DialogAction::SetText(kTipWidth, step.value);
    case Role::TipHeight:
        return DialogAction::SetText(kTipHeight, step.value);
    case Role::Columns:
        return DialogAction::SetText(kColumns, step.value);
    case Role::Rows:
        return DialogAction::SetText(kRows, step.value);
    case Role::TipWidthSpin:
        return DialogAction::SetText(kind.tipWidthSpin, step.value);
    case Role::FixedSize:
        return DialogAction::SetCheck(kind.fixedSize, step.value == "on" ? CheckState::Checked : CheckState::Unchecked);
    case Role::Ok:
        return DialogAction::Press(platform::kIdOk);
    case Role::Cancel:
        // Cancel leaves the switch so that the single return after it also covers any Role value
        // not listed.
        break;
    }
    return DialogAction::Press(platform::kIdCancel);
}

// The four edits' texts as the dialog last showed them.
struct Shown {
    std::string tipWidth;
    std::string tipHeight;
    std::string columns;
    std::string rows;

    // Needed by EXPECT_EQ; all four texts must match.
    bool operator==(const Shown& other) const
    {
        return std::tie(tipWidth, tipHeight, columns, rows) ==
               std::tie(other.tipWidth, other.tipHeight, other.columns, other.rows);
    }
};

// Prints both sizes so a mismatch shows the tip and grid at a glance.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "tip " << shown.tipWidth << " x " << shown.tipHeight << ", grid " << shown.columns << " x "
         << shown.rows;
}

Shown ShownIn(const DialogRecord& record)
{
    const auto text = [&](int id) {
        const platform::ControlState* control = record.Control(id);
        // An absent edit yields a marker text, so the comparison fails visibly instead of
        // dereferencing null.
        return control ? control->text : std::string("(missing)");
    };
    return {text(kTipWidth), text(kTipHeight), text(kColumns), text(kRows)};
}

// A grid's settings in their record order: columns, rows, tip width, tip height.
using Fields = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Both overloads return the same order, so a property, a memory and a case's expected data compare
// with one another directly.
Fields FieldsOf(const TipMatrixModelData& data)
{
    return {data.columns, data.rows, data.tipWidth, data.tipHeight};
}

Fields FieldsOf(const TipDialogMemory& memory)
{
    return {memory.columns, memory.rows, memory.tipWidth, memory.tipHeight};
}

// Every dialog runs through a headless service given to the module as its
// window; the window is taken back after each test.
class TipDialogTest : public testing::Test {
protected:
    // The service must be the module window before any dialog runs, and is withdrawn afterwards so
    // no later test reaches it.
    void SetUp() override { platform::SetModuleWindow(&service); }
    void TearDown() override { platform::SetModuleWindow(nullptr); }

    // Runs one query with the scripted steps; an empty page passes no LayerInfo at all, and the
    // result is whether the dialog was confirmed.
    bool Run(const Kind& kind, TipDialogMemory& memory, TipMatrixModelData& property,
             std::optional<ql::Extent> page, const std::vector<Step>& steps = {})
    {
        platform::DialogScript script;
        for (const Step& step : steps)
            script.push_back(ActionFor(kind, step));
        service.QueueScript(std::move(script));
        // Zero-initialised; only the size is filled in, from the page.
        ql::LayerInfo info{};
        if (page)
            info.size = *page;
        const std::size_t before = service.Records().size();
        const bool confirmed = tip::QueryTipProperty(kind.kind, memory, &property, page ? &info : nullptr);
        // Each query must show exactly one dialog, so Last then always refers to this run's
        // record.
        EXPECT_EQ(service.Records().size(), before + 1) << "one dialog per query";
        return confirmed;
    }

    // Valid only after a Run that produced a record.
    const DialogRecord& Last() const { return service.Records().back(); }

    bool Enabled(int id) const
    {
        // A control missing from the record counts as disabled.
        const platform::ControlState* control = Last().Control(id);
        return control && control->enabled;
    }

    platform::HeadlessDialogService service;
};

// ---- Opening: what the dialog starts with, confirmed as it is --------------

struct OpeningCase {
    const char* name;
    TipDialogMemory memory;
    TipMatrixModelData property;
    std::optional<ql::Extent> page;  // nothing: no layer info at all
    // The values the dialog should show, which the property and memory also hold once it is
    // confirmed.
    TipMatrixModelData shown;
    // Buffer size in pixels that memory holds after confirming, the grid count times the tip size.
    int32_t bufferWidth;
    int32_t bufferHeight;
};

void PrintTo(const OpeningCase& c, std::ostream* out)
{
    *out << c.name;
}

// The grid fields stay at TipDialogMemory's defaults; the fixed-size box defaults to ticked.
TipDialogMemory Remembered(int32_t tipWidth, int32_t tipHeight, bool fixedSize = true)
{
    TipDialogMemory memory;
    memory.tipWidth = tipWidth;
    memory.tipHeight = tipHeight;
    memory.fixedSize = fixedSize;
    return memory;
}

// A fresh property (1 x 1 tip) takes its tip from memory, or 16 where memory has 0, and its grid
// from the page: 640 / 16 = 40 and 480 / 16 = 30, 100 / 16 = 6 with 96 pixels of buffer. The
// buffer comes from the unclamped values (5000 x 300 = 1500000) while the shown sizes stop at 4096
// and 256; kLargest x 256 stays at kLargest, and a negative count or page side gives 0.
const OpeningCase kOpeningCases[] = {
    {"first run on a 640 x 480 page", {}, kFresh, ql::Extent{640, 480}, {40, 30, 16, 16}, 640, 480},
    {"remembered 32 x 8 tip", Remembered(32, 8), kFresh, ql::Extent{640, 480}, {20, 60, 32, 8}, 640, 480},
    {"remembered tip width 0", Remembered(0, 8), kFresh, ql::Extent{640, 480}, {40, 60, 16, 8}, 640, 480},
    {"remembered tip height 0", Remembered(24, 0), kFresh, ql::Extent{640, 480}, {26, 30, 24, 16}, 624, 480},
    {"page of 0 x 0", {}, kFresh, ql::Extent{0, 0}, {0, 0, 16, 16}, 0, 0},
    {"no layer info", {}, kFresh, std::nullopt, {0, 0, 16, 16}, 0, 0},
    {"negative page width", {}, kFresh, ql::Extent{-640, 480}, {0, 30, 16, 16}, 0, 480},
    {"page not a multiple of the tip", {}, kFresh, ql::Extent{100, 50}, {6, 3, 16, 16}, 96, 48},
    {"unfixed size leaves the grid free", Remembered(16, 16, false), kFresh, ql::Extent{64, 32}, {4, 2, 16, 16}, 64, 32},
    {"settled grid shown as it is", Remembered(8, 8), {7, 5, 24, 32}, ql::Extent{640, 480}, {7, 5, 24, 32}, 168, 160},
    {"tip of 1 x 2 is not fresh", {}, {3, 4, 1, 2}, ql::Extent{640, 480}, {3, 4, 1, 2}, 3, 8},
    {"sizes beyond the ranges stop at their ends", {}, {5000, 3, 300, 16}, ql::Extent{640, 480},
     {4096, 3, 256, 16}, 1500000, 48},
    {"pixel size too large for a length", {}, {kLargest, 2, 256, 16}, ql::Extent{640, 480},
     {4096, 2, 256, 16}, kLargest, 32},
    {"negative columns", {}, {-3, 2, 16, 16}, ql::Extent{640, 480}, {0, 2, 16, 16}, 0, 32},
};

// Each instance pairs one Kind with one OpeningCase.
class TipDialogOpening : public TipDialogTest,
                         public testing::WithParamInterface<std::tuple<Kind, OpeningCase>> {};

TEST_P(TipDialogOpening, ShowsTheStartValuesAndConfirmsThem)
{
    const Kind& kind = std::get<0>(GetParam());
    const OpeningCase& c = std::get<1>(GetParam());
    TipDialogMemory memory = c.memory;
    TipMatrixModelData property = c.property;

    // No steps are queued, so the dialog is confirmed with whatever it opened with.
    EXPECT_TRUE(Run(kind, memory, property, c.page));

    const DialogRecord& record = Last();
    EXPECT_EQ(record.result, platform::kIdOk);
    EXPECT_EQ(record.caption, Text(kind.captionHex));
    const TipMatrixModelData& s = c.shown;
    EXPECT_EQ(ShownIn(record), (Shown{std::to_string(s.tipWidth), std::to_string(s.tipHeight),
                                      std::to_string(s.columns), std::to_string(s.rows)}));
    // Tip spins run from 1 to 256 and grid spins from 0 to 4096; each position must equal the
    // shown value, already clamped.
    const struct {
        int id;
        int32_t lower, upper, position;
    } spins[] = {{kind.tipWidthSpin, 1, 256, s.tipWidth},
                 {kind.tipHeightSpin, 1, 256, s.tipHeight},
                 {kind.columnsSpin, 0, 4096, s.columns},
                 {kind.rowsSpin, 0, 4096, s.rows}};
    for (const auto& spin : spins) {
        const platform::ControlState* control = record.Control(spin.id);
        ASSERT_NE(control, nullptr) << spin.id;
        EXPECT_EQ(control->type, ControlType::UpDown) << spin.id;
        EXPECT_EQ(std::make_tuple(control->lower, control->upper, control->position),
                  std::make_tuple(spin.lower, spin.upper, spin.position))
            << spin.id;
    }
    // With the box ticked the grid is derived from the buffer size, so its edits and spins are
    // disabled; unticked they are enabled.
    const bool free = !c.memory.fixedSize;
    EXPECT_EQ(record.Control(kind.fixedSize)->check, free ? CheckState::Unchecked : CheckState::Checked);
    for (int id : {kColumns, kRows, kind.columnsSpin, kind.rowsSpin})
        EXPECT_EQ(Enabled(id), free) << id;
    // The tip size controls and the box itself stay enabled whatever the box says.
    for (int id : {kTipWidth, kTipHeight, kind.tipWidthSpin, kind.tipHeightSpin, kind.fixedSize})
        EXPECT_TRUE(Enabled(id)) << id;

    // Confirming without changes still writes the shown values into both the property and the
    // memory.
    EXPECT_EQ(FieldsOf(property), FieldsOf(s));
    EXPECT_EQ(FieldsOf(memory), FieldsOf(s));
    EXPECT_EQ(std::make_pair(memory.bufferWidth, memory.bufferHeight),
              std::make_pair(c.bufferWidth, c.bufferHeight));
    EXPECT_EQ(memory.fixedSize, c.memory.fixedSize);
}

std::string OpeningName(const testing::TestParamInfo<std::tuple<Kind, OpeningCase>>& info)
{
    // Prefixes the kind so the palette and canvas runs of one case get distinct names.
    return CaseName(std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name);
}

// Every opening case runs once for each kind.
INSTANTIATE_TEST_SUITE_P(Cases, TipDialogOpening,
                         testing::Combine(testing::Values(kPalette, kCanvas), testing::ValuesIn(kOpeningCases)),
                         OpeningName);

// ---- Scripts: a fresh layer on a 640 x 480 page, first run of the module ----

struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
    // One entry per scripted action, false where the action was not done, as when typing into the
    // disabled grid edits.
    std::vector<bool> done;
    Shown shown;
    // Expected return of QueryTipProperty: false only for the Cancel cases.
    bool confirmed;
    // Expected grid and tip fields of both the property and the memory after the run.
    TipMatrixModelData property;
    bool fixedSize;
    int32_t bufferWidth;
    int32_t bufferHeight;
};

void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

// With the box ticked a new tip size recomputes the grid from the buffer (640 / 24 = 26, 480 / 7 =
// 68, 0 or empty counts as 1 so 640 columns). Unticking and typing 50 columns, then ticking again,
// fixes the buffer at 50 x 16 = 800, and a 32 tip then gives 800 / 32 = 25. Cancel returns
// property and memory to the opening 40 x 30 of 16 x 16, yet keeps the box state and buffer size
// the script left.
const ScriptCase kScriptCases[] = {
    {"fixed: tip width 16 to 32 halves the columns",
     {Type(Role::TipWidth, "32")}, {true},
     {"32", "16", "20", "30"}, true, {20, 30, 32, 16}, true, 640, 480},
    {"fixed: tip height 16 to 8 doubles the rows",
     {Type(Role::TipHeight, "8")}, {true},
     {"16", "8", "40", "60"}, true, {40, 60, 16, 8}, true, 640, 480},
    {"fixed: tip sizes that do not divide the page round down",
     {Type(Role::TipWidth, "24"), Type(Role::TipHeight, "7")}, {true, true},
     {"24", "7", "26", "68"}, true, {26, 68, 24, 7}, true, 640, 480},
    {"fixed: tip width spun to 64",
     {Spin(64)}, {true},
     {"64", "16", "10", "30"}, true, {10, 30, 64, 16}, true, 640, 480},
    {"fixed: tip width spun past the range stops at 256",
     {Spin(1000)}, {true},
     {"256", "16", "2", "30"}, true, {2, 30, 256, 16}, true, 640, 480},
    {"fixed: tip width typed as 0 counts as 1",
     {Type(Role::TipWidth, "0")}, {true},
     {"0", "16", "640", "30"}, true, {640, 30, 0, 16}, true, 640, 480},
    {"fixed: tip width emptied counts as 1",
     {Type(Role::TipWidth, "")}, {true},
     {"", "16", "640", "30"}, true, {640, 30, 0, 16}, true, 640, 480},
    {"fixed: the columns cannot be typed",
     {Type(Role::Columns, "50"), Type(Role::Rows, "5")}, {false, false},
     {"16", "16", "40", "30"}, true, {40, 30, 16, 16}, true, 640, 480},
    {"unfixed: a new tip width leaves the grid",
     {Tick(false), Type(Role::TipWidth, "32")}, {true, true},
     {"32", "16", "40", "30"}, true, {40, 30, 32, 16}, false, 640, 480},
    {"refixing takes the pixel size from the edits",
     {Tick(false), Type(Role::Columns, "50"), Tick(true)}, {true, true, true},
     {"16", "16", "50", "30"}, true, {50, 30, 16, 16}, true, 800, 480},
    {"the refixed pixel size drives the columns",
     {Tick(false), Type(Role::Columns, "50"), Tick(true), Type(Role::TipWidth, "32")}, {true, true, true, true},
     {"32", "16", "25", "30"}, true, {25, 30, 32, 16}, true, 800, 480},
    {"refixing after a new tip size",
     {Tick(false), Type(Role::TipWidth, "32"), Type(Role::Rows, "10"), Tick(true), Type(Role::TipHeight, "32")},
     {true, true, true, true, true},
     {"32", "32", "40", "5"}, true, {40, 5, 32, 32}, true, 1280, 160},
    {"refixing with a 0 tip width fixes an empty width",
     {Tick(false), Type(Role::TipWidth, "0"), Tick(true), Type(Role::TipWidth, "8")}, {true, true, true, true},
     {"8", "16", "0", "30"}, true, {0, 30, 8, 16}, true, 0, 480},
    {"ok reads what was typed",
     {Tick(false), Type(Role::TipWidth, "8"), Type(Role::TipHeight, "12"), Type(Role::Columns, "100"),
      Type(Role::Rows, "0"), kOk},
     {true, true, true, true, true, true},
     {"8", "12", "100", "0"}, true, {100, 0, 8, 12}, false, 640, 480},
    {"a number too long for 32 bits reads as 0",
     {Tick(false), Type(Role::Columns, "99999999999")}, {true, true},
     {"16", "16", "99999999999", "30"}, true, {0, 30, 16, 16}, false, 640, 480},
    {"cancel keeps the state from before the dialog",
     {Type(Role::TipWidth, "32"), kCancel}, {true, true},
     {"32", "16", "20", "30"}, false, {40, 30, 16, 16}, true, 640, 480},
    {"cancel keeps a click on the box",
     {Tick(false), Type(Role::Columns, "50"), kCancel}, {true, true, true},
     {"16", "16", "50", "30"}, false, {40, 30, 16, 16}, false, 640, 480},
    {"cancel keeps a refixed pixel size",
     {Tick(false), Type(Role::Columns, "50"), Tick(true), kCancel}, {true, true, true, true},
     {"16", "16", "50", "30"}, false, {40, 30, 16, 16}, true, 800, 480},
};

class TipDialogScript : public TipDialogTest,
                        public testing::WithParamInterface<std::tuple<Kind, ScriptCase>> {};

TEST_P(TipDialogScript, EndsWithTheExpectedState)
{
    const Kind& kind = std::get<0>(GetParam());
    const ScriptCase& c = std::get<1>(GetParam());
    // A default memory and a fresh property, so every case opens as the first run on a 640 x 480
    // page.
    TipDialogMemory memory;
    TipMatrixModelData property = kFresh;

    EXPECT_EQ(Run(kind, memory, property, ql::Extent{640, 480}, c.steps), c.confirmed);

    const DialogRecord& record = Last();
    std::vector<bool> done;
    for (const auto& action : record.actions)
        done.push_back(action.done);
    // Compares whether each action was done, in script order.
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(ShownIn(record), c.shown);
    EXPECT_EQ(FieldsOf(property), FieldsOf(c.property));
    // Memory holds the same four fields as the property, even after Cancel.
    EXPECT_EQ(FieldsOf(memory), FieldsOf(c.property));
    EXPECT_EQ(memory.fixedSize, c.fixedSize);
    EXPECT_EQ(std::make_pair(memory.bufferWidth, memory.bufferHeight),
              std::make_pair(c.bufferWidth, c.bufferHeight));
    // The box state shown at the end matches the fixed-size flag kept in memory, including after
    // Cancel.
    EXPECT_EQ(record.Control(kind.fixedSize)->check, c.fixedSize ? CheckState::Checked : CheckState::Unchecked);
    for (int id : {kColumns, kRows, kind.columnsSpin, kind.rowsSpin})
        EXPECT_EQ(Enabled(id), !c.fixedSize) << id;
}

std::string ScriptName(const testing::TestParamInfo<std::tuple<Kind, ScriptCase>>& info)
{
    return CaseName(std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(Cases, TipDialogScript,
                         testing::Combine(testing::Values(kPalette, kCanvas), testing::ValuesIn(kScriptCases)),
                         ScriptName);

// ---- Memory: what the next dialog of the module starts from ----------------

class TipDialogMemoryTest : public TipDialogTest, public testing::WithParamInterface<Kind> {};

TEST_P(TipDialogMemoryTest, NextFreshLayerStartsFromTheConfirmedValues)
{
    const Kind& kind = GetParam();
    TipDialogMemory memory;
    TipMatrixModelData first = kFresh;
    ASSERT_TRUE(Run(kind, memory, first, ql::Extent{640, 480},
                    {Type(Role::TipWidth, "32"), Type(Role::TipHeight, "24"), Tick(false)}));
    // 640 / 32 = 20 columns and 480 / 24 = 20 rows, computed while the box was still ticked before
    // the final untick.
    EXPECT_EQ(FieldsOf(first), (Fields{20, 20, 32, 24}));

    TipMatrixModelData second = kFresh;
    // A second fresh layer on another page with the same memory.
    EXPECT_TRUE(Run(kind, memory, second, ql::Extent{320, 96}));
    // The remembered 32 x 24 tip over a 320 x 96 page gives 10 x 4, even though the box was left
    // unticked.
    EXPECT_EQ(ShownIn(Last()), (Shown{"32", "24", "10", "4"}));
    EXPECT_EQ(Last().Control(kind.fixedSize)->check, CheckState::Unchecked);
    EXPECT_TRUE(Enabled(kColumns));
    EXPECT_EQ(FieldsOf(second), (Fields{10, 4, 32, 24}));

    // A settled layer is shown as it is, whatever was remembered.
    TipMatrixModelData settled = {3, 2, 8, 8};
    // A 8 x 8 tip is not the fresh 1 x 1, so memory plays no part in what is shown.
    EXPECT_TRUE(Run(kind, memory, settled, ql::Extent{640, 480}));
    EXPECT_EQ(ShownIn(Last()), (Shown{"8", "8", "3", "2"}));
}

// A tip width typed as 0 and accepted is remembered as 0; the next fresh
// layer must not divide the page by it.
TEST_P(TipDialogMemoryTest, AcceptedZeroTipWidthIsOfferedAs16Next)
{
    const Kind& kind = GetParam();
    TipDialogMemory memory;
    TipMatrixModelData first = kFresh;
    // Height 8 is typed first so the rows differ from the default; the zero width then counts as 1
    // for the grid.
    ASSERT_TRUE(Run(kind, memory, first, ql::Extent{640, 480}, {Type(Role::TipHeight, "8"), Type(Role::TipWidth, "0")}));
    // 640 / 1 = 640 columns and 480 / 8 = 60 rows, while the stored tip width stays 0.
    EXPECT_EQ(FieldsOf(first), (Fields{640, 60, 0, 8}));
    EXPECT_EQ(memory.tipWidth, 0);

    TipMatrixModelData second = kFresh;
    EXPECT_TRUE(Run(kind, memory, second, ql::Extent{640, 480}));
    // The remembered 0 width is offered as 16, giving 40 columns; the remembered height 8 stays.
    EXPECT_EQ(ShownIn(Last()), (Shown{"16", "8", "40", "60"}));
    // Opening the dialog already replaces the remembered 0 with 16.
    EXPECT_EQ(std::make_pair(memory.tipWidth, memory.tipHeight), std::make_pair(16, 8));
}

// Each module keeps its own memory; the dialog keeps nothing of its own.
TEST_P(TipDialogMemoryTest, ModulesDoNotShareTheirMemory)
{
    const Kind& kind = GetParam();
    TipDialogMemory mine;
    TipMatrixModelData first = kFresh;
    // Changes made through one memory must not show up in a dialog run with another.
    ASSERT_TRUE(Run(kind, mine, first, ql::Extent{640, 480}, {Type(Role::TipWidth, "32"), Tick(false)}));

    TipDialogMemory other;
    TipMatrixModelData second = kFresh;
    EXPECT_TRUE(Run(kind, other, second, ql::Extent{640, 480}));
    // The second memory opens as a first run: 16 x 16 tips over 640 x 480, ticked.
    EXPECT_EQ(FieldsOf(second), (Fields{40, 30, 16, 16}));
    EXPECT_TRUE(other.fixedSize);
}

TEST_P(TipDialogMemoryTest, NoPropertyRunsNoDialog)
{
    TipDialogMemory memory = Remembered(32, 8);
    const ql::LayerInfo info{"", {640, 480}};
    // With no property to fill, the query returns false without showing any dialog.
    EXPECT_FALSE(tip::QueryTipProperty(GetParam().kind, memory, nullptr, &info));
    EXPECT_TRUE(service.Records().empty());
    // Memory is untouched, including its grid fields, which stay at their defaults.
    EXPECT_EQ(std::make_pair(memory.tipWidth, memory.tipHeight), std::make_pair(32, 8));
    EXPECT_EQ(memory.columns, 0);
}

std::string KindName(const testing::TestParamInfo<Kind>& info)
{
    return info.param.name;
}

// Each memory test runs once for each kind.
INSTANTIATE_TEST_SUITE_P(Kinds, TipDialogMemoryTest, testing::Values(kPalette, kCanvas), KindName);

// ---- Templates --------------------------------------------------------------

class TipDialogTemplate : public testing::TestWithParam<Kind> {
protected:
    platform::DialogTemplate Template() const
    {
        // Each kind has its own template, chosen by the kind's enum value.
        return GetParam().kind == TipLayerKind::Palette ? tip::TipPalettePropertyDialog()
                                                        : tip::TipCanvasPropertyDialog();
    }
};

TEST_P(TipDialogTemplate, HasTheKindsControls)
{
    const Kind& kind = GetParam();
    const platform::DialogTemplate dialog = Template();
    EXPECT_EQ(dialog.caption, Text(kind.captionHex));

    const struct {
        int id;
        ControlType type;
        int buddy;
        std::string text;
    } expected[] = {
        {kTipWidth, ControlType::Edit, 0, ""},
        {kTipHeight, ControlType::Edit, 0, ""},
        {kColumns, ControlType::Edit, 0, ""},
        {kRows, ControlType::Edit, 0, ""},
        {kind.tipWidthSpin, ControlType::UpDown, kTipWidth, ""},
        {kind.tipHeightSpin, ControlType::UpDown, kTipHeight, ""},
        {kind.columnsSpin, ControlType::UpDown, kColumns, ""},
        {kind.rowsSpin, ControlType::UpDown, kRows, ""},
        {kind.fixedSize, ControlType::CheckBox, 0, Text(kind.fixedSizeHex)},
        {platform::kIdOk, ControlType::DefaultPushButton, 0, "OK"},
        {platform::kIdCancel, ControlType::PushButton, 0, Text("B7 AC DD BE D9")},
    };
    // Static controls share one identifier and are left out; the remaining count must equal the
    // expected list, so no addressed control is extra.
    std::size_t addressed = 0;
    for (const auto& control : dialog.controls)
        addressed += control.id != platform::kIdStatic ? 1 : 0;
    EXPECT_EQ(addressed, std::size(expected));
    for (const auto& want : expected) {
        // Looks up each expected identifier; a missing one stops this kind's check.
        const auto found = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                        [&](const platform::DialogControl& control) { return control.id == want.id; });
        ASSERT_NE(found, dialog.controls.end()) << want.id;
        EXPECT_EQ(found->type, want.type) << want.id;
        EXPECT_EQ(found->buddy, want.buddy) << want.id;
        EXPECT_EQ(found->text, want.text) << want.id;
        if (want.type == ControlType::Edit) {
            // Each of the four edits must carry the number style.
            EXPECT_NE(found->style & platform::kStyleNumber, 0u) << want.id;
        }
    }

    // Multisets, so a duplicated group or label text counts twice and fails the comparison.
    std::multiset<std::string> groups;
    std::multiset<std::string> labels;
    for (const auto& control : dialog.controls) {
        if (control.type == ControlType::GroupBox)
            groups.insert(control.text);
        if (control.type == ControlType::Label)
            labels.insert(control.text);
        // Every control lies within the dialog.
        EXPECT_GE(control.box.x, 0) << control.text;
        EXPECT_GE(control.box.y, 0) << control.text;
        // Right and bottom edges may reach the dialog's width and height but not pass them.
        EXPECT_LE(control.box.x + control.box.width, dialog.box.width) << control.text;
        EXPECT_LE(control.box.y + control.box.height, dialog.box.height) << control.text;
    }
    // "チップの大きさ", "バッファの大きさ"; "幅", "高さ", "横", "縦".
    EXPECT_EQ(groups, (std::multiset<std::string>{Text("83 60 83 62 83 76 82 CC 91 E5 82 AB 82 B3"),
                                                  Text("83 6F 83 62 83 74 83 40 82 CC 91 E5 82 AB 82 B3")}));
    // Exactly four labels are expected, with these bytes.
    EXPECT_EQ(labels, (std::multiset<std::string>{Text("95 9D"), Text("8D 82 82 B3"), Text("89 A1"),
                                                  Text("8F 63")}));
}

// Each template test runs once for each kind.
INSTANTIATE_TEST_SUITE_P(Kinds, TipDialogTemplate, testing::Values(kPalette, kCanvas), KindName);

}  // namespace
