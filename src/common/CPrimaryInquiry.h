// The base of every inquiry task: the short-lived object through which an
// inquiry window opens a depth, market inquiry or spread window for the
// contract its criteria bar names, from local data or from a host reply.
// Also the byte-order routines of the market-by-price broadcast (7208); the
// relay of the market watch converts its private copies with them. Each
// converts, in place, the record count at offset 40 and the numeric fields of
// the records that lie wholly within `length` bytes, and returns how many it
// converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/InquiryRecords.h"
#include "common/TransactionCodes.h"

class CPrimaryInquiry {
public:
    virtual ~CPrimaryInquiry() = default;
    // Takes a reply and shows it at once (number 4: reply 1023); 1 done, 0 not.
    virtual int ShowReply(const uint8_t* reply, size_t length, int number) = 0;
    // A second start form; the inquiry window does not use it.
    virtual int StartSecondary(INQ_SECONDARY_RECORD record) = 0;
    // Starts a spread inquiry for both submitted legs (length 188); writes 1
    // shown, 0 nothing found or -1 another failure into *result.
    virtual int StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) = 0;
    // Starts an inquiry for one contract: *fromLocal 1 when the result window
    // is already open from local data, 0 when a host reply is awaited. 0 on failure.
    virtual int StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) = 0;
    // Keeps a copy of the host's reply (length bytes arrived).
    virtual void TakeReply(const uint8_t* reply, size_t length) = 0;
    // Opens the result window with the kept data; non-zero when shown.
    virtual int OpenResultWindow() = 0;

    int32_t m_InquiryKind = 0;  // the inquiry mode, set by the window before a start or a reply

    // The values of a depth inquiry request (1010, 1020) for a contract.
    struct REQUEST_BODY {
        int32_t token = 0;
        int16_t book_type = 0;
        int16_t auction_number = 0;
    };
    static constexpr size_t kBookRequestLength = 48;    // 1010, 1020
    static constexpr size_t kMarketRequestLength = 46;  // 1000

    // The book type number of a book type name as the criteria bar shows it;
    // 0 for any other name.
    static int16_t BookTypeFromName(const char* name, size_t width) {
        static constexpr struct {
            const char* name;
            int16_t type;
        } kBooks[] = {{"Regular Lot", 1}, {"Special Terms", 2}, {"Odd Lot", 5}, {"Retail Debt", 6}, {"Auction", 7}};
        if (name == nullptr) return 0;
        const std::string_view text(name, strnlen(name, width));
        for (const auto& book : kBooks)
            if (text == book.name) return book.type;
        return 0;
    }
    static REQUEST_BODY BuildRequestBody(const INQ_CRITERIA_LEG& contract) {
        REQUEST_BODY body;
        body.token = contract.token;
        const std::string auction(contract.auction_number,
                                  strnlen(contract.auction_number, sizeof contract.auction_number));
        body.auction_number = static_cast<int16_t>(std::atoi(auction.c_str()));
        body.book_type = BookTypeFromName(contract.book_type_name, sizeof contract.book_type_name);
        return body;
    }
    // A 1010 or 1020 request: the header in the PC's order (the transport
    // converts it), the symbol's first two characters at 8, the body big-endian.
    static void BuildBookRequest(int16_t code, const REQUEST_BODY& body, const INQ_CRITERIA_LEG& contract,
                                 uint8_t (&out)[kBookRequestLength]) {
        std::memset(out, 0, sizeof out);
        WriteHeader(code, static_cast<int16_t>(kBookRequestLength), contract, out);
        PutBig(out + 40, static_cast<uint32_t>(body.token), 4);
        PutBig(out + 44, static_cast<uint16_t>(body.book_type), 2);
        PutBig(out + 46, static_cast<uint16_t>(body.auction_number), 2);
    }
    // The 1000 request of a market inquiry.
    static void BuildMarketRequest(const INQ_CRITERIA_LEG& contract, int16_t marketType,
                                   uint8_t (&out)[kMarketRequestLength]) {
        std::memset(out, 0, sizeof out);
        WriteHeader(TC_MKT_INQUIRY_REQ, static_cast<int16_t>(kMarketRequestLength), contract, out);
        PutBig(out + 40, static_cast<uint32_t>(contract.token), 4);
        PutBig(out + 44, static_cast<uint16_t>(marketType), 2);
    }

    static constexpr size_t kMBPRecordSizeFO = 214;  // currency derivatives
    static constexpr size_t kMBPRecordSizeCM = 192;  // capital market
    static constexpr size_t kMBPRecordsOffset = 42;

    static int SwapMBPBroadcastFO(uint8_t* message, size_t length) {
        static constexpr Field kFields[] = {{0, 4},   {4, 2},   {6, 2},   {8, 4},   {12, 4},  {18, 4},
                                            {22, 4},  {26, 4},  {30, 4},  {176, 2}, {178, 2}, {180, 8},
                                            {188, 8}, {198, 4}, {202, 4}, {206, 4}, {210, 4}};
        return Swap(message, length, kMBPRecordSizeFO, kFields, sizeof kFields / sizeof kFields[0]);
    }
    static int SwapMBPBroadcastCM(uint8_t* message, size_t length) {
        static constexpr Field kFields[] = {{0, 2},   {2, 2},   {4, 2},   {6, 4},   {10, 4},  {16, 4},
                                            {20, 4},  {24, 4},  {28, 4},  {154, 2}, {156, 2}, {158, 8},
                                            {166, 8}, {176, 4}, {180, 4}, {184, 4}, {188, 4}};
        return Swap(message, length, kMBPRecordSizeCM, kFields, sizeof kFields / sizeof kFields[0]);
    }
    // The number of whole records a 7208 of `length` bytes holds for its
    // (already converted) count; 0 for a negative count or a short message.
    static int WholeRecords(int16_t count, size_t length, size_t recordSize) {
        if (count <= 0 || length < kMBPRecordsOffset) return 0;
        const size_t fit = (length - kMBPRecordsOffset) / recordSize;
        return static_cast<int>(static_cast<size_t>(count) < fit ? static_cast<size_t>(count) : fit);
    }

