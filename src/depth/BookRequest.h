// What the depth inquiry tasks do alike with the host: ask it for a
// contract's book, and keep the reply it gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/CPrimaryInquiry.h"

class CAppSession;

namespace depth {

// Builds the book request of code for the contract into request and posts it
// to the host over market 1's link; true when it was posted.
bool AskHostForBook(CAppSession& session, int16_t code, const CPrimaryInquiry::REQUEST_BODY& body,
                    const INQ_CRITERIA_LEG& contract, uint8_t (&request)[CPrimaryInquiry::kBookRequestLength]);

// Clears the message, then copies as much of the reply as it holds (nothing without a reply).
void TakeReplyInto(uint8_t* message, size_t size, const uint8_t* reply, size_t length);

}  // namespace depth
