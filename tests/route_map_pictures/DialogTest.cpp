/*
 * Tests route_map::ChoosePicture against a headless dialog service: which choices load, what the
 * preview shows, which filters are offered, and when reader plug-ins are found and unloaded.
 * WatchingService wraps the headless service's RunOpenFile. It records the request and the preview
 * button's pixels, then lets the queued script drive the dialog. Each test queues its script
 * before calling ChoosePicture and compares the picture with the sentinel it was filled with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PictureDialog.h"
#include "PictureFileDialog.h"
#include "PictureTestSupport.h"
#include "platform/Dialog.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace pictures_test;
using platform::DialogAction;
using Filters = std::vector<std::pair<std::string, std::string>>;

// The expected filter descriptions, held as hex and turned into text with Text.
constexpr const char* kBitmapsHex = "57696e646f7773837283628367837d83628376282a2e626d7029";
constexpr const char* kAllFilesHex = "82b782d782c482cc837483408343838b282a2e2a29";
constexpr const char* kPngHex = "504e4789e6919c282a2e706e6729";

std::vector<std::string> MappedBelow(const fs::path& directory)
{
    // /proc/self/maps lists this process's memory mappings one per line. A line naming a path
    // under the directory means a file there is mapped; the match is a plain substring search.
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> mapped;
    for (std::string line; std::getline(maps, line);) {
        if (line.find(directory.string()) != std::string::npos)
            mapped.push_back(line);
    }
    return mapped;
}

// The headless service, noting what the picture file dialog asked for and
// how its preview looked when the user was done.
class WatchingService final : public platform::HeadlessDialogService {
public:
    explicit WatchingService(fs::path watched = {}) : watched(std::move(watched)) {}

    std::optional<std::string> RunOpenFile(const platform::OpenFileRequest& request) override
    {
        title = request.title;
        defaultExtension = request.defaultExtension;
        filters.clear();
        for (const auto& filter : request.filters)
            filters.emplace_back(filter.description, filter.pattern);
        // Checked before the script runs, while the dialog is open. An empty watched path skips
        // the check.
        mappedWhileOpen = !watched.empty() && !MappedBelow(watched).empty();
        std::optional<std::string> chosen = HeadlessDialogService::RunOpenFile(request);
        // The button is read after the base service has run the script, so it shows the preview as
        // it stood when the user finished.
        if (const auto* preview = dynamic_cast<const route_map::PicturePreview*>(request.preview)) {
            buttonWidth = preview->Button().width;
            buttonHeight = preview->Button().height;
            button = Pixels(preview->Button());
        }
        return chosen;
    }

    const platform::DialogRecord* Preview() const
    {
        // The first panel record kept is taken as the preview; the result is null when no panel
        // was made.
        for (const auto& record : Records()) {
            if (record.kind == platform::DialogKind::Panel)
                return &record;
        }
        return nullptr;
    }

    fs::path watched;
    std::string title;
    std::string defaultExtension;
    Filters filters;
    bool mappedWhileOpen = false;
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
    std::vector<Pixel> button;
};

std::string PreviewText(const WatchingService& service, int control)
{
    const platform::DialogRecord* preview = service.Preview();
    const platform::ControlState* text = preview ? preview->Control(control) : nullptr;
    // "(no preview)" covers both a missing panel and a missing control, and differs from every
    // expected text, including "-".
    return text ? text->text : "(no preview)";
}

struct Choice {
    const char* name;
    std::vector<std::string> script;  // "file=NAME" below the scratch directory, "ok", "cancel"
    bool loaded;
    // "-" where no picture was ever previewed. Where one was, the texts give its sides even if the
    // user then cancelled.
    const char* width;
    const char* height;
};

const Choice kChoices[] = {
    {"bitmap_chosen", {"file=small.bmp", "ok"}, true, "3", "2"},
    {"chosen_without_extension", {"file=small", "ok"}, true, "3", "2"},
    {"chosen_and_confirmed_by_the_service", {"file=small.bmp"}, true, "3", "2"},
    {"cancelled_after_a_preview", {"file=small.bmp", "cancel"}, false, "3", "2"},
    {"nothing_chosen", {}, false, "-", "-"},
    {"file_that_does_not_load", {"file=cut.bmp", "ok"}, false, "-", "-"},
    {"missing_file", {"file=missing.bmp", "ok"}, false, "-", "-"},
    {"path_longer_than_the_name_buffer", {"file=" + std::string(240, 'd') + "/small.bmp", "ok"}, false, "-", "-"},
};

class PictureDialogTest : public testing::TestWithParam<Choice> {};

TEST_P(PictureDialogTest, LoadsOnlyAChosenFileThatLoadsAndPreviewsItsSize)
{
    test_support::ScratchDirectory directory("dialog");
    directory.Write("small.bmp", SmallBitmapFile());
    // The same picture under a 240-character directory, so the long-path case fails for its path
    // and not for its content.
    directory.Write(std::string(240, 'd') + "/small.bmp", SmallBitmapFile());
    std::string cut = SmallBitmapFile();
    cut.pop_back();
    directory.Write("cut.bmp", cut);

    platform::DialogScript script;
    for (const auto& action : GetParam().script) {
        // A "file=" entry chooses that name under the scratch directory. Any other entry presses
        // OK if it is "ok" and Cancel otherwise.
        if (action.rfind("file=", 0) == 0)
            script.push_back(DialogAction::ChooseFile((directory.Path() / action.substr(5)).string()));
        else
            script.push_back(DialogAction::Press(action == "ok" ? platform::kIdOk : platform::kIdCancel));
    }
    WatchingService service;
    service.QueueScript(script);
    ql::TImage32Buffer picture;
    FillWithSentinel(picture);

    EXPECT_EQ(route_map::ChoosePicture(directory.Path().string(), &service, picture), GetParam().loaded);
    EXPECT_EQ(Pixels(*picture.Get()), GetParam().loaded ? SmallBitmapPixels() : SentinelPixels());
    EXPECT_EQ(PreviewText(service, route_map::kPreviewWidthText), GetParam().width);
    EXPECT_EQ(PreviewText(service, route_map::kPreviewHeightText), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Choices, PictureDialogTest, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<Choice>& info) { return info.param.name; });

TEST(PictureDialog, OffersBitmapsEachPluginsTypesAndAllFilesWithBmpAsTheDefaultExtension)
{
    WatchingService service;
    service.QueueScript({DialogAction::Press(platform::kIdCancel)});
    ql::TImage32Buffer picture;
    EXPECT_FALSE(route_map::ChoosePicture(PLUGIN_DIR, &service, picture));
    // With PLUGIN_DIR the bitmaps filter comes first, then the PNG plug-in's, then all files.
    EXPECT_EQ(service.filters,
              (Filters{{Text(kBitmapsHex), "*.bmp"}, {Text(kPngHex), "*.png"}, {Text(kAllFilesHex), "*.*"}}));
    EXPECT_EQ(service.defaultExtension, "bmp");
    EXPECT_EQ(service.title, "") << "the standard dialog's own title";
}

TEST(PictureDialog, ThePreviewButtonShowsTheChosenPictureScaledInsideItsFrame)
{
    test_support::ScratchDirectory directory("dialog");
    const std::string path = directory.Write("small.bmp", SmallBitmapFile()).string();
    WatchingService service;
    service.QueueScript({DialogAction::ChooseFile(path), DialogAction::Press(platform::kIdOk)});
    ql::TImage32Buffer picture;
    ASSERT_TRUE(route_map::ChoosePicture(directory.Path().string(), &service, picture));

    // 75 x 85 dialog units; the 3 x 2 picture at factor 4 from (50, 59) to (62, 67).
    ASSERT_EQ(service.buttonWidth, 112);
    ASSERT_EQ(service.buttonHeight, 127);
    const auto at = [&](int32_t x, int32_t y) { return service.button[static_cast<std::size_t>(y * 112 + x)]; };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(111, 126), 0xFF000000u);
    EXPECT_EQ(at(5, 5), 0xFFF0F0F0u);
    EXPECT_EQ(at(50, 59), 0xFFFF0000u) << "top-left pixel";
    EXPECT_EQ(at(61, 59), 0xFF0000FFu) << "top-right pixel";
    // (54, 66) falls in source column (54 - 50) / 4 = 1 and row (66 - 59) / 4 = 1, the middle of
    // the bottom row.
    EXPECT_EQ(at(54, 66), 0xFFFFFFFFu) << "bottom-middle pixel";
    EXPECT_EQ(at(49, 59), 0xFFF0F0F0u);
    EXPECT_EQ(at(62, 67), 0xFFF0F0F0u);
}

TEST(PictureDialog, APngIsChosenThroughThePluginBesideTheModule)
{
    test_support::ScratchDirectory directory("dialog");
    const fs::path tiles = directory.Copy(TILES_PNG, "tiles.png");
    WatchingService service;
    service.QueueScript({DialogAction::ChooseFile(tiles.string()), DialogAction::Press(platform::kIdOk)});
    ql::TImage32Buffer picture;
    ASSERT_TRUE(route_map::ChoosePicture(PLUGIN_DIR, &service, picture));
    EXPECT_GT(picture.Get()->width, 0);
    // No fixed size is assumed; the texts must match whatever sides the plug-in decoded.
    EXPECT_EQ(PreviewText(service, route_map::kPreviewWidthText), std::to_string(picture.Get()->width));
    EXPECT_EQ(PreviewText(service, route_map::kPreviewHeightText), std::to_string(picture.Get()->height));
}

TEST(PictureDialog, PluginsAreLoadedWhileTheDialogIsOpenAndFoundAnewEachTime)
{
    test_support::ScratchDirectory directory("dialog");
    WatchingService service(directory.Path());
    ql::TImage32Buffer picture;
    service.QueueScript({DialogAction::Press(platform::kIdCancel)});
    route_map::ChoosePicture(directory.Path().string(), &service, picture);
    // The empty scratch directory offers only bitmaps and all files.
    EXPECT_EQ(service.filters.size(), 2u) << "no plug-in yet";

    // Placed in a readers subdirectory, which the next call is expected to find.
    directory.Copy(fs::path(PLUGIN_DIR) / "PngPicture.spi", "readers/PngPicture.spi");
    service.QueueScript({DialogAction::Press(platform::kIdCancel)});
    route_map::ChoosePicture(directory.Path().string(), &service, picture);
    EXPECT_EQ(service.filters.size(), 3u) << "the plug-in added since";
    // The plug-in was mapped while RunOpenFile ran, and nothing below the directory stays mapped
    // after ChoosePicture returns.
    EXPECT_TRUE(service.mappedWhileOpen);
    EXPECT_EQ(MappedBelow(directory.Path()), std::vector<std::string>{}) << "unloaded when the dialog closed";
}

TEST(PictureDialog, WithoutAnOwnerRunsThroughTheDefaultService)
{
    test_support::ScratchDirectory directory("dialog");
    const std::string path = directory.Write("small.bmp", SmallBitmapFile()).string();
    platform::HeadlessDialogService& service = platform::DefaultDialogService();
    // The default service is shared, so its records are cleared before and after the test.
    service.ClearRecords();
    service.QueueScript({DialogAction::ChooseFile(path), DialogAction::Press(platform::kIdOk)});
    ql::TImage32Buffer picture;
    EXPECT_TRUE(route_map::ChoosePicture(directory.Path().string(), nullptr, picture));
    EXPECT_EQ(Pixels(*picture.Get()), SmallBitmapPixels());
    service.ClearRecords();
}

}  // namespace
