// One snapshot pass: the day files byte for byte, the change test, the
// write modes and the failures.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "SecuritiesTestDb.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "securities/SnapShotPass.h"
#include "test-support/TempFolder.h"

namespace {

using namespace sectest;

constexpr int32_t kCmSecurity = -5;  // a capital-market security of the derivatives feed
constexpr int32_t kAsset = 77;

// Local time on 5 January 2027, the day the expected file names carry. A tm_isdst of -1 leaves it
// to mktime to find out whether daylight saving applies, so the hour and minute hold in the
// machine's own zone.
int64_t At(int hour, int minute) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// Swaps the four bytes, so a little-endian host stores the value big-endian. Swapping twice gives
// the value back.
int32_t Be(int32_t v) { return int32_t(__builtin_bswap32(uint32_t(v))); }

// Each price is a fixed distance from base, so one number yields a line of distinct figures: base
// 80 gives high 90, low 70, last 85, close 80, open 75, first buy 82 and first sell 87. scale is
// the number of stored units in a price of 1. Fields not set here stay zero.
ldb_market_info Market(int32_t token, int16_t book, int32_t stamp, int32_t base, int32_t scale) {
    ldb_market_info m{};
    m.token = token;
    m.book_type = book;
    m.update_time = stamp;
    m.volume_traded = 100;
    m.last_trade_quantity = 5;
    m.high_price = (base + 10) * scale;
    m.low_price = (base - 10) * scale;
    m.last_traded_price = (base + 5) * scale;
    m.close_price = base * scale;
    m.open_price = (base - 5) * scale;
    // The depth stays big-endian in the record.
    m.price_depth[0] = {Be(7), Be((base + 2) * scale), 0, {}};
    // Entry 5 is the first sell level, because the five buy levels come before it. The untouched
    // levels stay zero and print as price 0 and quantity 0.
    m.price_depth[5] = {Be(9), Be((base + 7) * scale), 0, {}};
    return m;
}

// Levels two to five of one side, all empty, as price and quantity pairs with four decimals. It
// starts with a comma so that it can follow the first level directly.
const std::string kDepthTail = ",0.0000,0,0.0000,0,0.0000,0,0.0000,0";

// Wires a pass to the test database, to a temporary folder mapped as drive D and to a clock the
// tests set. A test adds or rewrites records, calls Take and compares the text of the files, so
// column order and line ends count as well as figures.
class SnapShotPassTest : public TickerDbTest {
protected:
    void SetUp() override {
        TickerDbTest::SetUp();
        // The map must be set before the folder is made, since D: leads to the temporary folder
        // only through it.
        platform::SetDriveMap({{'D', drives.path}});
        ASSERT_TRUE(platform::CreateFolderTree("D:\\Snap"));
        ldb_security_info cm = Contract(kCmSecurity, "", "CMSEC", SEC_FLAGS_ALL);
        Put(cm.series, "EQ");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, cm), 0);
        pass.db = &db_;
        // The hook captures the fixture, so a test moves the time of the pass by assigning now.
        pass.clock = [this] { return now; };
        // Two precisions, split at token 1000, let a line show that the decimals were looked up
        // for its own token.
        pass.tokenDecimals = [](int32_t token) { return token > 1000 ? 4 : 7; };
        pass.symbolDecimals = [](const std::string&) { return 4; };
        pass.showMessage = [this](const std::string& text) { messages.push_back(text); };
        pass.endTime = At(17, 0);
        pass.cmFolder = "D:\\Snap\\";
        pass.cdFolder = "D:\\Snap";  // no trailing backslash: still inside
        now = At(10, 30);
    }
    // The pass is reset while the drive map and the database it points to are still in place.
    void TearDown() override {
        pass.Reset();
        platform::ResetDriveMap();
        TickerDbTest::TearDown();
    }
    void AddMarket(const ldb_market_info& m) { ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0); }
    // RecWrite takes no key, so the FindRead before it has to settle which record is overwritten;
    // the figures read into old are not used. The 0 in the key matches records from Market, which
    // leaves that field zero.
    void Rewrite(const ldb_market_info& m) {
        LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
        CRDMAppDatabase& e = db_.Engine();
        ldb_market_info old{};
        MKT_TOKEN_BOOK_AUCTION_KEY key{m.token, m.book_type, 0};
        ASSERT_EQ(e.RecLock(REC_COM_MARKET, c->dbn, "w", c), 0);
        ASSERT_EQ(e.FindRead(c->dbn, KEY_MKT_TOKEN_BOOK_AUCTION, &key, &old, c), 0);
        ASSERT_EQ(e.RecWrite(c->dbn, &m, c), 0);
        e.RecFree(REC_COM_MARKET, c->dbn, c);
    }
    // Problems come back as marker texts, so "<missing>" can be compared like contents and stays
    // distinct from an existing but empty file, which gives "". Binary mode keeps the \r\n line
    // ends as written.
    static std::string Read(const std::string& windowsPath) {
        std::string native;
        if (!platform::ResolvePath(windowsPath, native)) return "<unresolved>";
        std::ifstream in(native, std::ios::binary);
        if (!in) return "<missing>";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string CdFile() { return Read("D:\\Snap\\CD_MBPData_05Jan2027.csv"); }
    static std::string CmFile() { return Read("D:\\Snap\\FCM_MBPData_05Jan2027.csv"); }
    static std::string CdHeader() {
        return "TimeOfLogging,Instrument,Symbol,ExpiryDate,StrikePrice,OptionType,CALevel,Book Type,VolTradedToday,"
               "LastTradeQty,HighPrice,LowPrice,LastTradedPrice,ClosingPrice,OpenPrice,BuyPrice1,BuyQty1,BuyPrice2,"
               "BuyQty2,BuyPrice3,BuyQty3,BuyPrice4,BuyQty4,BuyPrice5,BuyQty5,SellPrice1,SellQty1,SellPrice2,"
               "SellQty2,SellPrice3,SellQty3,SellPrice4,SellQty4,SellPrice5,SellQty5,CorporateAction,Current OI\r\n";
    }
    // Columns 9 to 35 of a line with four decimals. The fixed 100, 5, 7 and 9 are the volume,
    // trade quantity and depth quantities that Market sets.
    static std::string CdData(const char* high, const char* low, const char* last, const char* close,
                              const char* open, const char* buy, const char* sell) {
        return std::string("100,5,") + high + "," + low + "," + last + "," + close + "," + open + "," + buy + ",7" +
               kDepthTail + "," + sell + ",9" + kDepthTail;
    }

    // Declared before pass, so the folder is destroyed after it.
    testsupport::TempFolder drives{"snapshot"};
    CSnapShotPass pass;
    int64_t now = 0;
    std::vector<std::string> messages;
};

