#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TipMatrixModelData.h"
#include "platform/Dialog.h"
#include "ql/Geometry.h"

namespace quorlin {

// A page size the command line asks for, and the page kind whose dialog it
// answers.
struct SizeRequest {
    std::string given;      // option and value as typed, for messages
    std::string pageClass;
    ql::Extent size;
};

// The tip size and grid the command line asks of a new tip layer's dialog.
struct TipRequest {
    std::string given;  // options and values as typed, for messages
    std::optional<ql::Extent> tipSize;
    std::optional<ql::Extent> grid;  // columns and rows
};

// The headless dialog service of the host: a dialog whose caption has a
// script of the command line's options runs that script; every other dialog
// is confirmed with the values it starts with.
class HostDialogs : public platform::HeadlessDialogService {
public:
    // Takes the size options ("--board-size WxH", "--buffer-size WxH") out of
    // the arguments and scripts the dialogs they answer. Every value is
    // checked before any dialog runs: throws UsageError for a missing value
    // or an unknown option, BadArgument for a size out of bounds.
    std::vector<std::string> TakeSizeOptions(const std::vector<std::string>& arguments);

    // By option; a repeated option asks for its last size.
    const std::map<std::string, SizeRequest>& SizeRequests() const { return requests; }

    // Takes the tip options ("--tip-size WxH", "--grid CxR") out of the
    // arguments and scripts the tip palette and tip canvas dialogs with them;
    // a repeated option asks for its last value. Checked as the size options
    // are.
    std::vector<std::string> TakeTipOptions(const std::vector<std::string>& arguments);

    // Throws Failure when tip options were given and no tip dialog ran
    // since the records were last cleared, or one ran and did not take
    // every value asked for. kind names the layer kind in the message.
    void ExpectTipRequestAnswered(const std::string& kind) const;

    int RunModal(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure) override;
    platform::PanelHandle OpenPanel(const platform::DialogTemplate& dialog,
                                    platform::DialogProcedure& procedure) override;

    // The panel opened last, for the user's actions on it; none before.
    platform::PanelHandle LastPanel() const { return lastPanel; }

private:
    std::map<std::string, platform::DialogScript> byCaption;
    std::map<std::string, SizeRequest> requests;
    std::optional<TipRequest> tipRequest;
    platform::PanelHandle lastPanel = platform::kNoPanel;
};

}  // namespace quorlin
