// A plain futures contract as the master files carry it, for the upload tests.
#pragma once

#include <cstdint>

#include "tools/mastergen/MasterGen.h"

namespace uploadtest {

inline mastergen::Contract SampleContract(int32_t token, int32_t updateTime = 1100000000) {
    mastergen::Contract c;
    c.token = token;
    c.assetToken = 1;
    c.instrument = "FUTCUR";
    c.symbol = "CUR0001";
    c.series = "XX";
    c.expiry = 1200000000;
    c.strike = -1;
    c.optionType = "XX";
    c.updateTime = updateTime;
    return c;
}

}  // namespace uploadtest