TEST_F(SnapShotPassTest, ContractLinesByTokenClass) {
    AddMarket(Market(kFuture, 1, 11, 80, kUnits));
    AddMarket(Market(kOption, 5, 12, 1, kUnits));
    AddMarket(Market(kLowToken, 6, 13, 80, kUnits));
    AddMarket(Market(kCmSecurity, 1, 14, 100, 100));
    ldb_oi_info oi{};
    oi.token = kOption;
    oi.open_interest = 1234;
    ASSERT_EQ(Add(-1, REC_COM_OPEN_INTEREST, oi), 0);
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    const std::string future = CdData("90.0000", "70.0000", "85.0000", "80.0000", "75.0000", "82.0000", "87.0000");
    // Base 1 puts the low at 1 - 10 = -9 and the open at 1 - 5 = -4, which checks that negative
    // prices keep their sign.
    const std::string option = CdData("11.0000", "-9.0000", "6.0000", "1.0000", "-4.0000", "3.0000", "8.0000");
    const std::string low = "100,5,90.0000000,70.0000000,85.0000000,80.0000000,75.0000000,82.0000000,7,"
                            "0.0000000,0,0.0000000,0,0.0000000,0,0.0000000,0,87.0000000,9,0.0000000,0,"
                            "0.0000000,0,0.0000000,0,0.0000000,0";
    // The low token's line ends after the empty column 36, while the other two go on to open
    // interest in column 37.
    EXPECT_EQ(CdFile(), CdHeader() +
                            // the token order of the market records; OI missing gives 0 in column 37
                            "10:30:00,FUTCUR,GBPINR,26JAN2027,XX,XX,0,6," + low + ",\r\n" +
                            "10:30:00,FUTCUR,USDINR,26JAN2027,XX,XX,0,1," + future + ",,0\r\n" +
                            "10:30:00,OPTCUR,USDINR,26JAN2027,74.5000,CE,0,5," + option + ",,1234\r\n");
    EXPECT_EQ(CmFile(),
              "TimeOfLogging,Symbol,Series,BookType,VolTradedToday,LastTradeQty,HighPrice,LowPrice,LastTradedPrice,"
              "ClosingPrice,OpenPrice,BuyPrice1,BuyQty1,BuyPrice2,BuyQty2,BuyPrice3,BuyQty3,BuyPrice4,BuyQty4,"
              "BuyPrice5,BuyQty5,SellPrice1,SellQty1,SellPrice2,SellQty2,SellPrice3,SellQty3,SellPrice4,SellQty4,"
              "SellPrice5,SellQty5,Corp-Action\r\n"
              "10:30:00,CMSEC,EQ,1,100,5,110.00,90.00,105.00,100.00,95.00,102.00,7,0.00,0,0.00,0,0.00,0,0.00,0,"
              "107.00,9,0.00,0,0.00,0,0.00,0,0.00,0,\r\n");
    EXPECT_EQ(pass.LastSnapshotText(), "Last Snapshot Taken at 10:30:00");
}

