// The spread activity log inquiry task (mode 8): hands the combination to
// the spread activity log window, which reads the log for it.
#pragma once

#include "common/CSpdMBP.h"

class CSpdAL : public CPrimaryInquiry {
public:
    int ShowReply(const uint8_t*, size_t, int) override { return 0; }
    int StartSecondary(INQ_SECONDARY_RECORD) override { return 0; }
    int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) override;
    int StartFromContract(INQ_CRITERIA_LEG, int32_t*) override { return 0; }
    void TakeReply(const uint8_t*, size_t) override {}
    int OpenResultWindow() override { return 0; }
};
