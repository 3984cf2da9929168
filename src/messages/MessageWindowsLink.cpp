/*
 * Passes the runtime's calls on to the shared download flag and to the panes, keeping no state of
 * its own.
 */
#include "messages/MessageWindowsLink.h"

#include "messages/MessageGlobals.h"
#include "messages/MessageLineRing.h"
#include "platform/framework/CWnd.h"

int CMessageWindowsLink::GetMsgDownloadActive() { return g_MsgDownloadActive.load(); }

void CMessageWindowsLink::SetMsgDownloadActive(int value) { g_MsgDownloadActive.store(value); }

void CMessageWindowsLink::RefreshList(CWnd* messageWindow) {
    // A null window, or one that is not a pane, is ignored.
    if (auto* pane = dynamic_cast<CMessagePane*>(messageWindow)) pane->ShowRingAgain();
}

CMessageWindowsLink& GetMessageWindowsLink() {
    static CMessageWindowsLink link;
    return link;
}
