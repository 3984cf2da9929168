// What the terminal knows about the user's session in one market: the
// answers of the logon, the state of the logon and of the message download,
// the market and system status the host reported, the password verifier.
// The session object holds one per market (0 CM, 1 CD) for the whole run.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

// One entry of the system-information list (reply 1111, broadcast 7203).
struct SYSTEM_INFO_ENTRY {
    int16_t code;
    char text[21];  // at most 15 characters used
    char filler;
    int32_t value;  // the host's value / 100
};
static_assert(sizeof(SYSTEM_INFO_ENTRY) == 28);

class CMarketSession {
public:
    static constexpr int kSystemInfoEntries = 20;

    CMarketSession() { ClearAll(); }
    virtual ~CMarketSession() = default;
    CMarketSession(const CMarketSession&) = delete;
    CMarketSession& operator=(const CMarketSession&) = delete;

    // Back to the state before a logon. The user type reads 0 afterwards
    // (the logon view sets -1 itself); the four system flags and system
    // value 74 read -1.
    void Reset() {
        m_LoggedOn.store(0);
        m_LogonInProgress.store(0);
        m_DownloadComplete.store(0);
        m_HostTimeOffset.store(0);
        ClearLogonFields();   // fields 1-25
        ClearSystemFields();  // fields 26-38
        std::memset(m_SystemInfo, 0, sizeof(m_SystemInfo));
        m_DealerUserType = 0;
        m_DealerId = 0;
        std::memset(m_MemberIdTyped, 0, sizeof(m_MemberIdTyped));
        for (int16_t& f : m_SystemFlagsHigh) f = -1;
        m_SystemValue74 = -1;
        m_MarketPriceProtection = 0;
        m_Batch1EndTime = 0;
    }

