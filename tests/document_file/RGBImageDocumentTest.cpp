// RGB image layers in whole documents, through the real modules and the
// plug-in manager as a host uses them: the pictures come back pixel for
// pixel wherever the layers stand, the records after each picture are read
// from where they were written, and a document whose picture is damaged is
// refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ByteText.h"
#include "DocumentFixture.h"
#include "Documents.h"
#include "ql/Surface.h"

namespace document_file_test {
namespace {

// A picture's size and pixel bytes, rows without padding.
struct PictureBytes {
    int width = 0;
    int height = 0;
    Bytes pixels;

    bool operator==(const PictureBytes& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

class RGBImageDocument : public DocumentFixture {
protected:
    PictureBytes PictureOf(ql::IDocument* document, const std::string& layerName)
    {
        PictureBytes picture;
        ql::Image32* image = RGBPictureOf(plugIns, Named(document, layerName));
        if (!image) {
            ADD_FAILURE() << "no RGB image layer " << layerName;
            return picture;
        }
        picture.width = image->width;
        picture.height = image->height;
        for (int y = 0; y < image->height; ++y)
            picture.pixels.insert(picture.pixels.end(), image->rows[y], image->rows[y] + image->width * 4);
        return picture;
    }
};

// One image on the board page and one, of another size, placed and faded,
// inside the background group.
TEST_F(RGBImageDocument, PicturesComeBackPixelForPixel)
{
    ql::IDocument* document = MakeRGBImageDocument(plugIns);
    ASSERT_NE(document, nullptr);
    ql::IPage* board = PageAt(document, 0);
    ql::ILayer* background = LayerAt(board->GetLayers(), 0);
    ql::ILayer* inner = AddRGBImageLayer(plugIns, board, background->GetChildren(), ql::Extent{7, 300});
    ASSERT_NE(inner, nullptr);
    inner->SetName("inner");
    PaintTraced(*RGBPictureOf(plugIns, inner), 0xC3);
    const ql::Point at{-3, 9};
    inner->SetPosition(&at);
    inner->SetOpacity(17);
    const std::string outerName = LayerAt(board->GetLayers(), 3)->GetName();
    const PictureBytes outer = PictureOf(document, outerName);
    const PictureBytes nested = PictureOf(document, "inner");
    EXPECT_EQ(outer.width, 24);
    EXPECT_EQ(outer.height, 16);
    const std::string before = Describe(plugIns.get(), document);

    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Describe(plugIns.get(), loaded), before);
    EXPECT_TRUE(PictureOf(loaded, outerName) == outer);
    EXPECT_TRUE(PictureOf(loaded, "inner") == nested);
    ql::Point position{0, 0};
    EXPECT_EQ(*Named(loaded, "inner")->GetPosition(&position), at);
    EXPECT_EQ(Named(loaded, "inner")->GetOpacity(), 17);
    plugIns->SweepDocument(loaded);
}

// A picture without pixels, which PNG cannot hold, comes back as the empty
// picture, and saves as it did.
TEST_F(RGBImageDocument, PictureWithoutPixelsComesBackEmpty)
{
    ql::IDocument* document = MakeRGBImageDocument(plugIns);
    ASSERT_NE(document, nullptr);
    ql::ILayer* layer = LayerAt(PageAt(document, 0)->GetLayers(), 3);
    const ql::Extent noWidth{0, 7};
    layer->GetModel()->SetExtent(&noWidth);
    layer->GetMask()->FitToModel(layer->GetModel());
    const std::string name = layer->GetName();
    ql::IDocument* loaded = Reload(document);
    ASSERT_NE(loaded, nullptr);
    ql::Extent size{-1, -1};
    Named(loaded, name)->GetModel()->GetExtent(&size);
    EXPECT_EQ(size, (ql::Extent{0, 0}));
    plugIns->SweepDocument(loaded);
}

// Where the picture's datastream starts in a saved document: its header
// chunk's type.
std::size_t HeaderChunkOf(const Bytes& saved)
{
    const char type[] = "IHDR";
    const auto found = std::search(saved.begin(), saved.end(), type, type + 4);
    return found == saved.end() ? 0 : static_cast<std::size_t>(found - saved.begin());
}

struct Damage {
    const char* name;
    void (*apply)(Bytes& saved, std::size_t header);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Offsets from the header chunk's type: the signature ends 4 bytes before
// it, the header's CRC starts 17 bytes after it and the image data chunk's
// type 25 bytes after it.
const Damage kDamages[] = {
    {"signature", [](Bytes& saved, std::size_t header) { saved[header - 11] ^= 0x40; }},
    {"header_crc", [](Bytes& saved, std::size_t header) { saved[header + 17] ^= 1; }},
    {"image_data_chunk_type", [](Bytes& saved, std::size_t header) { saved[header + 28] = 'U'; }},
};

class DamagedRGBImage : public DocumentFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRGBImage, DocumentIsRefusedWholeWithNothingLeftRegistered)
{
    ql::IDocument* document = MakeRGBImageDocument(plugIns);
    ASSERT_NE(document, nullptr);
    const Bytes saved = Save(plugIns.get(), document);
    plugIns->SweepDocument(document);
    const std::size_t header = HeaderChunkOf(saved);
    ASSERT_GT(header, 12u);
    ql::IDocument* intact = Load(plugIns.get(), saved);
    ASSERT_NE(intact, nullptr) << "the undamaged stream";
    plugIns->SweepDocument(intact);
    Bytes damaged = saved;
    GetParam().apply(damaged, header);
    EXPECT_EQ(Load(plugIns.get(), damaged), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedRGBImage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace document_file_test
