#include "depth/BookRequest.h"

#include <cstring>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "runtime/CUtility.h"

namespace depth {

bool AskHostForBook(CAppSession& session, int16_t code, const CPrimaryInquiry::REQUEST_BODY& body,
                    const INQ_CRITERIA_LEG& contract, uint8_t (&request)[CPrimaryInquiry::kBookRequestLength]) {
    CPrimaryInquiry::BuildBookRequest(code, body, contract, request);
    HWND link = session.GetConnectionWindowHandle(1);
    return session.GetUtility().PostPooledMessage(link, WM_SEND_TO_HOST, 0, request, sizeof request) == 1;
}

void TakeReplyInto(uint8_t* message, size_t size, const uint8_t* reply, size_t length) {
    std::memset(message, 0, size);
    if (reply) std::memcpy(message, reply, length < size ? length : size);
}

}  // namespace depth
