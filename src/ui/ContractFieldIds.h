// The control ids of the shared row of contract controls (market type,
// instrument, symbol, series, expiry, strike, option type) and the fill flags
// of its lists, one set for the dialog and the property page bases.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

namespace ui {

struct ContractFieldIds {
    // The shared control ids.
    enum : UINT {
        kMarketCombo = 1034,
        kInstrumentCombo = 1047,
        kSymbolEdit = 1040,
        kSeriesEdit = 1041,
        kExpiryEdit = 1042,
        kStrikeEdit = 1043,
        kOptionTypeCombo = 1044,
    };
    // Fill flags.
    enum : uint16_t {
        kFillAll = 0x01,
        kFillUpTo200 = 0x02,
        kFill201To1000 = 0x04,
        kFillAbove1000 = 0x08,
        kFillNoSelection = 0x10,
        kFillBlankFirst = 0x20,
        kFillEquityOnly = 0x40,
    };
};

}  // namespace ui
