// The RGB image layer kind: its manager's answers, as compiled here and as
// the built module gives them through the plug-in manager.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PixelBuffer.h"
#include "RGBImageLayerManager.h"
#include "platform/Bitmap.h"
#include "qlpim/PlugIns.h"
#include "support/ByteStream.h"

namespace rgb_image_test {
namespace {

using rgb_image::RGBImageLayerManager;

// "RGBイメージ"
const char kDisplayName[] = "52 47 42 83 43 83 81 81 5B 83 57";

// The raw bytes up to the terminator, so the display name can be compared as hex without depending
// on the source encoding.
test_support::Bytes BytesOf(const char* text) { return test_support::Bytes(text, text + std::strlen(text)); }

// What every RGB image layer manager answers, whichever copy of it is asked.
void ExpectKindValues(ql::ILayerManager& kind)
{
    // These checks run against both the compiled-in manager and the one loaded from the built
    // module, so both must give the same answers.
    EXPECT_STREQ(kind.GetProductClassName(), "RGBImageLayer");
    EXPECT_STREQ(kind.GetLayerClassName(), "RGBImageLayer");
    EXPECT_EQ(test_support::HexText(BytesOf(kind.GetDisplayName())), kDisplayName);
    EXPECT_EQ(kind.GetVersion(), 16);
    EXPECT_STREQ(kind.GetDefaultToolClassName(), "MatrixSelectBoxFill");
    // The rectangle starts non-zero, so that GetPanelRect writing zeros can be seen.
    ql::Rect panel{1, 1, 1, 1};
    kind.GetPanelRect(&panel);
    EXPECT_EQ(panel, (ql::Rect{0, 0, 0, 0}));
    ql::Owned<ql::ILayer> layer(kind.CreateLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->FollowsPageSize());
    EXPECT_FALSE(layer->HasChildren());
    EXPECT_TRUE(kind.IsEditable(layer.get()));
    EXPECT_FALSE(kind.HostQuery2(layer.get()));
    EXPECT_FALSE(kind.HostQuery3(layer.get()));
    ql::Owned<ql::IView> view(kind.CreateView());
    ql::Owned<ql::IMask> mask(kind.CreateMask());
    ql::LayerInfo info{};
    // Both queries are expected to return true when passed a null second argument.
    EXPECT_TRUE(kind.QueryViewProperty(view.get(), nullptr, &info));
    EXPECT_TRUE(kind.QueryMaskProperty(mask.get(), nullptr, &info));
}

// Only here are the concrete classes in reach, so dynamic_cast can check what each factory makes.
TEST(RGBImageLayerManager, AnswersWithTheKindsValues)
{
    RGBImageLayerManager kind;
    ExpectKindValues(kind);
    ql::Owned<ql::IModel> model(kind.CreateModel());
    EXPECT_NE(dynamic_cast<rgb_image::RGBImageModel*>(model.get()), nullptr);
    ql::Owned<ql::IView> view(kind.CreateView());
    EXPECT_NE(dynamic_cast<rgb_image::RGBImageView*>(view.get()), nullptr);
    ql::Owned<ql::IMask> mask(kind.CreateMask());
    EXPECT_NE(dynamic_cast<matrix::MatrixMask*>(mask.get()), nullptr);
    ql::Owned<ql::ILayer> layer(kind.CreateLayer());
    ql::Owned<ql::ILayer> another(layer->NewInstance());
    EXPECT_NE(dynamic_cast<rgb_image::RGBImageLayer*>(another.get()), nullptr);
}

// The module's own parts, reached through the shared interfaces only.
TEST(RGBImageLayerModule, MakesPartsThatWorkTogether)
{
    // PLUGIN_DIR comes from the build; the manager is found by product class name and used through
    // the shared interfaces only.
    qlpim::PlugIns plugIns(PLUGIN_DIR, nullptr);
    ql::ILayerManager* kind = plugIns->FindLayerManagerByProductClassName("RGBImageLayer");
    ASSERT_NE(kind, nullptr);
    ExpectKindValues(*kind);
    ql::Owned<ql::IModel> model(kind->CreateModel());
    ql::Owned<ql::IMask> mask(kind->CreateMask());
    ql::Owned<ql::IView> view(kind->CreateView());
    const ql::Extent size{3, 2};
    model->SetExtent(&size);
    mask->FitToModel(model.get());
    // The mask is fitted to the 3 x 2 model before SelectAll, and its bounds and the view's draw
    // extent must both follow the model's size.
    mask->SelectAll(model.get(), true);
    ql::Rect bounds{0, 0, 0, 0};
    EXPECT_TRUE(mask->GetSelectionBounds(&bounds));
    EXPECT_EQ(bounds, (ql::Rect{0, 0, 3, 2}));
    ql::Extent drawn{0, 0};
    view->GetDrawExtent(model.get(), &drawn);
    EXPECT_EQ(drawn, size);
}

// The icon is the module's bitmap resource 102: resources/QLRGBImageLayer's
// icon.bmp, its top-left colour transparent.
TEST(RGBImageLayerModule, DrawsItsIcon)
{
    // The expected icon is decoded from the file at RGB_IMAGE_ICON as 3 bytes per pixel, and the
    // first pixel of Row(0) is taken as its transparent colour.
    std::ifstream file(RGB_IMAGE_ICON, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    platform::Bitmap24 icon;
    ASSERT_TRUE(platform::DecodeBitmap(bytes.data(), bytes.size(), &icon));
    qlpim::PlugIns plugIns(PLUGIN_DIR, nullptr);
    ql::ILayerManager* kind = plugIns->FindLayerManagerByProductClassName("RGBImageLayer");
    ASSERT_NE(kind, nullptr);
    ql::TDrawSurfaceBuffer surface;
    ASSERT_TRUE(surface.Allocate(icon.width, icon.height));
    // Each byte of the surface is set to 0x11, so a pixel that DrawIcon skipped keeps 0x11 in its
    // first byte.
    std::memset(surface.Get()->pixels, 0x11, static_cast<size_t>(surface.Get()->size));
    const ql::Rect destination{0, 0, icon.width, icon.height};
    kind->DrawIcon(nullptr, surface.Get(), &destination);
    const uint8_t* transparent = icon.Row(0);
    int drawn = 0;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t* expected = icon.Row(y) + 3 * x;
            const uint8_t* pixel = surface.Get()->rows[y] + 3 * x;
            // Pixels of the transparent colour must be left untouched; every other pixel must
            // match the bitmap's three bytes exactly.
            if (std::memcmp(expected, transparent, 3) == 0) {
                EXPECT_EQ(pixel[0], 0x11) << x << ", " << y;
            } else {
                EXPECT_EQ(std::memcmp(pixel, expected, 3), 0) << x << ", " << y;
                ++drawn;
            }
        }
    // More than 100 pixels must be drawn, so an icon that came out almost wholly transparent
    // cannot pass.
    EXPECT_GT(drawn, 100);
}

}  // namespace
}  // namespace rgb_image_test
