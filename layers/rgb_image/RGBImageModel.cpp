/*
 * Keeps a picture buffer of 4 bytes a pixel, reached through its row table, plus three settings
 * kept beside it. Cell reads and writes go through PixelAt, which turns a matrix address into a
 * pixel pointer or null outside the picture. Only the picture is written; reading resets the
 * settings to their defaults. CompareRun lets selection test a whole row span against one colour.
 */
#include "RGBImageModel.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "MatrixAddress.h"
#include "RGBImagePng.h"

namespace rgb_image {

void RGBImageModel::Destroy() { delete this; }

bool RGBImageModel::IsSameKind(ql::IModel* other) { return dynamic_cast<RGBImageModel*>(other) != nullptr; }

ql::IModel* RGBImageModel::NewInstance() { return new (std::nothrow) RGBImageModel(); }

// A picture that memory cannot hold leaves this one empty, settings copied.
void RGBImageModel::CopyFrom(ql::IModel* source)
{
    auto* other = dynamic_cast<RGBImageModel*>(source);
    if (!other || other == this)
        return;
    setting1 = other->setting1;
    setting2 = other->setting2;
    colour = other->colour;
    const ql::Image32& picture = *other->image.Get();
    // ResizePicture keeps the buffer when the size already matches and leaves a 0 x 0 picture when
    // it cannot allocate; the size check below then skips the copy.
    ResizePicture(image, picture.width, picture.height);
    const ql::Image32& copy = *image.Get();
    if (copy.width == picture.width && copy.height == picture.height && picture.size > 0)
        std::memcpy(copy.pixels, picture.pixels, static_cast<size_t>(picture.size));
}

ql::IModelProperty* RGBImageModel::CreateProperty() { return new (std::nothrow) RGBImageModelProperty(); }

void RGBImageModel::GetProperty(ql::IModelProperty* property)
{
    if (auto* settings = dynamic_cast<RGBImageModelProperty*>(property))
        settings->data = RGBImageModelData{setting1, setting2, colour};
}

void RGBImageModel::SetProperty(ql::IModelProperty* property)
{
    if (auto* settings = dynamic_cast<RGBImageModelProperty*>(property)) {
        setting1 = settings->data.setting1;
        setting2 = settings->data.setting2;
        colour = settings->data.colour;
    }
}

bool RGBImageModel::Write(ql::IWriter* writer, int* version)
{
    *version = kRecordVersion;
    return WritePngRecord(writer, *image.Get());
}

bool RGBImageModel::Read(ql::IReader* reader, int)
{
    setting1 = kDefaultSetting1;
    setting2 = kDefaultSetting2;
    colour = kDefaultColour;
    if (ReadPngRecord(reader, image))
        return true;
    // A failed read leaves an empty 0 x 0 picture rather than a partly loaded one.
    image.Allocate(0, 0);
    return false;
}

ql::ICell* RGBImageModel::CreateCell() { return new (std::nothrow) RGBImageCell(); }

ql::IAddress* RGBImageModel::CreateAddress() { return new (std::nothrow) matrix::TMatrixAddress(); }

void RGBImageModel::GetCell(ql::IAddress* at, ql::ICell* out)
{
    auto* cell = dynamic_cast<RGBImageCell*>(out);
    uint8_t* pixel = PixelAt(at);
    // An address outside the picture or of another kind yields null, leaving out unchanged.
    if (cell && pixel)
        cell->value = LoadPixel(pixel);
}

void RGBImageModel::SetCell(ql::IAddress* at, ql::ICell* value, int weight, int weight2)
{
    auto* cell = dynamic_cast<RGBImageCell*>(value);
    uint8_t* pixel = PixelAt(at);
    // The stored pixel is the blend of old and new, weighted by the two weights held to 0..255,
    // not a plain overwrite.
    if (cell && pixel)
        StorePixel(pixel, CompositePixel(LoadPixel(pixel), cell->value, weight, weight2));
}

void RGBImageModel::GetExtent(ql::Extent* out) { *out = ql::Extent{image.Get()->width, image.Get()->height}; }

void RGBImageModel::SetExtent(const ql::Extent* size) { ResizePicture(image, size->width, size->height); }

// Rows and columns beyond the given picture's, or its row table, are left out.
void RGBImageModel::Render(ql::Image32* out)
{
    if (!out)
        return;
    const ql::Image32& picture = *image.Get();
    // Limiting rows by the row table too keeps a short table from being overrun: a 300 x 200
    // picture into a 256 x 256 target copies 200 rows of 256 pixels, 1024 bytes each.
    const int64_t rows = std::min<int64_t>({picture.height, out->height, static_cast<int64_t>(out->rows.size())});
    const int64_t columns = std::min(picture.width, out->width);
    if (columns <= 0)
        return;
    for (int64_t y = 0; y < rows; ++y)
        std::memcpy(out->rows[static_cast<size_t>(y)], picture.rows[static_cast<size_t>(y)],
                    static_cast<size_t>(columns) * 4);
}

void RGBImageModel::GetGridSize(ql::Point* out) { *out = ql::Point{image.Get()->width, image.Get()->height}; }

void RGBImageModel::SetGridSize(const ql::Point& size) { ResizePicture(image, size.x, size.y); }

ql::Image32* RGBImageModel::GetImage() { return image.Get(); }

bool RGBImageModel::CompareRun(ql::ICell* reference, int tolerance, int column, int row, int count, uint8_t* out)
{
    auto* cell = dynamic_cast<RGBImageCell*>(reference);
    if (!cell)
        return false;
    // The caller keeps the run inside the grid; the offset is computed in 64 bits so column * 4
    // cannot overflow int.
    MarkSimilarPixels(cell->value, tolerance, image.Get()->rows[static_cast<size_t>(row)] + int64_t{column} * 4,
                      count, out);
    return true;
}

uint8_t* RGBImageModel::PixelAt(ql::IAddress* at)
{
    auto* address = dynamic_cast<matrix::IMatrixAddress*>(at);
    if (!address)
        return nullptr;
    ql::Point where{0, 0};
    address->GetLocation(&where);
    const ql::Image32& picture = *image.Get();
    // Negative coordinates are refused as well, so the size_t cast below never sees one.
    if (where.x < 0 || where.y < 0 || where.x >= picture.width || where.y >= picture.height)
        return nullptr;
    return picture.rows[static_cast<size_t>(where.y)] + int64_t{where.x} * 4;
}

void RGBImageCell::Destroy() { delete this; }

ql::ICell* RGBImageCell::NewInstance() { return new (std::nothrow) RGBImageCell(); }

void RGBImageCell::CopyFrom(ql::ICell* other)
{
    if (auto* cell = dynamic_cast<RGBImageCell*>(other))
        value = cell->value;
}

int RGBImageCell::Compare(ql::ICell* other)
{
    auto* cell = dynamic_cast<RGBImageCell*>(other);
    // Selection takes a cell when the distance is below the tolerance, so INT_MAX never matches.
    return cell ? ColourDistance(value, cell->value) : INT_MAX;
}

}  // namespace rgb_image
