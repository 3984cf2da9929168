#include <cstring>

#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/window/Window.h"
#include "runtime/CPendingMsgQ.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

// The send allowance of the TCP interactive links and the requests parked
// while it is used up.

int CUtility::CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length, int market,
                             int queueIfBlocked) {
    if (market != 0 && market != 1) return -1;
    bool queueEmpty = !queue || queue->GetCount() == 0;
    // A non-empty queue parks every new request behind the old ones.
    if (queueEmpty && GetSendAllowance(market) > 0) return 1;
    if (!queueIfBlocked || !request || !queue) return 0;
    if (length > static_cast<size_t>(CPendingMsgQ::kMaxRequest)) return -1;

    PENDING_MSG_RECORD record{};
    std::memcpy(record.request, request, length);
    record.length = static_cast<int32_t>(length);
    return queue->AddMessageToPendingList(record) ? 0 : -1;
}

int CUtility::FlushPendingQueue(CPendingMsgQ* queue, int market) {
    if (market != 0 && market != 1) return 0;
    CSessionLink* link = GetSessionLink();
    while (queue && queue->GetCount() > 0 && GetSendAllowance(market) > 0) {
        const PENDING_MSG_RECORD* first = queue->PeekFirst();
        HWND target = link ? link->GetConnectionWindowHandle(market) : nullptr;
        // A request that cannot be posted stays first, for the next invitation.
        if (!PostPooledMessage(target, WM_SEND_TO_HOST, 0, first->request, static_cast<size_t>(first->length)))
            return 0;
        queue->DropFirst();
    }
    if (queue && queue->GetCount() > 0) return 1;

    if (market == 1 && GetOrderEntryWaiting()) {
        HWND orderWindow = link ? link->GetRegisteredWindowHandle(kKindOrderWindow, 0) : nullptr;
        if (IsWindow(orderWindow) && IsWindowVisible(orderWindow)) {
            SetOrderEntryWaiting(0);
            PostMessage(orderWindow, WM_ORDERS_RELEASED, 0, 0);
        }
    }
    return 1;
}
