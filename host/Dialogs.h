#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace quorlin {

// The headless dialog service of the host: a dialog whose caption has a
// script of the command line's options runs that script; every other dialog
// is confirmed with the values it starts with.
class HostDialogs : public platform::HeadlessDialogService {
public:
    void ScriptFor(const std::string& caption, platform::DialogScript script);
    int RunModal(const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure) override;

private:
    std::map<std::string, platform::DialogScript> byCaption;
};

// Takes the dialog options ("--board-size WxH", "--buffer-size WxH") out of
// the arguments and scripts the dialogs they answer.
std::vector<std::string> TakeDialogOptions(const std::vector<std::string>& arguments, HostDialogs& dialogs);

}  // namespace quorlin
