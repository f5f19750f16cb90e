#pragma once

#include "PagePropertyDialog.h"

// DIALOGPAGEPROPERTY of the RGB image layer module: the page size dialog's
// layout and controls under the module's own caption.
namespace rgb_image {

inline platform::DialogTemplate ImageSizeDialog()
{
    return pages::PagePropertyDialog("RGBイメージの設定");
}

}  // namespace rgb_image
