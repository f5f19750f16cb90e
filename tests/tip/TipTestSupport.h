#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MatrixAddress.h"
#include "PixelBuffer.h"
#include "TipMatrixModel.h"
#include "TipMatrixView.h"
#include "TipModels.h"
#include "qlpim/PlugInManager.h"
#include "support/ByteStream.h"
#include "support/StandardRecord.h"

// Pictures, surfaces, models and streams for the tip layers' tests. Pixels
// are named by letters, so that expected pictures can be written out as rows
// of text.
namespace tip_test {

using Rows = std::vector<std::string>;
using test_support::Bytes;
using test_support::Hex;
using test_support::HexText;
using test_support::LoadResult;

// ---- Colours by letter ----

using Bgr = std::array<uint8_t, 3>;
using Bgra = std::array<uint8_t, 4>;

// 'a' to 'z' and 'A' to 'Z' are opaque colours whose three channels all
// differ from letter to letter; '.' is the background of surfaces and images
// (transparent in images), '#' a colour that marks pixels set before a test.
inline Bgra ColourOf(char letter)
{
    if (letter == '.')
        return {0x05, 0x06, 0x07, 0x00};
    if (letter == '#')
        return {0xEE, 0xED, 0xEC, 0xFF};
    const int index = letter >= 'a' && letter <= 'z' ? letter - 'a' : letter - 'A' + 26;
    return {static_cast<uint8_t>(0x10 + index), static_cast<uint8_t>(0x50 + index),
            static_cast<uint8_t>(0x90 + index), 0xFF};
}

inline const std::string& Letters()
{
    static const std::string letters = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return letters;
}

// The letter of a 3-byte or 4-byte pixel, '?' for a colour no letter has.
inline char LetterOf(const uint8_t* pixel, bool withAlpha)
{
    for (char letter : Letters()) {
        const Bgra colour = ColourOf(letter);
        if (std::equal(colour.begin(), colour.begin() + (withAlpha ? 4 : 3), pixel))
            return letter;
    }
    return '?';
}

// The letter of a pixel within column x of a row of letters, for pictures
// laid out as text: row y, column x.
inline char At(const Rows& rows, int x, int y) { return rows.at(static_cast<size_t>(y)).at(static_cast<size_t>(x)); }

// The letters of every pixel of a picture (Width, Height, Pixel), row by row;
// 32-bit pictures compare their alpha too.
template <class Picture>
Rows LettersOf(Picture& picture, bool withAlpha)
{
    Rows rows;
    for (int y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.Width(); ++x)
            row += LetterOf(picture.Pixel(x, y), withAlpha);
        rows.push_back(row);
    }
    return rows;
}

// ---- Images (32-bit, as models render and import) ----

class Image {
public:
    Image(int width, int height, char fill = '.')
    {
        EXPECT_TRUE(buffer.Allocate(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, fill);
    }

    explicit Image(const Rows& rows) : Image(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()))
    {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                Set(x, y, At(rows, x, y));
    }

    ql::Image32* Get() { return buffer.Get(); }
    int Width() const { return buffer.Get()->width; }
    int Height() const { return buffer.Get()->height; }
    uint8_t* Pixel(int x, int y) { return buffer.Get()->rows[static_cast<size_t>(y)] + x * 4; }

    void Set(int x, int y, char letter)
    {
        const Bgra colour = ColourOf(letter);
        std::copy(colour.begin(), colour.end(), Pixel(x, y));
    }

    Rows Letters() { return LettersOf(*this, true); }

private:
    ql::TImage32Buffer buffer;
};

// An image made of tips of one letter each: tip (c, r) is tipWidth x
// tipHeight pixels of letter tips[r][c].
inline Rows TiledRows(const Rows& tips, int tipWidth, int tipHeight)
{
    Rows rows;
    for (const std::string& tipRow : tips)
        for (int y = 0; y < tipHeight; ++y) {
            std::string row;
            for (char letter : tipRow)
                row += std::string(static_cast<size_t>(tipWidth), letter);
            rows.push_back(row);
        }
    return rows;
}

// ---- Surfaces (24-bit, as views draw) ----

