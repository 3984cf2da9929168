// The inquiry task of the spread outstanding orders: lives for one call, in
// which it hands the two submitted legs to the window of kind 31.
#pragma once

#include "common/CPrimaryInquiry.h"

class CSpdOutOrd : public CPrimaryInquiry {
public:
    int ShowReply(const uint8_t*, size_t, int) override { return 0; }
    int StartSecondary(INQ_SECONDARY_RECORD) override { return 0; }
    // Opens (or reuses) the window on both legs; always sets *result to 1.
    int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) override;
    int StartFromContract(INQ_CRITERIA_LEG, int32_t*) override { return 0; }
    void TakeReply(const uint8_t*, size_t) override {}
    int OpenResultWindow() override { return 0; }

private:
    INQ_CRITERIA_LEG m_Legs[2]{};
};