TEST_F(SnapShotPassTest, OnlyChangedFiguresWriteAgain) {
    ldb_market_info m = Market(kFuture, 1, 11, 80, kUnits);
    AddMarket(m);
    AddMarket(Market(kOption, 1, 0, 1, kUnits));     // never updated
    AddMarket(Market(kUnselected, 2, 15, 1, kUnits));  // no such book type in the files
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    const std::string first = CdFile();
    // Two line ends are the header and the one future; the option and the unselected contract add
    // none.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2);
    // The same stamp: nothing read again.
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    EXPECT_EQ(CdFile(), first);
    // A new stamp with the same figures: nothing, and the stamp kept is the old one.
    m.update_time = 12;
    Rewrite(m);
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    EXPECT_EQ(CdFile(), first);
    // The old stamp matters for the next step: as 11 still differs from the record's 12, a later
    // pass compares the figures again.
    EXPECT_EQ(pass.Cache()[kFuture].last_stamp, 11);
    // A figure changed.
    m.volume_traded = 101;
    // The record's stamp stays 12 here. The new volume is noticed because the cache still holds
    // 11.
    Rewrite(m);
    now = At(10, 31);
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    const std::string second = CdFile();
    EXPECT_EQ(second.substr(0, first.size()), first);
    EXPECT_EQ(second.substr(first.size(), 47), "10:31:00,FUTCUR,USDINR,26JAN2027,XX,XX,0,1,101,");
    EXPECT_EQ(pass.Cache()[kFuture].last_stamp, 12);
}

TEST_F(SnapShotPassTest, AssetLinesWithTheirPrecision) {
    // Precision 2 prints 801234567 as 80.12, and -1 falls back to six decimals, 80.123457. The
    // third asset has stamp 0 and gets no line.
    for (const auto& [token, name, precision, stamp] :
         {std::tuple{kAsset, "USD", int16_t(2), 5}, std::tuple{kAsset + 1, "EUR", int16_t(-1), 6},
          std::tuple{kAsset + 2, "JPY", int16_t(2), 0}}) {
        ldb_asset_info a{};
        a.asset_token = token;
        Put(a.asset_name, name);
        a.price_precision = precision;
        a.update_time = stamp;
        a.deal_price = 801234567;
        a.asset_field_c = 800000000;
        a.bid_price = 801000000;
        a.ask_price = 802000000;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    const std::string xx9 = "XX,XX,XX,XX,XX,XX,XX,XX,XX";
    const std::string tail = ",XX,XX,XX,XX,XX,XX,XX,XX,XX,XX,XX\r\n";
    // The deal price lands in column 13, asset_field_c in 14, the bid in 16 and the ask in 26. XX
    // fills the others after the name, up to column 37.
    EXPECT_EQ(CdFile(), CdHeader() + "10:30:00,ASSET,USD," + xx9 + ",80.12,80.00,XX,80.10," + xx9 + ",80.20" + tail +
                            "10:30:00,ASSET,EUR," + xx9 + ",80.123457,80.000000,XX,80.100000," + xx9 + ",80.200000" +
                            tail);
}

TEST_F(SnapShotPassTest, NoChangeMakesNoFileAndAppendKeepsTheHeaderOnce) {
    // With no records the pass still succeeds, but a file is created only when there is a line to
    // write.
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    EXPECT_EQ(CdFile(), "<missing>");
    EXPECT_EQ(CmFile(), "<missing>");
    AddMarket(Market(kFuture, 1, 11, 80, kUnits));
    pass.overwrite = 0;
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    const std::string once = CdFile();
    // A new run appends without a second header.
    pass.Reset();
    // Reset also forgets the cached figures, so the unchanged record is written again; the clock
    // has not moved, so the line is identical.
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    const std::string twice = CdFile();
    EXPECT_EQ(twice, once + once.substr(CdHeader().size()));
    // Overwrite truncates at the first line of a run.
    pass.Reset();
    pass.overwrite = 1;
    ASSERT_EQ(pass.Take(), CSnapShotPass::kPassDone);
    EXPECT_EQ(CdFile(), once);
}

TEST_F(SnapShotPassTest, EndTimeAndAFileThatCannotOpen) {
    AddMarket(Market(kFuture, 1, 11, 80, kUnits));
    now = At(17, 1);
    EXPECT_EQ(pass.Take(), CSnapShotPass::kEndReached);
    EXPECT_EQ(CdFile(), "<missing>");
    // Reaching the end time is not remembered: with the clock set back, the next Take runs on and
    // gets as far as opening the file.
    now = At(10, 30);
    // Drive D is mapped but this folder does not exist, and the pass does not create it.
    pass.cdFolder = "D:\\Missing\\Folder";
    EXPECT_EQ(pass.Take(), CSnapShotPass::kFileFailed);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to open F&O snapshot file"});
}

}  // namespace
