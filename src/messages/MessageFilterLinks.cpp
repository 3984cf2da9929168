/*
 * Answers both filter questions by looking up the first window of its kind in the session on each
 * call, so no window pointer is kept between calls.
 */
#include "messages/MessageFilterLinks.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "messages/CFullMessageWindow.h"
#include "messages/CMessageServer.h"

bool MessagePassesOnlineFilter(const ldb_message_info& message) {
    CAppSession* session = GetAppSession();
    auto* server = session ? dynamic_cast<CMessageServer*>(session->GetRegisteredWindow(kKindMessageServer, 0)) : nullptr;
    COnLineFilter* filter = server ? server->GetOnlineFilter(1) : nullptr;
    return filter && filter->Accepts(message, message.market_index) == 1;
}

bool MessagePassesOfflineFilter(const ldb_message_info& message) {
    CAppSession* session = GetAppSession();
    auto* window =
        session ? dynamic_cast<CFullMessageWindow*>(session->GetRegisteredWindow(kKindFullMessageWindow, 0)) : nullptr;
    // A missing window ends the test as true before the pointer is used, the opposite of the
    // online answer.
    return window == nullptr || window->GetOffLineFilter().TestMessage(message) == 1;
}
