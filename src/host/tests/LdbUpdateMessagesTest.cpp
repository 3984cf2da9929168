/*
 * Checks that database update messages from the host are stored in the local database field by
 * field. Each test builds a message with Msg, passes it to a store function with an explicit
 * length, and reads the record back through db_. The fixture opens a fresh database for each test,
 * so the tests share no records. The length argument is what the handlers check, so a short
 * message is imitated by passing one byte less than the buffer holds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/HostWire.h"
#include "host/LdbUpdateMessages.h"
#include "localdb/Dictionaries.h"  // before the fixture, which uses its folder name
#include "localdb/tests/DbRootTest.h"

using namespace hosttest;
using Bytes = std::vector<uint8_t>;

namespace {

// An update message: header in machine order, body fields big-endian.
struct Msg {
    // The counting pattern from MachineMessage is cleared, so a field that a test leaves out reads
    // as zero.
    Msg(int16_t code, int length) : b(MachineMessage(code, length)) {
        std::fill(b.begin() + 40, b.end(), 0);
        int32_t stamp = 1234567;
        // The header is in machine order already, so the stamp is copied without swapping. It
        // comes back as the update time of a stored asset.
        std::memcpy(b.data() + 4, &stamp, 4);
    }
    Msg& U32(int at, int32_t v) {
        // Offsets count from the start of the message, header included, so the body begins at 40.
        // The setters return the message itself to allow chained calls.
        host::PutBe32(b.data() + at, static_cast<uint32_t>(v));
        return *this;
    }
    Msg& U16(int at, int16_t v) {
        host::PutBe16(b.data() + at, static_cast<uint16_t>(v));
        return *this;
    }
    Msg& Text(int at, int width, const char* s) {
        // The field is filled with spaces and has no terminator, as text lies in the message.
        // Longer text is cut at the width, so the next field is not touched.
        std::memset(b.data() + at, ' ', static_cast<size_t>(width));
        std::memcpy(b.data() + at, s, std::min(std::strlen(s), static_cast<size_t>(width)));
        return *this;
    }
    Msg& Byte(int at, uint8_t v) {
        b[static_cast<size_t>(at)] = v;
        return *this;
    }
    int Length() const { return static_cast<int>(b.size()); }
    Bytes b;
};

// A complete contract message that a test can change before storing it. The text fields get
// recognisable values, so that a field read from a wrong offset shows up.
Msg Contract(int32_t token, int32_t asset, int16_t statusType4 = 1) {
    Msg m(7305, 298);
    m.U32(40, token).Text(44, 6, "FUTCUR").Text(50, 10, "USDINR").Text(60, 2, "XX").U32(62, 1300000000);
    m.Text(70, 2, "XX").U32(250, asset).Text(150, 25, "USDINR FUTURE").Text(269, 25, "SECOND NAME");
    // Four groups of four bytes start at 104, each with a flag byte and a status two bytes further
    // on. The last group has its flag at 116 and its status at 118, which is where statusType4
    // goes.
    for (int i = 0; i < 4; ++i) m.Byte(104 + 4 * i, 0x80).U16(106 + 4 * i, static_cast<int16_t>(i == 3 ? statusType4 : 1));
    // These bits are mixed on purpose: some pairs are set in full and others in half, so that the
    // stored characters show which bit counts for what.
    m.Byte(262, 0x04 | 0x08 | 0x20 | 0x01).Byte(263, 0x80 | 0x08).Byte(212, 0x40);
    return m;
}

class LdbUpdateTest : public dbtest::DbRootTest {
protected:
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("hostldb");
        ASSERT_FALSE(root_.empty());
        // A failed ASSERT inside a called function leaves only that function; this wrapper makes
        // the failure stop SetUp too.
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        CopyInitialTo("User4711");
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        ASSET_INIT_SOURCE a{};
        // Asset 7 is entered because the contracts built by Contract are stored with that asset
        // token.
        a.asset.asset_token = 7;
        ASSERT_EQ(db_.InitialiseAssetDB(a), 0);
    }
    // Runs even when SetUp or the test has failed. The database is closed before its folder is
    // removed.
    void TearDown() override {
        CloseAll();
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
    }
    CAppSession session;
};

TEST_F(LdbUpdateTest, ContractFieldsLandAtTheirOffsets) {
    Msg m = Contract(1002, 7);
    ASSERT_EQ(StoreContractUpdate(m.b.data(), m.Length(), db_), 0);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1002, &s), 0);
    EXPECT_STREQ(s.instrument_name, "FUTCUR");
    EXPECT_STREQ(s.symbol, "USDINR");
    EXPECT_STREQ(s.series, "XX");
    EXPECT_EQ(s.expiry_date, 1300000000);
    EXPECT_EQ(s.asset_token, 7);
    EXPECT_STREQ(s.contract_name, "USDINR FUTURE");
    EXPECT_EQ(s.market_state[0].eligibility, '1');
    // The record is read by byte offset here, so a change to the layout of ldb_security_info has
    // to be followed in these numbers.
    const char* raw = reinterpret_cast<const char*>(&s);
    EXPECT_EQ(raw[215], '3');  // 0x04 and 0x08
    EXPECT_EQ(raw[217], '2');  // 0x20 alone (the reverse order)
    EXPECT_EQ(raw[218], '2');  // byte 212: 0x40 alone
    EXPECT_EQ(raw[245], 'A');
    EXPECT_EQ(raw[246], 'Y');
    EXPECT_EQ(raw[250], 'Y');
    EXPECT_STREQ(raw + 219, "SECOND NAME");
    EXPECT_EQ(s.security_flags, 15);
    // The fields the handler used are in machine order afterwards.
    int32_t token = 0;
    // The handler swaps the fields inside the caller's buffer, so a contract message serves for
    // one store only. The tests below build a new one when they store the same token again.
    std::memcpy(&token, m.b.data() + 40, 4);
    EXPECT_EQ(token, 1002);
}

TEST_F(LdbUpdateTest, IndexContractsNeedStatusTwoAndReadGS) {
    // Token 1000 with status 1 is accepted with 0 but not stored, while other tokens in these
    // tests are stored with the same status. IsSecurityValid returns 0 for a known token, so a
    // nonzero result means it is absent.
    Msg ignored = Contract(1000, 7, 1);
    EXPECT_EQ(StoreContractUpdate(ignored.b.data(), ignored.Length(), db_), 0);
    EXPECT_NE(db_.IsSecurityValid(1000), 0);
    Msg kept = Contract(1000, 7, 2);
    ASSERT_EQ(StoreContractUpdate(kept.b.data(), kept.Length(), db_), 0);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1000, &s), 0);
    // The message carries "XX" as the series, so "GS" shows that the handler replaces it for this
    // token.
    EXPECT_STREQ(s.series, "GS");
}

TEST_F(LdbUpdateTest, DeletedContractsAndShortMessages) {
    Msg m = Contract(1003, 7);
    ASSERT_EQ(StoreContractUpdate(m.b.data(), m.Length(), db_), 0);
    ASSERT_EQ(db_.IsSecurityValid(1003), 0);
    Msg gone = Contract(1003, 7);
    // A 'Y' at byte 268 turns the same message into a deletion; the contract has to be there first
    // for the check to mean anything.
    gone.Byte(268, 'Y');
    StoreContractUpdate(gone.b.data(), gone.Length(), db_);
    EXPECT_NE(db_.IsSecurityValid(1003), 0);
    Msg shortOne = Contract(1004, 7);
    // The buffer holds 298 bytes but 297 are declared. The message is refused whole, and the token
    // stays unknown.
    EXPECT_EQ(StoreContractUpdate(shortOne.b.data(), 297, db_), -1);
    EXPECT_NE(db_.IsSecurityValid(1004), 0);
}

TEST_F(LdbUpdateTest, InstrumentsOutsideTheReservedRange) {
    Msg reserved(7324, 79);
    reserved.U16(40, 150).Text(42, 6, "RES").Text(48, 26, "reserved").U32(74, 5);
    // Returns 0 although nothing is stored, so the result alone does not prove a store; the lookup
    // of 150 has to fail as well.
    EXPECT_EQ(StoreInstrumentUpdate(reserved.b.data(), 79, db_), 0);
    ldb_instrument_info i{};
    EXPECT_NE(db_.GetInstrumentById(150, &i), 0);
    Msg stored(7324, 79);
    stored.U16(40, 5).Text(42, 6, "FUTCUR").Text(48, 26, "Currency futures").U32(74, 99);
    ASSERT_EQ(StoreInstrumentUpdate(stored.b.data(), 79, db_), 0);
    ASSERT_EQ(db_.GetInstrumentById(5, &i), 0);
    EXPECT_STREQ(i.instrument_name, "FUTCUR");
    EXPECT_EQ(i.update_time, 99);
    // The same message one byte short is refused.
    EXPECT_EQ(StoreInstrumentUpdate(stored.b.data(), 78, db_), -1);
}

TEST_F(LdbUpdateTest, SecurityStatusCounts) {
    Msg c = Contract(1005, 7);
    ASSERT_EQ(StoreContractUpdate(c.b.data(), c.Length(), db_), 0);
    // A count of zero fits the 42 bytes of header and count, and is no error.
    Msg none(7320, 42);
    EXPECT_EQ(StoreSecurityStatusUpdate(none.b.data(), 42, db_), 0);
    Msg lying(7320, 54);
    // The count says two entries, but 54 bytes hold one: 42 and 12 more. Two would need 66.
    lying.U16(40, 2).U32(42, 1005).U16(46, 4);
    EXPECT_EQ(StoreSecurityStatusUpdate(lying.b.data(), 54, db_), -1);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1005, &s), 0);
    // The first entry was complete, yet the status is still the 1 from the contract, so a wrong
    // count stops the update before it writes anything.
    EXPECT_EQ(s.market_state[0].status, 1);
    Msg one(7320, 54);
    // After the token come the statuses of the markets, two bytes each: 4 at 46 goes to
    // market_state[0] and 3 at 48 to market_state[1].
    one.U16(40, 1).U32(42, 1005).U16(46, 4).U16(48, 3);
    EXPECT_EQ(StoreSecurityStatusUpdate(one.b.data(), 54, db_), 0);
    ASSERT_EQ(db_.GetSecurityInfoByToken(1005, &s), 0);
    EXPECT_EQ(s.market_state[0].status, 4);
    EXPECT_EQ(s.market_state[1].status, 3);
}

TEST_F(LdbUpdateTest, AssetUpdateWritesTheRatesAndTheClosingRecord) {
    // This session value is the source of the 650 expected below; the message itself does not
    // carry it.
    session.GetMarketSession(1).m_SystemValue102 = 650;
    RecordingWnd handler;
    session.g_WindowList.Register(kKindMktWatchThrdHndlr, &handler, GetCurrentThreadId());
    Msg none(7325, 42);
    // An update without assets still writes the rate records, the closing record and the reload
    // notice.
    EXPECT_EQ(StoreAssetUpdate(none.b.data(), 42, db_, session), 0);
    for (char kind : {'1', '2', '5', '3'}) {
        ldb_assetvolforintrate_info r{};
        ASSERT_EQ(db_.GetAssetVolIntRateFromDB(kind, 0, reinterpret_cast<int32_t*>(&r)), 0) << kind;
        // Only the record of kind '3' takes the session's rate; the other three are written with
        // zero.
        EXPECT_EQ(r.custom_domestic_rate, kind == '3' ? 650 : 0) << kind;
        EXPECT_EQ(r.custom_volatility, 0) << kind;
    }
    ldb_asset_info closing{};
    // The closing record is stored under token -1 and holds the session's rate as its foreign
    // interest rate.
    ASSERT_EQ(db_.GetAssetInfoFromDB(-1, &closing), 0);
    EXPECT_EQ(closing.foreign_interest_rate, 650);
    // No messages are pumped before this count, so the notice has to reach the window before
    // StoreAssetUpdate returns.
    EXPECT_EQ(handler.Count(WM_MW_RELOAD_RATES), 1u);

    Msg one(7325, 68);
    // The single entry starts at 42, which puts its volatility at 54, its token at 58, its
    // multiplier at 62 and its rate at 66.
    one.U16(40, 1).Text(42, 10, "USD").Text(52, 2, "04").U32(54, 1200).U32(58, 9).U32(62, 10000).U16(66, 7);
    EXPECT_EQ(StoreAssetUpdate(one.b.data(), 68, db_, session), 0);
    ldb_asset_info a{};
    ASSERT_EQ(db_.GetAssetInfoFromDB(9, &a), 0);
    ldb_assetvolforintrate_info vol{};
    ASSERT_EQ(db_.GetAssetVolIntRateFromDB('4', 9, reinterpret_cast<int32_t*>(&vol)), 0);
    EXPECT_EQ(vol.custom_volatility, 1200);
    // The rate of 7 from the message is read back twice: here as the foreign rate, and below as
    // the domestic_interest_rate of the asset record.
    EXPECT_EQ(vol.custom_foreign_rate, 7);
    EXPECT_STREQ(a.asset_name, "USD");
    EXPECT_EQ(a.price_precision, 4);
    EXPECT_EQ(a.volatility, 1200);
    EXPECT_EQ(a.price_multiplier, 10000);
    EXPECT_EQ(a.domestic_interest_rate, 7);
    EXPECT_EQ(a.update_time, 1234567);
    Msg lying(7325, 68);
    // Two entries of 26 bytes would need 94 bytes, so a message of 68 is refused.
    lying.U16(40, 2);
    EXPECT_EQ(StoreAssetUpdate(lying.b.data(), 68, db_, session), -1);
    // The session belongs to the fixture and outlives this local window, so the entry is taken out
    // before the window is destroyed.
    session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, &handler);
}

TEST_F(LdbUpdateTest, IndexMapSpreadsAndParticipants) {
    Msg map(7326, 84);
    map.U16(40, 1).Text(42, 26, "Currency Index").Text(68, 10, "CURIDX").Byte(78, 'N').U32(80, 77);
    ASSERT_EQ(StoreIndexMapUpdate(map.b.data(), 84, db_), 0);
    ldb_bcmp_info e{};
    // The lookup uses the bare name, so the spaces that fill the field to 26 characters must not
    // be part of the stored key.
    ASSERT_EQ(db_.ReadBcastMapRecord("Currency Index", &e), 0);
    EXPECT_STREQ(e.changed_name, "CURIDX");
    EXPECT_EQ(e.market_capitalisation, 77);
    EXPECT_EQ(StoreIndexMapUpdate(map.b.data(), 83, db_), -1);

    Msg part(7306, 83);
    part.Text(40, 12, "P123").Text(52, 25, "A Participant").Byte(77, 'A').U32(78, 42);
    // Only the results are checked for participants: 83 bytes are accepted and 82 refused.
    EXPECT_EQ(StoreParticipantUpdate(part.b.data(), 83, db_), 0);
    EXPECT_EQ(StoreParticipantUpdate(part.b.data(), 82, db_), -1);

    // Both legs are stored as contracts first, so the spread refers to tokens that the database
    // knows.
    for (int32_t t : {1011, 1012}) {
        Msg c = Contract(t, 7);
        ASSERT_EQ(StoreContractUpdate(c.b.data(), c.Length(), db_), 0);
    }
    Msg spd(7309, 131);
    spd.U32(40, 1011).U32(44, 1012).Text(48, 6, "FUTCUR").Text(54, 10, "USDINR").U32(66, 1300000000);
    spd.Text(78, 6, "FUTCUR").Text(84, 10, "USDINR").U32(96, 1300000000).Byte(128, 0x80);
    ASSERT_EQ(StoreSpreadContractUpdate(spd.b.data(), 131, db_), 0);
    ldb_spdcontract_info s{};
    // A spread is found by its two leg tokens, given in the order of the message.
    ASSERT_EQ(db_.GetSpdContractInfo(1011, 1012, &s), 0);
    EXPECT_STREQ(s.leg1_symbol, "USDINR");
    EXPECT_EQ(s.leg1_eligible, '1');
    EXPECT_EQ(StoreSpreadContractUpdate(spd.b.data(), 130, db_), -1);
}

}  // namespace
