/*
 * Edits the node, link and connection pictures of a route map property in a modal dialog.
 * QueryMapPictures builds a MapPictures, whose constructor copies the three pictures out of the
 * property, and runs the route map property dialog with it as procedure. Buttons either open the
 * picture chooser on one copy or reallocate that copy as a 32 by 32 picture. Only when the dialog
 * ends with OK does GiveBack write the node size and the edited copies into the property.
 */
#include "MapDialog.h"

#include <algorithm>
#include <cstring>

#include "PictureDialog.h"
#include "RouteMapDialogs.h"
#include "platform/Dialog.h"
#include "platform/ModuleDirectory.h"
#include "platform/Window.h"

namespace route_map {

namespace {

// Floor for each side of the node size that NodeSizeFor returns.
constexpr int32_t kSmallestNodeSide = 16;
// Side of the square picture a clear button reallocates its copy to.
constexpr int32_t kClearedSide = 32;

// Row by row, as a picture's rows need not follow one another.
void CopyPicture(const ql::Image32& from, ql::TImage32Buffer& to)
{
    // Nothing is copied when the allocation fails.
    if (!to.Allocate(from.width, from.height))
        return;
    ql::Image32& into = *to.Get();
    const size_t rowBytes = static_cast<size_t>(into.stride);
    for (int32_t y = 0; y < from.height; ++y)
        std::memcpy(into.rows[static_cast<size_t>(y)], from.rows[static_cast<size_t>(y)], rowBytes);
}

// The pictures being edited, copies of the property's until confirmed.
class MapPictures final : public platform::DialogProcedure {
public:
    explicit MapPictures(WYNRouteMapModelProperty& property)
    {
        CopyPicture(*property.nodePicture.Get(), node);
        CopyPicture(*property.linkPicture.Get(), link);
        CopyPicture(*property.connectionPicture.Get(), connection);
    }

    void OnStart(platform::Dialog&) override {}
    void OnCommand(platform::Dialog&, int control, platform::Notification what) override
    {
        if (what != platform::Notification::Clicked)
            return;
        // A picture button and a clear button for the same picture act on the same copy, found by
        // PictureOf.
        if (ql::TImage32Buffer* chosen = PictureOf(control, kNodePictureButton, kLinkPictureButton,
                                                    kConnectionPictureButton))
            ChoosePicture(platform::ModuleDirectory(), platform::ModuleWindow(), *chosen);
        else if (ql::TImage32Buffer* cleared = PictureOf(control, kClearNodeButton, kClearLinkButton,
                                                          kClearConnectionButton))
            cleared->Allocate(kClearedSide, kClearedSide);
    }
    void OnOk(platform::Dialog& dialog) override { dialog.End(platform::kIdOk); }
    void OnCancel(platform::Dialog& dialog) override { dialog.End(platform::kIdCancel); }

    void GiveBack(WYNRouteMapModelProperty& property) const
    {
        // The size comes from the edited copies before they are written back: node 24×40 with link
        // 10×8 gives 24 by 40, node 8×8 with link 12×4 gives 16 by 16.
        property.data = NodeSizeFor(*node.Get(), *link.Get());
        CopyPicture(*node.Get(), property.nodePicture);
        CopyPicture(*link.Get(), property.linkPicture);
        CopyPicture(*connection.Get(), property.connectionPicture);
    }

private:
    // The picture of the control among the three given for node, link and
    // connection; null for another control.
    ql::TImage32Buffer* PictureOf(int control, int forNode, int forLink, int forConnection)
    {
        // The first matching control wins; any control that is none of the three gives null, so
        // OnCommand does nothing for it.
        return control == forNode ? &node : control == forLink ? &link : control == forConnection ? &connection
                                                                                                  : nullptr;
    }

    ql::TImage32Buffer node;
    ql::TImage32Buffer link;
    ql::TImage32Buffer connection;
};

}  // namespace

GraphModelData NodeSizeFor(const ql::Image32& node, const ql::Image32& link)
{
    return GraphModelData{std::max({node.width, link.width, kSmallestNodeSide}),
                          std::max({node.height, link.height, kSmallestNodeSide})};
}

bool QueryMapPictures(WYNRouteMapModelProperty& property)
{
    MapPictures pictures(property);
    // Any result but OK returns false before GiveBack, so the copies go with pictures and the
    // property keeps its pictures and size.
    if (platform::ServiceFor(platform::ModuleWindow()).RunModal(RouteMapPropertyDialog(), pictures) != platform::kIdOk)
        return false;
    pictures.GiveBack(property);
    return true;
}

}  // namespace route_map
