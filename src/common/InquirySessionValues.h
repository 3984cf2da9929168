// The values of a market's session record that the inquiry, order book,
// trade book and position windows read under their own names, each at the
// place the logon or system reply stored it. One accessor per value, so that
// every reader takes it from the same field.
#pragma once

#include <cstdint>

#include "common/CMarketSession.h"

class InquirySessionValues {
public:
    // The branch number: logon reply 2301 (and 2311) bytes 112-113, the
    // branch that order and trade requests send.
    static int16_t BranchId(const CMarketSession& s) { return s.m_UserTraderNumber; }
    // The secondary user type (1 or 2 while the user acts for another user):
    // set from the user type of a control user's logon.
    static int16_t RemoteInquiryFlag(const CMarketSession& s) { return s.m_DealerUserType; }
    // Set while the user logged on as a dealer of a control user (2311).
    static int32_t DealerFlag(const CMarketSession& s) { return s.m_DealerLogonFlag; }
    // The dealer number the dealer logon typed.
    static int32_t DealerNumber(const CMarketSession& s) { return s.m_DealerId; }
    // The session level: logon reply byte 122.
    static int16_t SessionLevel(const CMarketSession& s) { return s.m_ReplyByte122; }
    // The view flag: logon reply byte 204.
    static int16_t ViewFlag(const CMarketSession& s) { return s.m_ReplyByte204; }
    // The cross-branch flag: logon reply byte 230.
    static int16_t CrossBranchFlag(const CMarketSession& s) { return s.m_ReplyByte230; }
    // The administrator-inquiry value: logon reply byte 231.
    static int16_t AdminInquiryValue(const CMarketSession& s) { return s.m_ReplyByte231; }
    // The snap-quote display time in seconds: system reply 1601, int32 at 66.
    static int32_t SnapQuoteSeconds(const CMarketSession& s) { return s.m_SystemValue66; }
};
