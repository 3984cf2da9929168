// The base of the spread inquiry tasks: each only hands the submitted legs of
// a combination to its spread window, so every other start answers nothing.
#pragma once

#include "common/CPrimaryInquiry.h"

class CSpreadInquiryTask : public CPrimaryInquiry {
public:
    int ShowReply(const uint8_t*, size_t, int) override { return 0; }
    int StartSecondary(INQ_SECONDARY_RECORD) override { return 0; }
    int StartFromContract(INQ_CRITERIA_LEG, int32_t*) override { return 0; }
    void TakeReply(const uint8_t*, size_t) override {}
    int OpenResultWindow() override { return 0; }
};
