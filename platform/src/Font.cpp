#include "platform/Font.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/Text.h"

namespace platform {

namespace {

// Fontconfig keeps its configuration and its font caches in process-wide
// state once it is asked anything. They are released when this module is
// unloaded (or the program ends), so that no memory is left that only a
// module that is gone could reach. No font resolution is in progress then:
// fontconfig is used only inside Font::Open, and nothing else in the system
// uses it; another module's next Open simply starts fontconfig afresh.
struct FontconfigSession {
    bool used = false;
    ~FontconfigSession()
    {
        if (used)
            FcFini();
    }
};

FontconfigSession session;

// Windows faces that have a metric-compatible Japanese font on this platform.
// The Windows name is asked for first, so an installed face of that name
// still wins. The names are Shift-JIS, as callers pass them.
struct StandIn {
    const char* face;
    const char* family;
};

constexpr StandIn kStandIns[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},       {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"MS PMincho", "IPAPMincho"},
    {"ＭＳ 明朝", "IPAMincho"},       {"MS Mincho", "IPAMincho"},
};

// At most this many matching font files are tried before giving up.
constexpr size_t kMaxCandidates = 8;

struct FontFile {
    std::string path;
    int index;
};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

bool CoversJapanese(FcPattern* font)
{
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch)
        return false;
    return FcLangSetHasLang(languages, FcText("ja")) != FcLangDifferentLang;
}

// The installed font files that can stand for the face, best first: only
// scalable fonts that cover Japanese.
std::vector<FontFile> FindFontFiles(const std::string& faceName, int32_t height, int32_t weight)
{
    session.used = true;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern)
        return {};
    const std::string family = ShiftJisToUtf8(faceName);
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family.c_str()));
    for (const StandIn& standIn : kStandIns) {
        if (faceName == standIn.face)
            FcPatternAddString(pattern.get(), FC_FAMILY, FcText(standIn.family));
    }
    FcPatternAddString(pattern.get(), FC_LANG, FcText("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, height);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    std::vector<FontFile> files;
    if (!fonts)
        return files;
    for (int i = 0; i < fonts->nfont && files.size() < kMaxCandidates; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        if (!CoversJapanese(font) || FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        files.push_back({reinterpret_cast<const char*>(path), index});
    }
    return files;
}

// value * numerator / denominator, rounded; the denominator is positive.
int64_t ScaleRounded(int64_t value, int64_t numerator, int64_t denominator)
{
    return (value * numerator * 2 + denominator) / (2 * denominator);
}

// A face's cell in font units: the Windows ascent and descent of its OS/2
// table, or its horizontal header's when it has no usable one; the height a
// font is opened with is this cell's height.
struct Cell {
    int64_t ascent;
    int64_t descent;
};

Cell FaceCell(FT_Face face)
{
    Cell cell{face->ascender, -int64_t{face->descender}};
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        cell = {os2->usWinAscent, os2->usWinDescent};
    if (cell.ascent < 0 || cell.descent < 0 || cell.ascent + cell.descent <= 0)
        cell = {face->units_per_EM, 0};
    return cell;
}

// Rounds a 26.6 fixed-point position to whole pixels.
int64_t Pixels(int64_t position26_6) { return (position26_6 + 32) >> 6; }

bool GlyphPixelSet(const FT_Bitmap& bitmap, const unsigned char* row, unsigned column)
{
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        return (row[column >> 3] >> (7 - (column & 7))) & 1;
    case FT_PIXEL_MODE_GRAY:
        return row[column] >= 128;
    default:
        return false;
    }
}

}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face handle = nullptr;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face()
    {
        if (handle)
            FT_Done_Face(handle);
        if (library)
            FT_Done_FreeType(library);
    }

    // Loads the glyph of each character with plain (monochrome) hinting and
    // calls visit(slot, pen) with the pen position in 26.6 pixels; the total
    // advance, also in 26.6 pixels.
    template <class Visit>
    int64_t Walk(const std::u32string& characters, FT_Int32 flags, Visit visit) const
    {
        int64_t pen = 0;
        for (char32_t character : characters) {
            const FT_UInt glyph = FT_Get_Char_Index(handle, character);
            if (FT_Load_Glyph(handle, glyph, flags | FT_LOAD_TARGET_MONO) != 0)
                continue;
            visit(handle->glyph, pen);
            pen += std::max<FT_Pos>(handle->glyph->advance.x, 0);
        }
        return pen;
    }
};

Font::Font(std::unique_ptr<Face> face, int32_t ascent, int32_t descent)
    : face(std::move(face)), ascent(ascent), descent(descent)
{
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::string& faceName, int32_t height, int32_t weight)
{
    if (height < 1 || height > kMaxHeight || weight < 1 || weight > 1000)
        return nullptr;
    const std::vector<FontFile> files = FindFontFiles(faceName, height, weight);
    if (files.empty())
        return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        face->library = nullptr;
        return nullptr;
    }
    for (const FontFile& file : files) {
        if (face->handle) {
            FT_Done_Face(face->handle);
            face->handle = nullptr;
        }
        if (FT_New_Face(face->library, file.path.c_str(), file.index, &face->handle) != 0) {
            face->handle = nullptr;
            continue;
        }
        if (!FT_IS_SCALABLE(face->handle) || face->handle->units_per_EM == 0)
            continue;
        const Cell cell = FaceCell(face->handle);
        const int64_t cellUnits = cell.ascent + cell.descent;
        const int64_t em26_6 = std::max<int64_t>(ScaleRounded(height, 64 * face->handle->units_per_EM, cellUnits), 64);
        if (FT_Set_Char_Size(face->handle, 0, static_cast<FT_F26Dot6>(em26_6), 72, 72) != 0)
            continue;
        const int32_t ascent =
            static_cast<int32_t>(std::clamp<int64_t>(ScaleRounded(height, cell.ascent, cellUnits), 0, height));
        return std::unique_ptr<Font>(new Font(std::move(face), ascent, height - ascent));
    }
    return nullptr;
}

int32_t Font::MeasureText(const std::string& text) const
{
    const int64_t advance = face->Walk(ShiftJisToUtf32(text), FT_LOAD_DEFAULT, [](FT_GlyphSlot, int64_t) {});
    return static_cast<int32_t>(std::min<int64_t>(Pixels(advance), std::numeric_limits<int32_t>::max()));
}

void Font::DrawText(const std::string& text, int32_t x, int32_t y, const TextCanvas& canvas) const
{
    if (!canvas.pixels || canvas.width <= 0 || canvas.height <= 0 || canvas.stride < canvas.width)
        return;
    const int64_t baseline = int64_t{y} + ascent;
    face->Walk(ShiftJisToUtf32(text), FT_LOAD_RENDER, [&](FT_GlyphSlot slot, int64_t pen) {
        const FT_Bitmap& bitmap = slot->bitmap;
        if (!bitmap.buffer)
            return;
        const int64_t left = int64_t{x} + Pixels(pen) + slot->bitmap_left;
        const int64_t top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int64_t targetY = top + row;
            if (targetY < 0 || targetY >= canvas.height)
                continue;
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            uint8_t* target = canvas.pixels + targetY * canvas.stride;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int64_t targetX = left + column;
                if (targetX >= 0 && targetX < canvas.width && GlyphPixelSet(bitmap, source, column))
                    target[targetX] = 255;
            }
        }
    });
}

}  // namespace platform
