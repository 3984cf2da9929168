#include "messages/MessageFilterLinks.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "messages/CMessageServer.h"

bool MessagePassesOnlineFilter(const ldb_message_info& message) {
    CAppSession* session = GetAppSession();
    auto* server = session ? dynamic_cast<CMessageServer*>(session->GetRegisteredWindow(kKindMessageServer, 0)) : nullptr;
    COnLineFilter* filter = server ? server->GetOnlineFilter(1) : nullptr;
    return filter && filter->Accepts(message, message.market_index) == 1;
}
