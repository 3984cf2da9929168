// The conversion of host order messages into order and auction order rows,
// with the entry and version times taken from the stored current version.
#include <gtest/gtest.h>

#include <cstring>

#include "localdb/LdbRuntimeReader.h"
#include "localdb/tests/OrderTestDb.h"
#include "runtime/CUtility.h"

using namespace ordertest;

namespace {

// A host order message: big-endian numbers at their offsets.
class HostMessage {
public:
    // Bytes that no setter touches stay zero, so a test has to set just the fields it cares about.
    HostMessage() { std::memset(bytes_, 0, sizeof bytes_); }
    void Code(int16_t tc) { std::memcpy(bytes_ + 10, &tc, 2); }  // header: PC order
    void I16(size_t at, int16_t v) { Put(at, &v, 2); }
    void I32(size_t at, int32_t v) { Put(at, &v, 4); }
    void F64(size_t at, double v) { Put(at, &v, 8); }
    // Copies no terminator and no padding: a shorter text written over a longer one leaves the old
    // tail, so callers pass the blanks themselves.
    void Text(size_t at, const char* t) { std::memcpy(bytes_ + at, t, std::strlen(t)); }
    void Byte(size_t at, uint8_t b) { bytes_[at] = b; }
    // The order flags word lies least significant byte first.
    void Flags(uint16_t f) {
        // For 0x0110 this stores 0x10 at 164 and 0x01 at 165, the reverse of what I16 would write.
        bytes_[164] = static_cast<uint8_t>(f);
        bytes_[165] = static_cast<uint8_t>(f >> 8);
    }
    const void* Data() const { return bytes_; }

private:
    void Put(size_t at, const void* v, size_t n) {
        const auto* p = static_cast<const uint8_t*>(v);
        // Reverses the bytes of a little-endian value: I16(84, 3) stores 0 at 84 and 3 at 85.
        for (size_t i = 0; i < n; ++i) bytes_[at + i] = p[n - 1 - i];
    }
    uint8_t bytes_[320];
};

// The common starting message. Tests vary the code, book and flags here and overwrite other fields
// through the setters afterwards.
HostMessage BuyOrder(int16_t code, int16_t book, int16_t flags) {
    HostMessage m;
    m.Code(code);
    m.F64(98, 1234567.0);
    m.Text(58, "FUTCUR");
    m.Text(64, "USDINR    ");
    m.I32(74, 900000);
    m.I32(78, -1);
    m.Text(82, "XX");
    m.I16(84, 3);
    m.Text(86, "CB001");
    m.Text(106, "ACC1      ");
    m.I16(116, book);
    m.I16(118, 1);  // buy
    m.I32(120, 10);
    m.I32(124, 11);
    m.I32(128, 60);
    m.I32(132, 100);
    m.I32(140, 1000);
    m.I32(144, 990);
    // The halves differ, 5 high and 7 low, so a test can tell which one was read.
    m.I32(148, 0x00050007);
    // Differs from the price of 1000, so that mixing up price and trigger would show.
    m.I32(152, 777);
    m.I32(156, 5);
    m.I32(160, 888);
    m.Flags(static_cast<uint16_t>(flags));
    m.I32(168, 42);
    m.Text(172, "MEMB1");
    m.Text(177, "remarks here            ");
    m.Byte(201, 'O');
    m.Text(202, "PART01      ");
    m.I16(214, 2);
    m.Byte(218, 0x3);
    m.Byte(219, 'P');
    // Ten characters with no terminator, which is why the test compares pan by length and not as a
    // C string.
    m.Text(240, "TEXT  10  ");
    return m;
}

class HostConvertTest : public OrderDbTest {
protected:
    CUtility util_;
    CLdbRuntimeReader reader_{db_};
};

TEST_F(HostConvertTest, OrderMessageFillsTheOrderRow) {
    // Conversion looks up stored orders through this reader, which works on the same database the
    // test writes to.
    util_.SetDbReader(&reader_);
    const HostMessage m = BuyOrder(2073, 3, 0x0110);
    ldb_order_info r{};
    util_.HostOrderToDisplay(m.Data(), &r);
    EXPECT_EQ(r.order_number, 1234567.0);
    EXPECT_STREQ(r.instrument_name, "FUTCUR");
    EXPECT_STREQ(r.symbol, "USDINR");
    EXPECT_STREQ(r.series, "XX");
    EXPECT_EQ(r.expiry_date, 900000);
    EXPECT_EQ(r.ca_level, 3);
    EXPECT_EQ(r.signed_price, -1000);         // a buy is stored negated
    EXPECT_EQ(r.signed_trigger_price, -990);  // stop-loss book
    EXPECT_EQ(r.all_or_none, '0');            // stop-loss without bit 0x1
    EXPECT_EQ(r.minimum_fill_quantity, 5);
    EXPECT_EQ(r.quantity_remaining, 60);
    EXPECT_EQ(r.market_type, 1);
    EXPECT_EQ(r.confirmation_flag, 1);
    EXPECT_EQ(r.yes_no_flag, 'Y');
    EXPECT_EQ(r.validity, '3');
    EXPECT_EQ(r.price_kind, '0');
    EXPECT_EQ(r.cover_uncover, 'U');
    EXPECT_EQ(r.giveup_state, 'P');
    EXPECT_EQ(r.confirmation_value_290, 3);
    EXPECT_STREQ(r.participant_code, "PART01");
    EXPECT_STREQ(r.remarks, "remarks here");
    EXPECT_EQ(std::string(r.pan, 10), "TEXT  10  ");  // not trimmed
    EXPECT_EQ(r.counter_broker_id[0], '\0');                            // only for the negotiated book
    // No order is stored in this test, so both times come from the message: 777 is at offset 152,
    // and 888 at 160 must not appear.
    EXPECT_EQ(r.entry_time, 777);
    EXPECT_EQ(r.version_time, 777);

    // A sell of the normal book: price as it is, no trigger.
    HostMessage sell = BuyOrder(2073, 1, 0x0001);
    // Overwrites the buy side set by BuyOrder; the price of 1000 then keeps its sign.
    sell.I16(118, 2);
    ldb_order_info s{};
    util_.HostOrderToDisplay(sell.Data(), &s);
    EXPECT_EQ(s.signed_price, 1000);
    EXPECT_EQ(s.signed_trigger_price, 0);
    EXPECT_EQ(s.all_or_none, '1');
    // The message still carries 5 at offset 156, yet a normal book order must show 0.
    EXPECT_EQ(s.minimum_fill_quantity, 0);
}

TEST_F(HostConvertTest, LaterMessagesKeepTheStoredTimes) {
    util_.SetDbReader(&reader_);
    // The number must equal the one BuyOrder puts at offset 98, or the lookup finds nothing. The
    // times 111 and 222 differ from the message's 777, so each result shows its source.
    ldb_order_info stored = Order(1234567.0, 1, 1000, 50);
    stored.entry_time = 111;
    stored.version_time = 222;
    ASSERT_EQ(db_.AddOrdTrdLDB(&stored, 1), 0);

    ldb_order_info mod{};
    // Code 2074 takes the entry time from the stored order but the version time from the message.
    util_.HostOrderToDisplay(BuyOrder(2074, 1, 0).Data(), &mod);
    EXPECT_EQ(mod.entry_time, 111);
    EXPECT_EQ(mod.version_time, 777);

    ldb_order_info keep{};
    // Code 2075 takes both times from the stored order, so 777 is not used.
    util_.HostOrderToDisplay(BuyOrder(2075, 1, 0).Data(), &keep);
    EXPECT_EQ(keep.entry_time, 111);
    EXPECT_EQ(keep.version_time, 222);

    // No stored order: both stay as they were.
    HostMessage other = BuyOrder(2074, 1, 0);
    other.F64(98, 99.0);
    ldb_order_info none{};
    // Nonzero starting values show that the times are left alone; zeros could not be told from a
    // cleared row.
    none.entry_time = 5;
    none.version_time = 6;
    util_.HostOrderToDisplay(other.Data(), &none);
    EXPECT_EQ(none.entry_time, 5);
    EXPECT_EQ(none.version_time, 6);
}

TEST_F(HostConvertTest, AuctionMessageFillsTheAuctionRow) {
    util_.SetDbReader(&reader_);
    ldb_auction_order_info stored{};
    stored.row_kind = 1;
    stored.order_number = 1234567.0;
    stored.entry_time = 333;
    ASSERT_EQ(db_.AddAuctionOrdTrdLDB(&stored, 1), 0);

    HostMessage m = BuyOrder(2074, 7, 0x0040);
    ldb_auction_order_info r{};
    EXPECT_EQ(util_.HostTradeToDisplay(m.Data(), &r), 3);
    // The message says XX and 900000, but the auction row is expected to hold GS and -1 instead.
    EXPECT_STREQ(r.series, "GS");
    EXPECT_EQ(r.expiry_date, -1);
    EXPECT_EQ(r.order_key_part, 7);  // low half of the value at 148
    const int16_t auction = r.auction_number;
    EXPECT_EQ(auction, 7);
    EXPECT_EQ(r.good_till_date, 0);
    EXPECT_EQ(r.market_type, 4);
    EXPECT_EQ(r.price_kind, '2');
    // Taken from the stored auction row, as the message itself carries 777.
    EXPECT_EQ(r.entry_time, 333);
}

}  // namespace
