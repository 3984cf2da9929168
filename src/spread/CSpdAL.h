// The spread activity log inquiry task (mode 8): hands the combination to
// the spread activity log window, which reads the log for it.
#pragma once

#include "common/CSpdMBP.h"
#include "spread/SpreadInquiryTask.h"

class CSpdAL : public CSpreadInquiryTask {
public:
    int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) override;
};
