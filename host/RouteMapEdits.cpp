// The route map edits that go through the route map kind's own dialogs, as
// a user of an editor makes them: pictures through the map settings dialog,
// station edits through the node panel, and the hint under the pointer.
#include <string>
#include <vector>

#include "GraphMask.h"
#include "RouteMapDialogs.h"
#include "RouteMaps.h"
#include "platform/Text.h"

namespace quorlin {

namespace {

using route_map::WYNRouteMapModelProperty;

// The kind's hint buffer, as the host editor's status line has it.
constexpr int kHintBufferSize = 1024;

// Looks up the layer manager that created the layer. It throws Failure instead of returning null,
// so callers can call ShowPanel or QueryModelProperty on the result directly.
ql::ILayerManager* RouteMapKind(qlpim::IPlugInManager* manager, ql::ILayer* layer)
{
    ql::ILayerManager* kind = manager->FindLayerCreator(layer);
    if (!kind)
        throw Failure("no layer manager made the route map layer");
    return kind;
}

// One picture slot of the map settings. It holds the name a caller passes, the settings dialog
// button that starts loading that picture, and a pointer-to-member that selects the matching image
// buffer of the property, so one code path serves every slot.
struct PictureOf {
    const char* which;
    int button;
    ql::TImage32Buffer WYNRouteMapModelProperty::*picture;
};

const PictureOf kPictures[] = {
    {"node", route_map::kNodePictureButton, &WYNRouteMapModelProperty::nodePicture},
    {"link", route_map::kLinkPictureButton, &WYNRouteMapModelProperty::linkPicture},
    {"connection", route_map::kConnectionPictureButton, &WYNRouteMapModelProperty::connectionPicture},
};

// A comparable fingerprint of an image: "WIDTHxHEIGHT" followed by size raw bytes from pixels. Two
// fingerprints are equal only when the dimensions and those bytes all match.
std::string Bytes(const ql::Image32& picture)
{
    return std::to_string(picture.width) + "x" + std::to_string(picture.height) +
           std::string(reinterpret_cast<const char*>(picture.pixels), static_cast<size_t>(picture.size));
}

}  // namespace

// Exact, case-sensitive match against the names in kPictures.
bool IsPictureName(const std::string& which)
{
    for (const PictureOf& picture : kPictures)
        if (which == picture.which)
            return true;
    return false;
}

std::string LoadMapPicture(qlpim::IPlugInManager* manager, HostDialogs& dialogs, ql::ILayer* layer,
                           const std::string& which, const std::string& path, const std::string& file)
{
    // An unknown name leaves chosen null; that case is reported together with a model that yields
    // no route map property.
    const PictureOf* chosen = nullptr;
    for (const PictureOf& picture : kPictures)
        if (which == picture.which)
            chosen = &picture;
    route_map::WYNRouteMapModel* model = RouteMapOf(layer, file);
    // The model creates the property object and made owns it. The property is filled from the
    // model, edited by the dialog, and only then written back.
    const ql::Owned<ql::IModelProperty> made(model->CreateProperty());
    auto* property = dynamic_cast<WYNRouteMapModelProperty*>(made.get());
    if (!chosen || !property)
        throw Failure(file + ": the route map has no " + which + " picture");
    // Reads the current settings, so the dialog starts from them and before fingerprints the
    // picture currently in use.
    model->GetProperty(property);
    const std::string before = Bytes(*(property->*chosen->picture).Get());
    // Queued before the dialog runs, in this order: the button press opens the file dialog, which
    // then answers with path.
    dialogs.QueueScript({platform::DialogAction::Press(chosen->button)});
    dialogs.QueueScript({platform::DialogAction::ChooseFile(path)});
    // Runs the settings dialog on property, driven by the queued scripts; the result says whether
    // the dialog was confirmed.
    const bool confirmed = RouteMapKind(manager, layer)->QueryModelProperty(model, property, nullptr);
    const ql::Image32& loaded = *(property->*chosen->picture).Get();
    // An unchanged picture counts as a failure, so loading the same file a second time throws.
    if (!confirmed || Bytes(loaded) == before)
        throw Failure(path + ": not a picture the route map reads, or the " + which + " picture already");
    // The model changes only here; every throw above leaves it untouched.
    model->SetProperty(property);
    // For example: "node picture 32x32, stations drawn 16x16".
    return which + " picture " + std::to_string(loaded.width) + "x" + std::to_string(loaded.height) +
           ", stations drawn " + std::to_string(property->data.nodeWidth) + "x" +
           std::to_string(property->data.nodeHeight);
}

void EditThroughPanel(qlpim::IPlugInManager* manager, HostDialogs& dialogs, ql::ILayer* layer,
                      const std::vector<int32_t>& ids, const platform::DialogScript& edits, const std::string& file)
{
    route_map::WYNRouteMapModel* model = RouteMapOf(layer, file);
    auto* mask = dynamic_cast<route_map::GraphMask*>(layer->GetMask());
    if (!mask)
        throw Failure(file + ": the route map layer has no station selection");
    // Clears the selection first, so that only the listed ids are selected when the panel opens.
    mask->SelectAll(model, false);
    for (int32_t id : ids) {
        route_map::GraphCell* station = model->FindNode(id);
        // An unknown id throws after earlier stations were already selected, but before any edit
        // is made.
        if (!station)
            throw BadArgument("no station " + std::to_string(id) + " on the route map");
        mask->SelectNode(model, station);
    }
    ql::ILayerManager* kind = RouteMapKind(manager, layer);
    // Opens the node panel for the current selection; dialogs then reports it as the last panel.
    kind->ShowPanel(layer, false);
    const platform::PanelHandle panel = dialogs.LastPanel();
    if (panel == platform::kNoPanel)
        throw Failure(file + ": the node panel did not open");
    // Delivers the edits in order to the open panel. Hiding the panel afterwards produces the
    // record that is checked below.
    dialogs.Deliver(panel, edits);
    kind->HidePanel(layer, false);
    // The panel's record is made when it closes, with each action and
    // whether the panel took it.
    for (const platform::ActionRecord& action : dialogs.Records().back().actions)
        if (!action.done)
            throw Failure(file + ": the node panel refused control " + std::to_string(action.action.control) +
                          (action.action.control == route_map::kNameEdit ? " (a name is for one station)" : ""));
}

std::string HintAt(ql::ILayer* layer, ql::Point at)
{
    // Sized like the host status line. GetHintText is given this size, and its Shift-JIS text is
    // converted to UTF-8.
    char hint[kHintBufferSize];
    layer->GetHintText(&at, hint, sizeof hint);
    return platform::ShiftJisToUtf8(hint);
}

}  // namespace quorlin
