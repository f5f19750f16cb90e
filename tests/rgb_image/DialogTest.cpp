// The RGB image's size dialog, run through a headless dialog service given
// to the module as its window, as a user would answer it.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "ImageSizeDialog.h"
#include "RGBImageDialog.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "support/ByteStream.h"

namespace rgb_image_test {
namespace {

using platform::DialogAction;

// One row of the size table: the size the record brings in, the scripted user actions, the size
// the edit boxes should show when nothing is typed, the expected return of QueryImageSize and the
// size left in the record afterwards.
struct SizeCase {
    const char* name;
    ql::Extent given;
    platform::DialogScript answer;
    ql::Extent shown;
    bool confirmed;
    ql::Extent result;
};

// Google Test finds this overload by argument-dependent lookup, so failure messages print only the
// case name instead of a byte dump of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class SizeDialog : public ::testing::TestWithParam<SizeCase> {
protected:
    // The fixture's service is installed as the module window before each case and removed after
    // it, so QueryImageSize always talks to a live service and no later test is left with a
    // pointer to a destroyed one.
    void SetUp() override { platform::SetModuleWindow(&service); }
    void TearDown() override { platform::SetModuleWindow(nullptr); }

    // Google Test builds a new fixture for each case, so Records() holds only the dialogs of the
    // current case.
    platform::HeadlessDialogService service;
};

// What the dialog showed, whether it was confirmed and the size it handed
// back; the name in the record is neither shown nor changed.
TEST_P(SizeDialog, ShowsAndHandsBackTheSize)
{
    const SizeCase& c = GetParam();
    // The script is queued before the query so that the service can play it when the dialog opens;
    // the empty-script cases still expect confirmation, so the service itself closes a dialog
    // whose script has run out.
    service.QueueScript(c.answer);
    ql::LayerInfo info{};
    // The name is written with a bounded copy and checked after the dialog, to prove that the
    // query changes only the size.
    std::snprintf(info.name, sizeof info.name, "layer");
    info.size = c.given;
    EXPECT_EQ(rgb_image::QueryImageSize(&info), c.confirmed);
    // The record's size is checked even on cancel: in the cancelled case, 0 x 600 comes in, 256 x
    // 256 is shown, 32 is typed and cancelled, and 256 x 256 comes back.
    EXPECT_EQ(info.size, c.result);
    EXPECT_STREQ(info.name, "layer");
    // Exactly one dialog per query, so a refused value must not open a second one.
    ASSERT_EQ(service.Records().size(), 1u);
    const platform::DialogRecord& record = service.Records().back();
    const platform::ControlState* width = record.Control(pages::kWidthUpDown);
    const platform::ControlState* height = record.Control(pages::kHeightUpDown);
    ASSERT_NE(width, nullptr);
    ASSERT_NE(height, nullptr);
    // Both spin ranges are 1..4096 whatever the given size.
    EXPECT_EQ(width->lower, 1);
    EXPECT_EQ(width->upper, 4096);
    EXPECT_EQ(height->lower, 1);
    EXPECT_EQ(height->upper, 4096);
    // Once an action has typed into an edit, its text is no longer the initial value, so the shown
    // size is checked only when the script is empty, for example "256" in both edits for
    // no_width_offers_256.
    if (c.answer.empty()) {
        EXPECT_EQ(record.Control(pages::kWidthEdit)->text, std::to_string(c.shown.width));
        EXPECT_EQ(record.Control(pages::kHeightEdit)->text, std::to_string(c.shown.height));
    }
}

// Short helper so that the table rows read as typing into an edit identified by its control id.
DialogAction Type(int edit, const char* text) { return DialogAction::SetText(edit, text); }

// The last argument names each instance after its case name, so names must be unique and made of
// letters, digits and underscores; the huge_number_refused value needs more than 32 bits and still
// leaves the record at 800 x 600.
INSTANTIATE_TEST_SUITE_P(
    Answers, SizeDialog,
    ::testing::Values(
        SizeCase{"page_size_confirmed", {800, 600}, {}, {800, 600}, true, {800, 600}},
        SizeCase{"no_width_offers_256", {0, 600}, {}, {256, 256}, true, {256, 256}},
        SizeCase{"no_height_offers_256", {640, 0}, {}, {256, 256}, true, {256, 256}},
        SizeCase{"typed_size", {800, 600},
                 {Type(pages::kWidthEdit, "320"), Type(pages::kHeightEdit, "200"), DialogAction::Press(platform::kIdOk)},
                 {800, 600}, true, {320, 200}},
        SizeCase{"largest_side", {800, 600}, {Type(pages::kWidthEdit, "4096")}, {800, 600}, true, {4096, 600}},
        // Cancelling hands back the size shown.
        SizeCase{"cancelled", {0, 600}, {Type(pages::kWidthEdit, "32"), DialogAction::Press(platform::kIdCancel)},
                 {256, 256}, false, {256, 256}},
        // A side of 0, beyond 4096 or not a number is refused; the dialog
        // stays open and is then cancelled.
        SizeCase{"typed_zero_refused", {800, 600}, {Type(pages::kWidthEdit, "0")}, {800, 600}, false, {800, 600}},
        SizeCase{"typed_4097_refused", {800, 600}, {Type(pages::kHeightEdit, "4097")}, {800, 600}, false, {800, 600}},
        SizeCase{"empty_edit_refused", {800, 600}, {Type(pages::kHeightEdit, "")}, {800, 600}, false, {800, 600}},
        SizeCase{"huge_number_refused", {800, 600}, {Type(pages::kWidthEdit, "99999999999")}, {800, 600}, false,
                 {800, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

// The caption is compared as hex bytes, so the check does not depend on the source file's
// encoding, and the controls must match the page property dialog one to one and in order, so the
// shared pages:: control ids also address this dialog.
TEST(SizeDialogResource, HasTheModulesCaptionAndThePageDialogsLayout)
{
    const platform::DialogTemplate dialog = rgb_image::ImageSizeDialog();
    // "RGBイメージの設定"
    EXPECT_EQ(test_support::HexText(test_support::Bytes(dialog.caption.begin(), dialog.caption.end())),
              "52 47 42 83 43 83 81 81 5B 83 57 82 CC 90 DD 92 E8");
    // Only this dialog's controls are compared, never its caption.
    const platform::DialogTemplate page = pages::PagePropertyDialog("");
    ASSERT_EQ(dialog.controls.size(), page.controls.size());
    for (size_t i = 0; i < page.controls.size(); ++i) {
        EXPECT_EQ(dialog.controls[i].id, page.controls[i].id);
        EXPECT_EQ(dialog.controls[i].text, page.controls[i].text);
    }
}

// Outside the fixture the service is set and cleared by hand; every check here is non-fatal, so
// the clearing at the end always runs.
TEST(SizeDialogQuery, WithoutALayerRecordNothingRuns)
{
    platform::HeadlessDialogService service;
    platform::SetModuleWindow(&service);
    EXPECT_FALSE(rgb_image::QueryImageSize(nullptr));
    EXPECT_TRUE(service.Records().empty());
    platform::SetModuleWindow(nullptr);
}

}  // namespace
}  // namespace rgb_image_test