    // 1 normal market eligibility (logon reply byte 200, bit 0x80)
    int16_t m_NormalMarketEligibility;
    int16_t m_OddLotMarketEligibility;       // 2: bit 0x40
    int16_t m_RetailDebtMarketEligibility;   // 3: bit 0x20
    int16_t m_AuctionMarketEligibility;      // 4: bit 0x10
    char m_TurnoverState;                    // 5: reply byte 198; 'D' deactivated, 'A' reactivated
    int16_t m_UserCategory;                  // 6: reply 202-203
    uint8_t m_ReplyByte204;                  // 7
    int32_t m_LogonTime;                     // 8: exchange time of the reply's header time stamp
    char m_LogonDateText[12];                // 9: "%02d%03s%04d"
    int32_t m_UserId;                        // 10: reply 40; the dealer id for user types 1 and 2
    int32_t m_LogonUserId;                   // 11: reply 40, kept
    int16_t m_UserTraderNumber;              // 12: reply 112
    int32_t m_ReplyValue118;                 // 13: the host's database date
    uint8_t m_ReplyByte122;                  // 14
    uint8_t m_ReplyByte199;
    uint8_t m_MsgDownloadPoint[8];           // 15: reply 176-183
    char m_MemberNameText[50];               // 16: reply 123-172
    char m_UserName[26];                     // 17: reply 76-101
    int16_t m_DealerLogonUserType;           // 18: reply 2311 offset 174
    int16_t m_UserType;                      // 19: 0 dealer ... 6 administrator
    // 20: the salted one-way verifier of the logon password (hex text and a
    // zero), made when the logon is confirmed and checked by the screen lock;
    // the password itself is not kept.
    char m_PasswordVerifier[97];
    double m_UserLimitValues[2];             // 21
    char m_MemberId[6];                      // 22: five characters and a zero
    int32_t m_DealerLogonFlag;               // 23
    int16_t m_SystemFlag80;                  // 24
    char m_NameText[25];                     // 25: reply 205-229
    uint8_t m_ReplyByte230;                  // reply byte 230 (2301 and 2311): the cross-branch flag
    uint8_t m_ReplyByte231;                  // reply byte 231: the administrator-inquiry value
    int16_t m_ExerciseMarketStatus[4];       // 26
    int16_t m_PLMarketStatus[4];             // 27: position liquidation
    int16_t m_SystemValue100;                // 28
    int16_t m_MarketStatus[4];               // 29: normal market, market types 1-4
    int32_t m_SystemValue66;                 // 30
    int16_t m_SystemValues70[9];             // 31: the ninth is the time-out period
    int32_t m_SystemValues88[2];             // 32: offsets 88 and 92
    int16_t m_SystemValue96;                 // 33
    int16_t m_SystemFlag02;                  // 34
    int32_t m_SystemValue102;                // 35
    char m_SystemFlagChar;                   // 36: '0'..'3'
    uint8_t m_SystemByte64;                  // 37
    int16_t m_SystemHeaderMark;              // 38: message streams of the download
    // 39: seconds host ahead of PC at logon; the utility's exchange "now" of
    // every thread reads it.
    std::atomic<int64_t> m_HostTimeOffset;
    std::atomic<int32_t> m_LoggedOn;         // 40: read by every thread
    std::atomic<int32_t> m_LogonInProgress;  // 41
    std::atomic<int32_t> m_DownloadComplete; // 42: read by the connection windows' threads
    SYSTEM_INFO_ENTRY m_SystemInfo[kSystemInfoEntries];  // 43
    int16_t m_DealerUserType;                // 44
    int32_t m_DealerId;                      // 45
    char m_MemberIdTyped[10];                // 46
    int16_t m_SystemFlagsHigh[4];            // 47: bits 0x10, 0x20, 0x40, 0x80
    // 48: system reply offset 74 x 1000. 32 bits: 16 would overflow above 65.
    int32_t m_SystemValue74;
    double m_MarketPriceProtection;          // 49
    // CD: the batch-1 end time, stored as the user's "Batch1EndTime" at the
    // first logon and compared by the database's new-day check.
    int32_t m_Batch1EndTime = 0;
    // The good-till permission of the market (0: GTDT, GTD and GTC are not
    // offered). No reply stored here carries it yet: it stays 1.
    int16_t m_GoodTillPermission = 1;
    // 'N' once the last message of the exchange-defined portfolios' download
    // has been taken (the security list page marks it); 0 before.
    char m_PortfolioDownloadFlag = 0;
    // Set when a successful logon reply of the market is stored, with the
    // user id and branch id it carried; kept through log-offs for the rest of
    // the run (the online backup's lines name the last logon's user).
    int32_t m_LogonReplyReceived = 0;
    int32_t m_ReplyUserId = 0;
    int16_t m_ReplyBranchId = 0;

private:
    void ClearLogonFields() {
        m_NormalMarketEligibility = m_OddLotMarketEligibility = 0;
        m_RetailDebtMarketEligibility = m_AuctionMarketEligibility = 0;
        m_TurnoverState = 0;
        m_UserCategory = 0;
        m_ReplyByte204 = 0;
        m_LogonTime = 0;
        std::memset(m_LogonDateText, 0, sizeof(m_LogonDateText));
        m_UserId = m_LogonUserId = 0;
        m_UserTraderNumber = 0;
        m_ReplyValue118 = 0;
        m_ReplyByte122 = m_ReplyByte199 = 0;
        std::memset(m_MsgDownloadPoint, 0, sizeof(m_MsgDownloadPoint));
        std::memset(m_MemberNameText, 0, sizeof(m_MemberNameText));
        std::memset(m_UserName, 0, sizeof(m_UserName));
        m_DealerLogonUserType = m_UserType = 0;
        std::memset(m_PasswordVerifier, 0, sizeof(m_PasswordVerifier));
        m_UserLimitValues[0] = m_UserLimitValues[1] = 0;
        std::memset(m_MemberId, 0, sizeof(m_MemberId));
        m_DealerLogonFlag = 0;
        m_SystemFlag80 = 0;
        std::memset(m_NameText, 0, sizeof(m_NameText));
        m_ReplyByte230 = m_ReplyByte231 = 0;
    }
    void ClearSystemFields() {
        for (int i = 0; i < 4; ++i) m_ExerciseMarketStatus[i] = m_PLMarketStatus[i] = m_MarketStatus[i] = 0;
        m_SystemValue100 = 0;
        m_SystemValue66 = 0;
        for (int16_t& v : m_SystemValues70) v = 0;
        m_SystemValues88[0] = m_SystemValues88[1] = 0;
        m_SystemValue96 = m_SystemFlag02 = 0;
        m_SystemValue102 = 0;
        m_SystemFlagChar = 0;
        m_SystemByte64 = 0;
        m_SystemHeaderMark = 0;
    }
    // Construction: every field zero, the flags too.
    void ClearAll() {
        ClearLogonFields();
        ClearSystemFields();
        m_HostTimeOffset.store(0);
        m_LoggedOn.store(0);
        m_LogonInProgress.store(0);
        m_DownloadComplete.store(0);
        std::memset(m_SystemInfo, 0, sizeof(m_SystemInfo));
        m_DealerUserType = 0;
        m_DealerId = 0;
        std::memset(m_MemberIdTyped, 0, sizeof(m_MemberIdTyped));
        for (int16_t& f : m_SystemFlagsHigh) f = 0;
        m_SystemValue74 = 0;
        m_MarketPriceProtection = 0;
    }
};
