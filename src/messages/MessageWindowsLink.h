// The runtime's view of the message windows: the download hold flag and a
// pane's refresh. Installed at start-up into the runtime's features.
#pragma once

#include "runtime/FeatureLinks.h"

class CMessageWindowsLink : public CMessageWindows {
public:
    int GetMsgDownloadActive() override;
    void SetMsgDownloadActive(int value) override;
    void RefreshList(CWnd* messageWindow) override;
};

// The one link object, for SetRuntimeFeatures.
CMessageWindowsLink& GetMessageWindowsLink();
