/*
 * Builds and posts the request that opens or closes an offline batch, and hands an order's client
 * details to the main thread for later use.
 */
#include "offline/OfflineSending.h"

#include "app/CAppSession.h"
#include "app/MainThreadTask.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "offline/OfflineRecords.h"
#include "ordertrade/HostWire.h"

namespace offline {

int PostBatchRequest(int16_t startFlag, int32_t confirmed) {
    OFFLINE_BATCH_REQUEST r{};
    ordertrade::PutBlanks(r.header.initials);
    ordertrade::PutNative(r.header.code, TC_OFFLINE_BATCH);
    ordertrade::PutNative(r.header.length, static_cast<int16_t>(sizeof r));
    ordertrade::PutNative(r.start_flag, startFlag);  // not reversed: a start is 01 00
    // Unlike the start flag, the count goes big-endian: 3 confirmed orders become 00 00 00 03.
    ordertrade::PutBe32(r.confirmed, confirmed);
    CAppSession* s = GetAppSession();
    // Without a session there is no window to post to, which the caller sees as not posted.
    if (s == nullptr) return 0;
    return s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD), WM_SEND_TO_HOST, 0, &r,
                                             sizeof r) == 1
               ? 1
               : 0;
}

void RememberClientDetail(const ORDER_INFO& order) {
    const int16_t proCli = order.pro_client;
    const std::string account = localdb::FieldText(order.account);
    const std::string participant = localdb::FieldText(order.participant);
    // The lambda holds its own copies, not a reference to order, because the task may run after
    // the caller's record is gone.
    mainthread::Post([proCli, account, participant] {
        CLIENT_DETAIL& d = g_ClientDetail[1];
        d.pro_cli = proCli;
        localdb::SetText(d.account, account);
        localdb::SetText(d.participant, participant);
    });
}

}  // namespace offline
