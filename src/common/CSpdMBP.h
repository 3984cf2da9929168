// The spread market-by-price inquiry task and the spread depth message it
// and the spread depth window read: the 204-byte layout of the broadcast
// 7211 and of the reply 1023, its byte-order routine (also run by the market
// watch decoder on its own copies), its conversion into the stored spread
// market record and the 1022 request that asks the host for one pair.
// The byte-order routine is defined here; the task's other operations live
// with the spread windows (src/spread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/CPrimaryInquiry.h"
#include "common/InquiryRecords.h"

#pragma pack(push, 1)
// One level of a spread depth message as the host sends it.
struct BCAST_7211_LEVEL {
    int16_t orders;
    int32_t quantity;
    int32_t price_diff;  // 1/10,000,000
};
static_assert(sizeof(BCAST_7211_LEVEL) == 10);

// The spread depth broadcast 7211 and the spread depth reply 1023.
struct BCAST_7211 {
    uint8_t header[40];  // converted by the connection window: code at 10, error at 12
    int32_t token1;
    int32_t token2;
    int16_t value48;
    int16_t value50;
    int32_t value52;
    int32_t traded_quantity;
    double value60;
    BCAST_7211_LEVEL buy[5];
    BCAST_7211_LEVEL sell[5];
    double total_buy_quantity;
    double total_sell_quantity;
    int32_t open_diff;
    int32_t high_diff;
    int32_t low_diff;
    int32_t last_diff;
    int32_t value200;
};
static_assert(sizeof(BCAST_7211) == 204);
static_assert(offsetof(BCAST_7211, buy) == 68 && offsetof(BCAST_7211, sell) == 118);
static_assert(offsetof(BCAST_7211, total_buy_quantity) == 168 && offsetof(BCAST_7211, value200) == 200);

// One leg of the spread depth request.
struct SPD_MBP_REQ_LEG {
    int32_t token;
    char instrument[6];  // blank-padded
    char symbol[10];     // blank-padded
    int32_t expiry;      // exchange time of 14:30 on the expiry date
    int32_t strike;      // host units; -1 for a futures leg
    char option_type[2];
    int16_t zero;
    char xx[2];  // "XX"
};
static_assert(sizeof(SPD_MBP_REQ_LEG) == 34);

// The spread depth request 1022 (TC_SPD_MBP_REQ); the code's name is the
// transaction code's, so the record carries this one.
struct SPD_MBP_REQ {
    uint8_t header[40];  // code 1022 at 10, length 112 at 38
    int32_t user_id;
    SPD_MBP_REQ_LEG legs[2];
};
static_assert(sizeof(SPD_MBP_REQ) == 112);
#pragma pack(pop)

// The two legs that the inquiry window hands to a spread task.
struct SPD_COMBINATION {
    INQ_CRITERIA_LEG legs[2];
};
static_assert(sizeof(SPD_COMBINATION) == 188);

struct ldb_spmkt_info;  // the stored spread market record (192 bytes)

class CSpdMBP : public CPrimaryInquiry {
public:
    static constexpr size_t kMessageLength = sizeof(BCAST_7211);

    // Converts in place every field of the body (40 to 203, level fields
    // one by one); the header is left alone. 1 when done, 0 (nothing
    // touched) for a message shorter than 204 bytes.
    static int SwapBookBytes(uint8_t* message, size_t length) {
        if (message == nullptr || length < kMessageLength) return 0;
        Swap32(message + 40);
        Swap32(message + 44);
        Swap16(message + 48);
        Swap16(message + 50);
        Swap32(message + 52);
        Swap32(message + 56);
        Swap64(message + 60);
        for (uint8_t* p = message + 68; p < message + 168; p += 10) {  // the ten levels, buys then sells
            Swap16(p);
            Swap32(p + 2);
            Swap32(p + 6);
        }
        Swap64(message + 168);
        Swap64(message + 176);
        for (uint8_t* p = message + 184; p < message + 204; p += 4) Swap32(p);
        return 1;
    }

    // Zeroes the record and fills it from an already converted message;
    // with negateBuy each buy level's price difference is stored negated.
    static void ConvertBook(const BCAST_7211& message, ldb_spmkt_info& record, int negateBuy);
    // True when the record's leg tokens are the combination's, in this order or crossed.
    static bool MatchesCombination(const ldb_spmkt_info& record, const SPD_COMBINATION& combination);
    // The spread depth window's path for a message still in the host's
    // order (its header converted), in one pass: when the message's leg
    // tokens match the combination, fills the record exactly as swapping,
    // converting and matching would and returns true. Otherwise, or for a
    // message shorter than 204 bytes, returns false with the record
    // untouched. The message is only read, each field once.
    static bool ConvertMatchingBook(const uint8_t* message, size_t length, const SPD_COMBINATION& combination,
                                    ldb_spmkt_info& record, int negateBuy);
    // The 1022 for a combination, its body in the host's order.
    static void BuildRequest(const SPD_COMBINATION& combination, int32_t userId, SPD_MBP_REQ& out);

    // The task: only the spread start is used; the other slots answer 0.
    int ShowReply(const uint8_t*, size_t, int) override { return 0; }
    int StartSecondary(INQ_SECONDARY_RECORD) override { return 0; }
    int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) override;
    int StartFromContract(INQ_CRITERIA_LEG, int32_t*) override { return 0; }
    void TakeReply(const uint8_t*, size_t) override {}
    int OpenResultWindow() override { return 0; }

    // Posts the 1022 for the kept combination; true when posted.
    bool SendInquiry();

    const SPD_COMBINATION& GetCombination() const { return m_Combination; }

private:
    // Fields may sit at any offset: each is read and written through memcpy.
    static void Swap16(uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        v = __builtin_bswap16(v);
        std::memcpy(p, &v, 2);
    }
    static void Swap32(uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        v = __builtin_bswap32(v);
        std::memcpy(p, &v, 4);
    }
    static void Swap64(uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        v = __builtin_bswap64(v);
        std::memcpy(p, &v, 8);
    }

    SPD_COMBINATION m_Combination{};
    uint8_t m_Record[192] = {};  // the stored record when one was found
};
