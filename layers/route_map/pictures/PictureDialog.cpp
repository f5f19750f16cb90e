#include "PictureDialog.h"

#include <cstring>
#include <exception>
#include <optional>

#include "PictureFileDialog.h"
#include "PictureLoader.h"
#include "platform/DirectoryWalk.h"

namespace route_map {

namespace {

// The largest preview factor: small pictures are not blown up further.
constexpr int64_t kMaxPreviewFactor = 4;

// Dialog units of the template's font, "ＭＳ Ｐゴシック" at 9 points on a
// 96 dpi screen, whose average character is 6 by 12 pixels: a horizontal
// unit is a quarter of its width, a vertical one an eighth of its height.
constexpr int32_t kBaseUnitWidth = 6;
constexpr int32_t kBaseUnitHeight = 12;

constexpr uint8_t kFace[4] = {0xF0, 0xF0, 0xF0, 0xFF};
constexpr uint8_t kFrame[4] = {0x00, 0x00, 0x00, 0xFF};

// The picture file dialog and the preview read paths into buffers of the
// path limit; a longer path is not chosen.
bool FitsNameBuffer(const std::string& path)
{
    return path.size() < platform::kPathLimit;
}

void SetPixel(ql::Image32& area, int32_t x, int32_t y, const uint8_t* colour)
{
    std::memcpy(area.rows[static_cast<std::size_t>(y)] + static_cast<std::size_t>(x) * 4, colour, 4);
}

void Fill(ql::Image32& area, const uint8_t* colour)
{
    for (int32_t y = 0; y < area.height; ++y) {
        for (int32_t x = 0; x < area.width; ++x)
            SetPixel(area, x, y, colour);
    }
}

// Nearest pixels, as a stretch without smoothing takes them.
void Stretch(const ql::Image32& picture, const ql::Rect& box, ql::Image32& area)
{
    const int64_t width = int64_t{box.right} - box.left;
    const int64_t height = int64_t{box.bottom} - box.top;
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* from = picture.rows[static_cast<std::size_t>(y * picture.height / height)];
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t* pixel = from + (x * picture.width / width) * 4;
            const uint8_t opaque[4] = {pixel[0], pixel[1], pixel[2], 0xFF};
            SetPixel(area, static_cast<int32_t>(box.left + x), static_cast<int32_t>(box.top + y), opaque);
        }
    }
}

void Frame(ql::Image32& area)
{
    for (int32_t x = 0; x < area.width; ++x) {
        SetPixel(area, x, 0, kFrame);
        SetPixel(area, x, area.height - 1, kFrame);
    }
    for (int32_t y = 0; y < area.height; ++y) {
        SetPixel(area, 0, y, kFrame);
        SetPixel(area, area.width - 1, y, kFrame);
    }
}

std::optional<std::string> RunPictureFileDialog(platform::DialogService& service, const PicturePlugins& plugins)
{
    PicturePreview preview(service, plugins);
    const platform::OpenFileRequest request{"", PictureFileFilters(plugins), "", "bmp", &preview};
    std::optional<std::string> chosen = service.RunOpenFile(request);
    if (chosen && !FitsNameBuffer(*chosen))
        return std::nullopt;
    return chosen;
}

}  // namespace

ql::Rect PreviewBox(int32_t areaWidth, int32_t areaHeight, int32_t pictureWidth, int32_t pictureHeight)
{
    // The factor as the fraction scale / unit, so that the sizes come out
    // exact; 64-bit products of 32-bit sides cannot overflow.
    int64_t scale = areaWidth;
    int64_t unit = pictureWidth;
    if (int64_t{areaHeight} * pictureWidth < int64_t{areaWidth} * pictureHeight) {
        scale = areaHeight;
        unit = pictureHeight;
    }
    if (scale >= kMaxPreviewFactor * unit) {
        scale = kMaxPreviewFactor;
        unit = 1;
    }
    const int32_t halfWidth = static_cast<int32_t>(scale * pictureWidth / (2 * unit));
    const int32_t halfHeight = static_cast<int32_t>(scale * pictureHeight / (2 * unit));
    const int32_t centreX = areaWidth / 2;
    const int32_t centreY = areaHeight / 2;
    return {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
}

void DrawPreview(const ql::Image32& picture, ql::Image32& area)
{
    if (area.width < 1 || area.height < 1)
        return;
    Fill(area, kFace);
    if (picture.width > 0 && picture.height > 0)
        Stretch(picture, PreviewBox(area.width, area.height, picture.width, picture.height), area);
    Frame(area);
}

PicturePreview::PicturePreview(platform::DialogService& service, const PicturePlugins& plugins)
    : service(service), plugins(plugins)
{
    const platform::DialogTemplate dialog = PictureFileDialog();
    for (const platform::DialogControl& control : dialog.controls) {
        if (control.id == kPreviewButton)
            button.Allocate(control.box.width * kBaseUnitWidth / 4, control.box.height * kBaseUnitHeight / 8);
    }
    panel = service.OpenPanel(dialog, *this);
}

PicturePreview::~PicturePreview()
{
    service.ClosePanel(panel);
}

void PicturePreview::OnStart(platform::Dialog& dialog)
{
    ql::TImage32Buffer picture;
    const bool loaded = FitsNameBuffer(path) && LoadPicture(path, plugins, picture);
    DrawPreview(*picture.Get(), *button.Get());
    dialog.SetText(kPreviewWidthText, loaded ? std::to_string(static_cast<uint32_t>(picture.Get()->width)) : "-");
    dialog.SetText(kPreviewHeightText, loaded ? std::to_string(static_cast<uint32_t>(picture.Get()->height)) : "-");
}

// The preview button does nothing when clicked, and the standard controls
// confirm or cancel the dialog.
void PicturePreview::OnCommand(platform::Dialog&, int, platform::Notification) {}
void PicturePreview::OnOk(platform::Dialog&) {}
void PicturePreview::OnCancel(platform::Dialog&) {}

void PicturePreview::Preview(const std::string& chosen)
{
    path = chosen;
    service.UpdatePanel(panel);
}

bool ChoosePicture(const std::string& moduleDirectory, platform::WindowHandle owner, ql::TImage32Buffer& picture)
{
    try {
        const PicturePlugins plugins = LoadPicturePlugins(moduleDirectory);
        const std::optional<std::string> chosen = RunPictureFileDialog(platform::ServiceFor(owner), plugins);
        return chosen && LoadPicture(*chosen, plugins, picture);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace route_map
