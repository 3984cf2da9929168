// The contract values of one spread leg that the host request and the
// stored activity log key are built from: expiry as 14:30 of the expiry day
// and the strike in host units (-1 for a futures leg).
#pragma once

#include <cstdint>
#include <string>

#include "common/FieldText.h"
#include "common/InquiryRecords.h"

namespace spread {

// The text of a fixed-width, zero-terminated field.
using localdb::FieldText;

// Writes text into a fixed field, zero-padded (cut at N - 1 when pad is 0,
// at N when it is a blank-padded host field).
template <size_t N>
void PutText(char (&field)[N], const std::string& text, char pad = 0) {
    const size_t room = pad ? N : N - 1;
    for (size_t i = 0; i < N; ++i) field[i] = i < text.size() && i < room ? text[i] : pad;
    if (!pad) field[N - 1] = 0;
}

int32_t LegExpiry(const INQ_CRITERIA_LEG& leg);
bool IsFuturesLeg(const INQ_CRITERIA_LEG& leg);  // strike text "-1"
int32_t LegStrike(const INQ_CRITERIA_LEG& leg);  // -1 for a futures leg

}  // namespace spread
