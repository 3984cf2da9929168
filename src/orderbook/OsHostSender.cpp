/*
 * Queues a request's bytes as a pooled WM_SEND_TO_HOST message to the CD interactive connection's
 * window; false means no session, no bytes or a failed post.
 */
#include "orderbook/OsHostSender.h"

#include "app/CAppSession.h"
#include "common/SessionRecords.h"
#include "common/WindowMessages.h"
#include "runtime/CUtility.h"

bool COsHostSender::Post(const uint8_t* bytes, size_t length) {
    CAppSession* s = GetAppSession();
    if (!s || !bytes) return false;
    return s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD), WM_SEND_TO_HOST, 0,
                                             bytes, length) == 1;
}
