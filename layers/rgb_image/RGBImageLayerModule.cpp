// The module of the RGB image layer kind.
#include "LayerModule.h"
#include "RGBImageLayerManager.h"

QL_LAYER_MODULE(rgb_image::RGBImageLayerManager)
