// The inquiry task of the spread outstanding orders: lives for one call, in
// which it hands the two submitted legs to the window of kind 31.
#pragma once

#include "spread/SpreadInquiryTask.h"

class CSpdOutOrd : public CSpreadInquiryTask {
public:
    // Opens (or reuses) the window on both legs; always sets *result to 1.
    int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) override;

private:
    INQ_CRITERIA_LEG m_Legs[2]{};
};
