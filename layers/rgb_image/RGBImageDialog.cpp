/*
 * Runs a modal dialog with two up-down controls for width and height, both ranged to the offered
 * sides and started at the given size. OK keeps the dialog open unless both edit fields read as
 * numbers within that range, and otherwise stores them in the procedure and ends it.
 */
#include "RGBImageDialog.h"

#include "ImageSizeDialog.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace rgb_image {

namespace {

bool IsOffered(int side) { return side >= kSmallestOfferedSide && side <= kLargestOfferedSide; }

class ImageSizeProcedure : public platform::DialogProcedure {
public:
    explicit ImageSizeProcedure(ql::Extent size) : size(size) {}

    void OnStart(platform::Dialog& dialog) override
    {
        dialog.SetUpDownRange(pages::kWidthUpDown, kSmallestOfferedSide, kLargestOfferedSide);
        dialog.SetUpDownPosition(pages::kWidthUpDown, size.width);
        dialog.SetUpDownRange(pages::kHeightUpDown, kSmallestOfferedSide, kLargestOfferedSide);
        dialog.SetUpDownPosition(pages::kHeightUpDown, size.height);
    }
    void OnCommand(platform::Dialog&, int, platform::Notification) override {}
    // A side typed beyond the range would ask the model for a picture no
    // editor can hold, and one of 0 for a picture without pixels.
    void OnOk(platform::Dialog& dialog) override
    {
        bool widthOk = false;
        bool heightOk = false;
        const int width = dialog.Int(pages::kWidthEdit, &widthOk, false);
        const int height = dialog.Int(pages::kHeightEdit, &heightOk, false);
        // Returning without End leaves the dialog open for correction; typing 0 or 5000 in either
        // field does this.
        if (!widthOk || !heightOk || !IsOffered(width) || !IsOffered(height))
            return;
        size = ql::Extent{width, height};
        dialog.End(platform::kIdOk);
    }
    void OnCancel(platform::Dialog& dialog) override { dialog.End(platform::kIdCancel); }

    ql::Extent size;
};

}  // namespace

bool QueryImageSize(ql::LayerInfo* info)
{
    if (!info)
        return false;
    ql::Extent size = info->size;
    // Only a side of exactly 0 falls back to the default: a size of 0 x 300 is shown as 256 x 256.
    if (size.width == 0 || size.height == 0)
        size = ql::Extent{kDefaultSide, kDefaultSide};
    ImageSizeProcedure procedure(size);
    const int result = platform::ServiceFor(platform::ModuleWindow()).RunModal(ImageSizeDialog(), procedure);
    // On cancel the written size is the one shown, so an unsized image still comes back as 256 x
    // 256.
    info->size = result == platform::kIdOk ? procedure.size : size;
    return result == platform::kIdOk;
}

}  // namespace rgb_image