// A drawing surface inside a frame of margin pixels that belongs to nobody:
// a view that writes outside its surface changes the frame. Rows are as wide
// as the whole frame, as a surface that is part of a larger bitmap has them.
class Surface {
public:
    Surface(int width, int height, char fill = '.', int margin = 3)
        : margin(margin), outerWidth(width + 2 * margin), outerHeight(height + 2 * margin),
          bytes(static_cast<size_t>(outerWidth * outerHeight * 3), kFrameByte)
    {
        record.width = width;
        record.height = height;
        record.stride = outerWidth * 3;
        record.size = record.stride * height;
        for (int y = 0; y < height; ++y)
            record.rows.push_back(bytes.data() + ((y + margin) * outerWidth + margin) * 3);
        record.pixels = height > 0 ? record.rows[0] : bytes.data();
        Fill(fill);
    }

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    ql::DrawSurface* Get() { return &record; }
    int Width() const { return record.width; }
    int Height() const { return record.height; }
    uint8_t* Pixel(int x, int y) { return record.rows[static_cast<size_t>(y)] + x * 3; }
    Bgr PixelAt(int x, int y)
    {
        const uint8_t* pixel = Pixel(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    void Fill(char letter) { FillWith(Rgb(letter)); }
    void FillWith(const Bgr& colour)
    {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                std::copy(colour.begin(), colour.end(), Pixel(x, y));
    }

    Rows Letters() { return LettersOf(*this, false); }

    // The surface's pixels named by a legend of its own: every pixel whose
    // colour is in the legend gets its letter, any other '?'.
    Rows Classified(const std::vector<std::pair<char, Bgr>>& legend)
    {
        Rows rows;
        for (int y = 0; y < Height(); ++y) {
            std::string row;
            for (int x = 0; x < Width(); ++x) {
                char letter = '?';
                for (const auto& [name, colour] : legend)
                    if (PixelAt(x, y) == colour)
                        letter = name;
                row += letter;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Whether every byte of the frame around the surface is as it was made.
    bool FrameUntouched() const
    {
        for (int y = 0; y < outerHeight; ++y)
            for (int x = 0; x < outerWidth; ++x) {
                const bool inside =
                    x >= margin && y >= margin && x < margin + record.width && y < margin + record.height;
                if (inside)
                    continue;
                for (int i = 0; i < 3; ++i)
                    if (bytes[static_cast<size_t>((y * outerWidth + x) * 3 + i)] != kFrameByte)
                        return false;
            }
        return true;
    }

    static Bgr Rgb(char letter)
    {
        const Bgra colour = ColourOf(letter);
        return {colour[0], colour[1], colour[2]};
    }

private:
    static constexpr uint8_t kFrameByte = 0xA5;

    int margin;
    int outerWidth;
    int outerHeight;
    std::vector<uint8_t> bytes;
    ql::DrawSurface record;
};

// ---- Models ----

inline void Configure(tip::TipMatrixModel& model, int columns, int rows, int tipWidth, int tipHeight)
{
    tip::TipMatrixModelProperty property;
    property.data = tip::TipMatrixModelData{columns, rows, tipWidth, tipHeight};
    model.SetProperty(&property);
}

inline tip::TipMatrixModelData SettingsOf(tip::TipMatrixModel& model)
{
    tip::TipMatrixModelProperty property;
    property.data = tip::TipMatrixModelData{-1, -1, -1, -1};
    model.GetProperty(&property);
    return property.data;
}

// The settings as one vector, to compare and print in one go: columns,
// rows, tip width, tip height.
inline std::vector<int> Values(const tip::TipMatrixModelData& data)
{
    return {data.columns, data.rows, data.tipWidth, data.tipHeight};
}

inline std::vector<int> Values(const ql::Rect& area) { return {area.left, area.top, area.right, area.bottom}; }
inline std::vector<int> Values(const ql::Point& point) { return {point.x, point.y}; }
inline std::vector<int> Values(const ql::Extent& extent) { return {extent.width, extent.height}; }

// A palette of columns x rows tips cut from an image of letters.
inline void Import(tip::TipPaletteModel& palette, int columns, int rows, int tipWidth, int tipHeight,
                   const Rows& image)
{
    Configure(palette, columns, rows, tipWidth, tipHeight);
    Image picture(image);
    palette.ImportImage(picture.Get());
}

inline const tip::TipRecord& RecordAt(tip::TipMatrixModel& model, int column, int row)
{
    return model.GetMatrix()->At(column, row);
}

// A picture's pixels as rows of letters.
inline Rows LettersOf(const tip::TipPicture& picture)
{
    Rows rows;
    for (int y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.Width(); ++x)
            row += LetterOf(picture.Row(y) + x * 4, true);
        rows.push_back(row);
    }
    return rows;
}

inline Rows PictureLettersAt(tip::TipMatrixModel& model, int column, int row)
{
    const tip::TipRecord& record = RecordAt(model, column, row);
    if (record.kind != tip::kPictureTip || !record.picture) {
        ADD_FAILURE() << "(" << column << ", " << row << ") holds no picture";
        return {};
    }
    return LettersOf(*record.picture);
}

// A cell that owns a picture of letters, as a palette's GetCell gives it.
inline tip::TipMatrixCell PictureCell(const Rows& rows)
{
    tip::TipMatrixCell cell;
    cell.record.SetKind(tip::kPictureTip);
    EXPECT_TRUE(cell.record.picture->Resize(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size())));
    for (int y = 0; y < cell.record.picture->Height(); ++y)
        for (int x = 0; x < cell.record.picture->Width(); ++x) {
            const Bgra colour = ColourOf(At(rows, x, y));
            std::copy(colour.begin(), colour.end(), cell.record.picture->Row(y) + x * 4);
        }
    return cell;
}

inline tip::TipMatrixCell Reference(tip::TipMatrixModel* owner, uint32_t column, uint32_t row, bool mirror = false,
                                    bool flip = false, int rotation = 0)
{
    tip::TipMatrixCell cell;
    cell.record.SetKind(tip::kReferenceTip);
    cell.record.owner = owner;
    cell.record.column = column;
    cell.record.row = row;
    cell.record.mirror = mirror;
    cell.record.flip = flip;
    cell.record.rotation = static_cast<uint8_t>(rotation);
    return cell;
}

inline ql::Owned<ql::IAddress> AddressOf(tip::TipMatrixModel& model, int column, int row)
{
    ql::Owned<ql::IAddress> address(model.CreateAddress());
    dynamic_cast<matrix::IMatrixAddress&>(*address).SetLocation(ql::Point{column, row});
    return address;
}

// The cell at a position, through the model's own operations.
inline tip::TipMatrixCell CellAt(tip::TipMatrixModel& model, int column, int row)
{
    ql::Owned<ql::ICell> cell(model.CreateCell());
    model.GetCell(AddressOf(model, column, row).get(), cell.get());
    return dynamic_cast<tip::TipMatrixCell&>(*cell);
}

inline void Store(tip::TipMatrixModel& model, int column, int row, tip::TipMatrixCell& cell, int coverage = 255,
                  int opacity = 255)
{
    model.SetCell(AddressOf(model, column, row).get(), &cell, coverage, opacity);
}

// ---- Drawing ----

// The destination a host gives for a whole layer drawn at scale 1 from
// (left, top): the layer's size made one pixel larger by AdjustDrawRect.
inline ql::Rect WholeLayerAt(tip::TipMatrixView& view, tip::TipMatrixModel& model, int left, int top)
{
    ql::Extent size{0, 0};
    view.GetDrawExtent(&model, &size);
    ql::Rect destination{left, top, left + size.width, top + size.height};
    view.AdjustDrawRect(&destination);
    return destination;
}

inline ql::Rect WholeLayer(tip::TipMatrixModel& model)
{
    ql::Extent size{0, 0};
    model.GetExtent(&size);
    return ql::Rect{0, 0, size.width, size.height};
}

// Draws a whole model at scale 1 from (left, top).
inline void DrawWhole(ql::DrawSurface* surface, tip::TipMatrixModel& model, int left = 0, int top = 0,
                      int opacity = 255)
{
    tip::TipMatrixView view;
    const ql::Rect destination = WholeLayerAt(view, model, left, top);
    const ql::Rect source = WholeLayer(model);
    view.Draw(surface, &destination, &model, &source, opacity);
}

// ---- Streams ----

// What a document's object table holds for a test: a stand-in for the
// document at position 0, then the given objects at 1, 2, ... A null
// reference is written as 0 and read back as the stand-in, as in a document.
class ObjectTable {
public:
    ObjectTable(std::initializer_list<ql::IObject*> objects)
    {
        list.Add(&document);
        for (ql::IObject* object : objects)
            list.Add(object);
    }
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    ql::IList* Get() { return &list; }
    ql::IObject* Document() { return &document; }

private:
    ql::TPair document;
    ql::TList list;
};

// A model's record as the standard writer of the manager library stores it,
// and read back through its standard reader, with the table's objects.
inline Bytes Save(ql::IModel& model, ObjectTable& table) { return test_support::SaveRecord(model, table.Get()); }
inline LoadResult Load(ql::IModel& model, const Bytes& bytes, ObjectTable& table)
{
    return test_support::LoadRecord(model, bytes, table.Get());
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace tip_test
