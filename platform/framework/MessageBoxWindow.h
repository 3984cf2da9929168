// The message box drawn as a dialog: the text, an icon mark and the buttons
// of its type, run modal over its owner. Installed as the message-box
// service's presenter; without it the service answers from its script.
#pragma once

#include "platform/window/MessageBox.h"

namespace platform::fw {

class DialogMessageBoxPresenter : public MessageBoxPresenter {
public:
    int Present(const MessageBoxRequest& request) override;
};

// Sets (true) or removes (false) the dialog presenter on the service.
void InstallMessageBoxWindow(bool on = true);
// The innermost box the calling thread is showing, or nullptr.
HWND ActiveMessageBox();

}  // namespace platform::fw
