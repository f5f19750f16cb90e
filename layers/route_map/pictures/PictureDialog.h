#pragma once

#include <cstdint>
#include <string>

#include "PicturePlugins.h"
#include "PixelBuffer.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "ql/Geometry.h"

namespace route_map {

// Runs the picture file dialog through the owner's dialog service, with the
// picture plug-ins below moduleDirectory (the route map module's own
// directory, platform::ModuleDirectory()) loaded while it is open, and loads
// the chosen file into the picture. True only when a file was chosen and
// loaded; otherwise the picture is as it was.
bool ChoosePicture(const std::string& moduleDirectory, platform::WindowHandle owner, ql::TImage32Buffer& picture);

// Where the preview draws a picture of that size in an area of that size:
// scaled by the smaller of the two side ratios, at most 4, as the half
// sizes around the area's centre, truncated.
ql::Rect PreviewBox(int32_t areaWidth, int32_t areaHeight, int32_t pictureWidth, int32_t pictureHeight);

// Draws the preview button: the face, the picture (if it has pixels)
// stretched into its PreviewBox, and a one-pixel black frame round the area.
void DrawPreview(const ql::Image32& picture, ql::Image32& area);

// The procedure of dialog 115 inside the picture file dialog: each time the
// chosen file changes, its preview button is drawn again from the file and
// its width and height shown, or "-" in both when the file does not load.
// The dialog lives as long as the object.
class PicturePreview final : public platform::DialogProcedure, public platform::FilePreview {
public:
    PicturePreview(platform::DialogService& service, const PicturePlugins& plugins);
    ~PicturePreview() override;
    PicturePreview(const PicturePreview&) = delete;
    PicturePreview& operator=(const PicturePreview&) = delete;

    void OnStart(platform::Dialog& dialog) override;
    void OnCommand(platform::Dialog& dialog, int control, platform::Notification what) override;
    void OnOk(platform::Dialog& dialog) override;
    void OnCancel(platform::Dialog& dialog) override;

    void Preview(const std::string& path) override;

    // The preview button as last drawn.
    const ql::Image32& Button() const { return *button.Get(); }

private:
    platform::DialogService& service;
    const PicturePlugins& plugins;
    std::string path;
    ql::TImage32Buffer button;
    platform::PanelHandle panel = platform::kNoPanel;
};

}  // namespace route_map
