// Where the inquiry window takes the contract to preset: the market watch's
// current selection (with a spread row's two leg tokens), the option chain's
// selected contract, and the visible market watch's order-entry record. The
// wiring installs the terminal's sources; tests install their own.
#pragma once

#include <cstdint>

#include "common/ContractSelection.h"

struct OT_INIT_INFO;

namespace inquiry {

class CInquirySelection {
public:
    virtual ~CInquirySelection() = default;
    // The market watch's current selection (zeroed when none); for a spread
    // row ("S") its leg tokens, else 0.
    virtual void GetMarketWatchSelection(CONTRACT_SELECTION& out, int32_t& leg1, int32_t& leg2);
    // The first option chain's selected contract; false when no option chain
    // is open or nothing is selected.
    virtual bool GetOptionChainSelection(CONTRACT_SELECTION& out);
    // The first market watch, when it exists and is visible, fills the
    // record with its selected row; false otherwise (record untouched).
    virtual bool FillOrderRecord(OT_INIT_INFO* info);
};

// nullptr restores the default sources.
void SetInquirySelection(CInquirySelection* selection);
CInquirySelection& InquirySelection();

}  // namespace inquiry
