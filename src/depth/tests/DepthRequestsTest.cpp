// Depth inquiry requests, the book converters and the local reply.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "common/CPrimaryInquiry.h"
#include "common/TransactionCodes.h"
#include "depth/CMBPFO.h"
#include "depth/DepthRecords.h"
#include "localdb/records/ContractRecords.h"

namespace {

INQ_CRITERIA_LEG Contract(int32_t token, const char* book, const char* auction = "") {
    INQ_CRITERIA_LEG c{};
    c.token = token;
    std::strcpy(c.symbol, "USDINR");
    std::strcpy(c.book_type_name, book);
    std::strcpy(c.auction_number, auction);
    return c;
}

std::vector<uint8_t> Pattern(size_t n, int16_t code) {
    std::vector<uint8_t> m(n);
    std::iota(m.begin(), m.end(), uint8_t{1});
    std::memcpy(m.data() + 10, &code, 2);
    return m;
}

}  // namespace

TEST(DepthRequests, BookTypeNames) {
    const struct {
        const char* name;
        int16_t type;
    } cases[] = {{"Regular Lot", 1}, {"Special Terms", 2}, {"Odd Lot", 5}, {"Retail Debt", 6},
                 {"Auction", 7},     {"Stop Loss", 0},     {"", 0},        {"Regular Lots", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPrimaryInquiry::BookTypeFromName(c.name, std::strlen(c.name)), c.type) << c.name;
    // A full-width name without its NUL is read within its field.
    const char full[14] = {'R', 'e', 'g', 'u', 'l', 'a', 'r', ' ', 'L', 'o', 't', 'X', 'Y', 'Z'};
    EXPECT_EQ(CPrimaryInquiry::BookTypeFromName(full, 11), 1);
    EXPECT_EQ(CPrimaryInquiry::BookTypeFromName(full, sizeof full), 0);
}

TEST(DepthRequests, GoldenBookRequest) {
    const INQ_CRITERIA_LEG c = Contract(0x01020304, "Auction", "12");
    const CPrimaryInquiry::REQUEST_BODY body = CPrimaryInquiry::BuildRequestBody(c);
    EXPECT_EQ(body.token, 0x01020304);
    EXPECT_EQ(body.book_type, 7);
    EXPECT_EQ(body.auction_number, 12);
    uint8_t r[CPrimaryInquiry::kBookRequestLength];
    CPrimaryInquiry::BuildBookRequest(TC_MBP_INQUIRY_REQ, body, c, r);
    uint8_t expected[48] = {};
    expected[8] = 'U';
    expected[9] = 'S';
    expected[10] = 1020 & 0xFF;  // header in the PC's order
    expected[11] = 1020 >> 8;
    expected[38] = 48;
    const uint8_t tail[] = {1, 2, 3, 4, 0, 7, 0, 12};
    std::memcpy(expected + 40, tail, sizeof tail);
    EXPECT_EQ(0, std::memcmp(r, expected, sizeof r));
}

TEST(DepthRequests, GoldenMarketRequest) {
    const INQ_CRITERIA_LEG c = Contract(70000, "Regular Lot");
    uint8_t r[CPrimaryInquiry::kMarketRequestLength];
    CPrimaryInquiry::BuildMarketRequest(c, 2, r);
    uint8_t expected[46] = {};
    expected[8] = 'U';
    expected[9] = 'S';
    expected[10] = 1000 & 0xFF;
    expected[11] = 1000 >> 8;
    expected[38] = 46;
    const uint8_t tail[] = {0x00, 0x01, 0x11, 0x70, 0, 2};
    std::memcpy(expected + 40, tail, sizeof tail);
    EXPECT_EQ(0, std::memcmp(r, expected, sizeof r));
}

TEST(DepthRequests, UnknownBookSendsZero) {
    const CPrimaryInquiry::REQUEST_BODY body = CPrimaryInquiry::BuildRequestBody(Contract(5, "Negotiated", "x"));
    EXPECT_EQ(body.book_type, 0);
    EXPECT_EQ(body.auction_number, 0);
}

TEST(BookConverter, TwiceRestoresAndTouchesOnlyItsFields) {
    for (int16_t code : {TC_MBP_INQUIRY_REPLY, TC_BCAST_MARKET_PICTURE}) {
        const size_t n = code == TC_BCAST_MARKET_PICTURE ? CMBPFO::kBookLength : CMBPFO::kReplyLength;
        const std::vector<uint8_t> original = Pattern(n, code);
        std::vector<uint8_t> m = original;
        ASSERT_EQ(CMBPFO::SwapBookPacket(m.data(), m.size()), 1);
        EXPECT_EQ(m[40], original[43]);  // token reversed
        EXPECT_EQ(m[44], original[45]);  // book type reversed
        EXPECT_EQ(m[56], original[56]);  // net change indicator untouched
        EXPECT_EQ(std::memcmp(m.data() + 74, original.data() + 74, 100), 0);  // levels left to the reader
        if (code == TC_MBP_INQUIRY_REPLY) {
            EXPECT_EQ(m[174], original[181]);
            EXPECT_EQ(m[196], original[199]);
        } else {
            EXPECT_EQ(m[376], original[383]);
            EXPECT_EQ(m[406], original[409]);
        }
        ASSERT_EQ(CMBPFO::SwapBookPacket(m.data(), m.size()), 1);
        EXPECT_EQ(m, original) << code;
    }
}

TEST(BookConverter, ShortMessageUntouched) {
    std::vector<uint8_t> m = Pattern(CMBPFO::kBookLength - 1, TC_BCAST_MARKET_PICTURE);
    const std::vector<uint8_t> original = m;
    EXPECT_EQ(CMBPFO::SwapBookPacket(m.data(), m.size()), 0);
    EXPECT_EQ(m, original);
    std::vector<uint8_t> reply = Pattern(CMBPFO::kReplyLength - 1, TC_MBP_INQUIRY_REPLY);
    EXPECT_EQ(CMBPFO::SwapBookPacket(reply.data(), reply.size()), 0);
}

TEST(LocalReply, MarketDataLocalLevelsAsStored) {
    MBP_INFO_FO info{};
    info.token = 35001;
    info.book_type = 1;
    info.trading_status = 2;
    info.volume_traded = 1234;
    info.last_traded_price = 835000000;
    info.net_change_indicator = '+';
    info.average_trade_price = 834000000;
    info.depth[0].quantity[3] = 9;  // stored big-endian
    info.depth[9].orders[1] = 3;
    info.total_buy_quantity = 1500.0;
    info.total_sell_quantity = 2500.0;
    info.high_price = 840000000;
    info.low_price = 830000000;
    uint8_t r[CMBPFO::kReplyLength];
    CMBPFO::BuildLocalReply(info, r);
    auto i32 = [&](size_t o) {
        int32_t v;
        std::memcpy(&v, r + o, 4);
        return v;
    };
    auto f64 = [&](size_t o) {
        double v;
        std::memcpy(&v, r + o, 8);
        return v;
    };
    int16_t code;
    std::memcpy(&code, r + 10, 2);
    EXPECT_EQ(code, TC_MBP_INQUIRY_REPLY);
    EXPECT_EQ(i32(40), 35001);
    EXPECT_EQ(i32(48), 1234);
    EXPECT_EQ(i32(52), 835000000);
    EXPECT_EQ(r[56], '+');
    EXPECT_EQ(i32(70), 834000000);
    EXPECT_EQ(r[74 + 3], 9);         // first buy level, as stored
    EXPECT_EQ(r[74 + 9 * 10 + 9], 3);  // last sell level's orders
    EXPECT_EQ(f64(174), 1500.0);
    EXPECT_EQ(f64(182), 2500.0);
    EXPECT_EQ(i32(192), 840000000);
    EXPECT_EQ(i32(196), 830000000);
}

TEST(DepthRecords, StatusLettersAndClearing) {
    const struct {
        int16_t status;
        char letter;
    } cases[] = {{1, 'P'}, {2, 'O'}, {3, 'S'}, {4, 'E'}, {0, 'x'}, {5, 'x'}};
    for (const auto& c : cases) EXPECT_EQ(SecurityStatusLetter(c.status, 'x'), c.letter) << c.status;
    const struct {
        int16_t book;
        int index;
    } books[] = {{1, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {0, -1}, {8, -1}};
    for (const auto& b : books) EXPECT_EQ(SecurityStatusIndex(b.book), b.index) << b.book;
    DEPTH_HEADER_BLOCK block;
    std::memset(&block, 0x5A, sizeof block);
    ClearHeaderBlock(block);
    EXPECT_EQ(block.net_change_indicator, ' ');
    EXPECT_EQ(block.auction_status, ' ');
    EXPECT_EQ(block.initiator_side, ' ');
    // Copied out first: the packed fields cannot be bound to a reference.
    const auto traded = block.total_traded_qty;
    const auto sells = block.total_sell_qty;
    EXPECT_EQ(traded, 0);
    EXPECT_EQ(sells, 0.0);
}