private:
    static void WriteHeader(int16_t code, int16_t length, const INQ_CRITERIA_LEG& contract, uint8_t* out) {
        out[8] = static_cast<uint8_t>(contract.symbol[0]);
        out[9] = contract.symbol[0] ? static_cast<uint8_t>(contract.symbol[1]) : 0;
        std::memcpy(out + 10, &code, 2);
        std::memcpy(out + 38, &length, 2);
    }
    static void PutBig(uint8_t* p, uint32_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
    }
    struct Field {
        size_t offset;
        size_t width;
    };
    static void Reverse(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
    }
    static int Swap(uint8_t* message, size_t length, size_t recordSize, const Field* fields, size_t n) {
        if (message == nullptr || length < kMBPRecordsOffset) return 0;
        Reverse(message + 40, 2);
        int16_t count = static_cast<int16_t>(message[40] | (message[41] << 8));
        const int whole = WholeRecords(count, length, recordSize);
        for (int r = 0; r < whole; ++r) {
            uint8_t* record = message + kMBPRecordsOffset + static_cast<size_t>(r) * recordSize;
            for (size_t f = 0; f < n; ++f) Reverse(record + fields[f].offset, fields[f].width);
        }
        return whole;
    }
};

// A task started only from one contract: a reply shown at once, the second
// start form and a spread start each answer 1 and do nothing.
class CContractInquiry : public CPrimaryInquiry {
public:
    int ShowReply(const uint8_t*, size_t, int) override { return 1; }
    int StartSecondary(INQ_SECONDARY_RECORD) override { return 1; }
    int StartFromSpread(const INQ_CRITERIA_LEG*, int, int16_t*) override { return 1; }
};

// The task of each inquiry mode, registered at start-up by the subsystem that
// owns it, so that the inquiry window makes tasks without knowing their
// classes. A mode without a creator has no task.
using InquiryTaskCreator = std::function<std::unique_ptr<CPrimaryInquiry>()>;

inline constexpr int kInquiryModeCount = 12;

inline InquiryTaskCreator* InquiryTaskSlot(int mode) {
    static InquiryTaskCreator table[kInquiryModeCount];
    return mode >= 0 && mode < kInquiryModeCount ? &table[mode] : nullptr;
}

// An empty creator takes the mode's registration back.
inline void RegisterInquiryTask(int mode, InquiryTaskCreator creator) {
    if (InquiryTaskCreator* slot = InquiryTaskSlot(mode)) *slot = std::move(creator);
}

// A new task of the mode; null when none is registered.
inline std::unique_ptr<CPrimaryInquiry> CreateInquiryTask(int mode) {
    InquiryTaskCreator* slot = InquiryTaskSlot(mode);
    return slot && *slot ? (*slot)() : nullptr;
}
