#pragma once

#include "RouteMapLayer.h"
#include "platform/Dialog.h"

namespace route_map {

// The node panel's procedure: it shows the selected stations of the layer
// it was opened for and applies every change to all of them at once.
class NodePanel final : public platform::DialogProcedure {
public:
    explicit NodePanel(WYNRouteMapLayer& layer) : layer(layer) {}

    // Filling the panel, when it opens and when it is updated.
    void OnStart(platform::Dialog& dialog) override;
    void OnCommand(platform::Dialog& dialog, int control, platform::Notification what) override;
    // Enter and Escape end the panel as a dialog, which hides it.
    void OnOk(platform::Dialog& dialog) override { dialog.End(platform::kIdOk); }
    void OnCancel(platform::Dialog& dialog) override { dialog.End(platform::kIdCancel); }

private:
    WYNRouteMapLayer& layer;
};

}  // namespace route_map
