// The frame's keeping of the exchange-defined portfolios: the host sends them
// once, after the logon's download, whether or not the security list page
// (which stores them) is open.
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/window/PostWithRelease.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

LRESULT CVRANMain::OnExchangePortfolios(WPARAM wParam, LPARAM node) {
    CAppSession* s = GetAppSession();
    // The page and this frame share the main thread: a page open now takes
    // the copy, a page opened later the kept ones, never both.
    const HWND page = s ? s->GetRegisteredWindowHandle(kKindSecurityList, 0) : nullptr;
    if (page && ::IsWindow(page) &&
        platform::PostMessageWithRelease(page, WM_HOST_DATA, wParam, node, CUtility::FreeDroppedMessage))
        return 1;
    void* data = nullptr;
    if (s && CUtility::LockMessage(node, &data, 1) && data) {
        size_t length = static_cast<size_t>(reinterpret_cast<MSG_POOL_NODE*>(node)->block_size);
        if (HIWORD(wParam) != 0 && HIWORD(wParam) < length) length = HIWORD(wParam);
        s->KeepExchangePortfolios(static_cast<const uint8_t*>(data), length);
    }
    CUtility::FreeMessage(node, 1);
    return 1;
}
