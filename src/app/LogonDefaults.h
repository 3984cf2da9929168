// The trading defaults a logon reads from the user's settings for its market:
// the order-entry default modes, the client detail record, the cross-currency
// and COL defaults, the STP default and the PRO PAN text. The parsers take the
// stored texts as outside input: texts are cut to their fields, a field that
// is not a number leaves the reset value.
#pragma once

#include <cstdint>
#include <string>

#include "common/ClientDetail.h"

struct LOGON_DEFAULTS {
    int orderEntryMode = 0;
    int orderEntrySecondMode = 0;
    CLIENT_DETAIL clientDetail{};
    int crossCurrencyFlag = 0;
    std::string crossCurrencyText;
    int colDefault = 0;
    int stpDefault = 0;
    std::string proPan;
    int markingFlag = 0;
};

namespace logondefaults {

// "Order Entry Default": the first character is the mode; the third, when the
// value has exactly three, the second mode (left as it was otherwise).
void ParseOrderEntryDefault(const std::string& value, LOGON_DEFAULTS& out);
// "Client Detail" in the layout "%d;%s;%d;%d;%s".
void ParseClientDetail(const std::string& value, CLIENT_DETAIL& out);
// "Cross Currency Value": "<flag>:<text>".
void ParseCrossCurrency(const std::string& value, int& flag, std::string& text);
// What a logon read for `market` into the order-entry settings that the
// initiator, the order windows and the defaults dialog read
// (common/OrderEntrySettings.h and the self-trade-prevention default).
void PublishOrderEntrySettings(const LOGON_DEFAULTS& d, int market);
// A decimal number, else fallback.
int ReadInt(const std::string& text, int fallback);
// The first line of the MPP file as a number; 0 for no file, an empty line or
// a line that is not a number.
double ReadMPPFile(const std::string& path);
// Copies at most the first 48 bytes of source to destination (replacing it);
// nothing when the source does not open. 1 when copied.
int CopyPriceDiff(const std::string& source, const std::string& destination);

}  // namespace logondefaults
