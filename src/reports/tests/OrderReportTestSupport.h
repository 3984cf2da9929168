// The data records of the order and trade reports built as the host sends
// them: the record head (branch, its name, the entry count) and the 166-byte
// order, 200-byte spread order and 96-byte trade entries, numbers big-endian
// and the flag fields byte 0 first.
#pragma once

#include <string>
#include <vector>

#include "reports/tests/FOReportTestSupport.h"

namespace fotest {

// Defaults describe a future: strike -1 with option type "XX". An option sets both, and its strike
// is scaled like a price, so 900000000 with "CE" is the 90.00 call.
struct Contract {
    std::string instrument = "FUTCUR", symbol = "USDINR";
    int32_t expiry = 0;
    int32_t strike = -1;
    std::string option = "XX";
    int16_t caLevel = 0;
};

// Defaults make one valid order, so a test sets only what it checks. Side 1 buys and 2 sells.
// Prices count ten-millionths of a rupee: 832500000 is 83.25, and 1000 of them give the value
// 83250.00 that the tests expect.
struct OrderEntry {
    Contract contract;
    int16_t marketType = 1;
    // A double holds whole numbers exactly only up to 2^53, about 9.0e15. The default of sixteen
    // digits fits, but 123456789012345678 becomes 123456789012345680.
    double number = 1000000000000001.0;
    int32_t quantity = 1000, balance = 1000, disclosed = 0, displayed = 0;
    // goodTill is a day in seconds, as expiry is: five days after 17 December is that day plus 5 *
    // 86400. Zero means no date.
    int32_t price = 832500000, trigger = 0, minFill = 0, goodTill = 0;
    std::string account = "ACC1", remarks;
    char openClose = 'O', cover = ' ';
    std::string participant = "PART1";
    int32_t entryTime = 0;
    std::string dealerName = "DEALER ONE";
    int32_t dealer = 1001;
    int16_t side = 1, activity = 0, proClient = 1;
    int32_t by = 0;
    uint8_t activityFlags = 0;
    uint8_t flags0 = 0, flags1 = 0;
    // The spread order's second leg.
    Contract second;
    // Written by SpreadOrders alone, as are the second contract and the two fields below; Orders
    // drops them. It has the scale of a price, so 2500000 reads 0.2500000.
    int32_t difference = 0;
    char openClose2 = 'O', cover2 = ' ';
};

struct TradeEntry {
    Contract contract;
    int16_t marketType = 1;
    int32_t quantity = 100, price = 832500000;
    double order = 1000000000000001.0;
    int32_t dealer = 1001;
    int16_t side = 1;
    std::string account = "ACC1", participant = "PART1";
    uint8_t flags = 0x80;  // open
    // Unlike an order's activity, which starts at 0, a plain fill has 2. The tests use 5 for a
    // modified fill, 6 for a cancelled one and 7 for one the report skips.
    int16_t activity = 2;
    int32_t number = 5001, time = 0;
};

// Fills 28 bytes from `at`, so the caller's own fields start at `at + 28`.
inline void PutContract(Record& r, size_t at, const Contract& c) {
    r.Text(at, 6, c.instrument).Text(at + 6, 10, c.symbol).I32(at + 16, c.expiry).I32(at + 20, c.strike);
    r.Text(at + 24, 2, c.option).I16(at + 26, c.caLevel);
}

// A data record of `code`: branch 42, its name 44, `count` (the entries'
// number unless given) at 70, the entries from 72.
inline Record DataRecord(int16_t code, int16_t branch, const std::string& branchName, size_t entries,
                         size_t entrySize, int count = -1) {
    // The size follows the entries passed in, never `count`. Three orders of 166 bytes with a
    // count of 5 give 570 bytes whose head still names 5, which is how a record that ends early is
    // built.
    Record r(code, 72 + entries * entrySize, 'R');
    // Only a negative count means "use the real number"; an explicit 0 is written as 0.
    r.I16(42, branch).Text(44, 25, branchName).I16(70, static_cast<int16_t>(count < 0 ? entries : count));
    return r;
}

// Writes exactly 166 bytes, the last at `at + 165`. Both order records share this layout, so
// moving an offset here changes the spread log's first leg too.
inline void PutOrder(Record& r, size_t at, const OrderEntry& o) {
    PutContract(r, at, o.contract);
    r.I16(at + 28, o.marketType).F64(at + 30, o.number).I32(at + 38, o.quantity).I32(at + 42, o.balance);
    r.I32(at + 46, o.disclosed).I32(at + 50, o.displayed).I32(at + 54, o.price).I32(at + 58, o.trigger);
    r.I32(at + 62, o.minFill).I32(at + 66, o.goodTill).Text(at + 70, 10, o.account).Text(at + 80, 24, o.remarks);
    r.Byte(at + 104, o.openClose).Byte(at + 105, o.cover).Text(at + 106, 12, o.participant);
    r.I32(at + 118, o.entryTime).Text(at + 122, 26, o.dealerName).I32(at + 148, o.dealer);
    r.I16(at + 152, o.side).I16(at + 154, o.activity).I16(at + 156, o.proClient).I32(at + 158, o.by);
    r.Byte(at + 162, static_cast<char>(o.activityFlags)).Byte(at + 163, 0);
    r.Byte(at + 164, static_cast<char>(o.flags0)).Byte(at + 165, static_cast<char>(o.flags1));
}

inline Bytes Orders(int16_t code, int16_t branch, const std::vector<OrderEntry>& entries, int count = -1,
                    const std::string& branchName = "MAIN BRANCH") {
    Record r = DataRecord(code, branch, branchName, entries.size(), 166, count);
    for (size_t i = 0; i < entries.size(); ++i) PutOrder(r, 72 + 166 * i, entries[i]);
    return r.b;
}

inline Bytes SpreadOrders(int16_t branch, const std::vector<OrderEntry>& entries,
                          const std::string& branchName = "MAIN BRANCH") {
    // Takes no count, so the head always matches the entries. A test that needs another count
    // builds the head with DataRecord and copies the entries in from byte 72.
    Record r = DataRecord(1992, branch, branchName, entries.size(), 200);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 72 + 200 * i;
        PutOrder(r, at, entries[i]);
        // The second leg follows the whole order: 166 + 28 puts the difference at 194, and the two
        // single bytes end the entry at 199.
        PutContract(r, at + 166, entries[i].second);
        r.I32(at + 194, entries[i].difference).Byte(at + 198, entries[i].openClose2).Byte(at + 199, entries[i].cover2);
    }
    return r.b;
}

inline Bytes Trades(int16_t code, int16_t branch, const std::vector<TradeEntry>& entries, int count = -1,
                    const std::string& branchName = "MAIN BRANCH") {
    Record r = DataRecord(code, branch, branchName, entries.size(), 96, count);
    for (size_t i = 0; i < entries.size(); ++i) {
        const TradeEntry& t = entries[i];
        const size_t at = 72 + 96 * i;
        PutContract(r, at, t.contract);
        r.I16(at + 28, t.marketType).I32(at + 30, t.quantity).I32(at + 34, t.price).F64(at + 38, t.order);
        r.I32(at + 46, t.dealer).I16(at + 50, t.side).Text(at + 52, 10, t.account).Text(at + 62, 12, t.participant);
        // No TradeEntry field feeds bytes 74 to 83 or byte 85, so they are the same in every fill.
        r.Text(at + 74, 6, "").I32(at + 80, 0).Byte(at + 84, static_cast<char>(t.flags)).Byte(at + 85, 0);
        r.I16(at + 86, t.activity).I32(at + 88, t.number).I32(at + 92, t.time);
    }
    return r.b;
}

}  // namespace fotest
