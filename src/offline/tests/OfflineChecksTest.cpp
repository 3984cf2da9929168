// The checks of offline lines, a row per code: the format checks of both
// lines, the price texts, the order checks of a normal line and its
// good-till dates, the full check of a spread line at load, the message
// table and both text tables.
#include <fstream>

#include "OfflineFixture.h"
#include "orderentry/IClientMasterUpdt.h"
#include "platform/window/MessageBox.h"

namespace {

using namespace offtest;

// One refusal per row: edit spoils an otherwise good line, so the expected code can be pinned to
// the field it touched. A new row must leave every field it doesn't test valid, or another check
// may answer first.
struct NormalCase {
    const char* name;
    std::function<void(NormalFields&)> edit;
    int32_t code;  // 0: passes
};

// Some rows sit on both sides of a limit. 9999999.99 passes and 10000000 is refused, so the price
// must stay below ten million. 1234567.12345 is below that too but is 13 characters long, so its
// length alone refuses it. 18009 covers the account rule both ways: a PRO line must not have an
// account and a CLI line must have one. 18006 covers both a bad instruction and a good-till that
// the instruction doesn't take.
const NormalCase kFormatCases[] = {
    {"good limit order", [](NormalFields&) {}, 0},
    {"open/close X", [](NormalFields& f) { f.openClose = "X"; }, 18011},
    {"lower-case o", [](NormalFields& f) { f.openClose = "o"; }, 18011},
    {"cover/uncover blank", [](NormalFields& f) { f.coverUncover = " "; }, 18012},
    {"book 4", [](NormalFields& f) { f.book = "4"; }, 18004},
    {"book blank", [](NormalFields& f) { f.book = ""; }, 18004},
    {"MIT 1 with book 1", [](NormalFields& f) { f.mit = "1"; }, 18018},
    {"MIT 2", [](NormalFields& f) { f.book = "3"; f.mit = "2"; }, 18018},
    {"side 3", [](NormalFields& f) { f.side = "3"; }, 18005},
    {"instruction 6", [](NormalFields& f) { f.instruction = "6"; }, 18006},
    {"instruction blank", [](NormalFields& f) { f.instruction = ""; }, 18006},
    {"DAY with a good-till", [](NormalFields& f) { f.goodTill = "5"; }, 18006},
    {"IOC with a good-till", [](NormalFields& f) { f.instruction = "5"; f.goodTill = "5"; }, 18006},
    {"terms 3", [](NormalFields& f) { f.terms = "3"; }, 1573},
    {"terms AON", [](NormalFields& f) { f.terms = "2"; }, 0},
    {"minimum fill 0", [](NormalFields& f) { f.minFill = "0"; }, 1581},
    {"minimum fill letters", [](NormalFields& f) { f.minFill = "5A"; }, 1581},
    {"price blank", [](NormalFields& f) { f.price = ""; }, 1593},
    {"price mkt", [](NormalFields& f) { f.price = "mkt"; }, 0},
    {"price 12.", [](NormalFields& f) { f.price = "12."; }, 1615},
    {"price two points", [](NormalFields& f) { f.price = "1.2.3"; }, 1615},
    {"price negative", [](NormalFields& f) { f.price = "-80"; }, 1615},
    {"price 13 characters", [](NormalFields& f) { f.price = "1234567.12345"; }, 1615},
    {"price 10000000", [](NormalFields& f) { f.price = "10000000"; }, 1615},
    {"price 9999999.99", [](NormalFields& f) { f.price = "9999999.99"; }, 0},
    {"trigger letters", [](NormalFields& f) { f.trigger = "8O"; }, 18008},
    {"trigger 80.25", [](NormalFields& f) { f.trigger = "80.25"; }, 0},
    {"quantity blank", [](NormalFields& f) { f.quantity = ""; }, 1566},
    {"quantity 0", [](NormalFields& f) { f.quantity = "0"; }, 1616},
    {"quantity letters", [](NormalFields& f) { f.quantity = "1O"; }, 1616},
    {"disclosed 0", [](NormalFields& f) { f.disclosed = "0"; }, 18007},
    {"PRO with an account", [](NormalFields& f) { f.account = "ACC1"; }, 18009},
    {"CLI without an account", [](NormalFields& f) { f.proCli = "2"; }, 18009},
    {"pro/cli 3", [](NormalFields& f) { f.proCli = "3"; }, 18009},
    {"CLI with an account", [](NormalFields& f) { f.proCli = "2"; f.account = "ACC1"; }, 0},
    {"COL blank", [](NormalFields& f) { f.col = ""; }, 18020},
    {"COL 2", [](NormalFields& f) { f.col = "2"; }, 18020},
    {"COL letter", [](NormalFields& f) { f.col = "Y"; }, 18020},
};

using OfflineChecks = OfflineTest;

TEST_F(OfflineChecks, FormatOfANormalLine) {
    // Each pass starts from fresh fields, so no edit carries over to the next row.
    for (const NormalCase& c : kFormatCases) {
        NormalFields f;
        f.remark = "kept apart";
        c.edit(f);
        // The line can't be const: ValidateOrderLine changes it in place, as the blanked remark
        // below shows.
        OFF_LINE_ORDER_FO line = NormalLine(f);
        const int ok = offline->ValidateOrderLine(line);
        EXPECT_EQ(ok, c.code == 0 ? 1 : 0) << c.name;
        // ErrorCode is compared only after a refusal; what it holds after a line that passes is
        // left open here.
        if (c.code != 0) {
            EXPECT_EQ(offline->ErrorCode(), c.code) << c.name;
        }
        // The remark set above must be gone once the line has passed. For a refused line the test
        // makes no demand on it.
        if (ok) {
            EXPECT_EQ(TrimmedField(line.Remark), "") << c.name;  // never sent
        }
    }
    // Good-till-cancel is refused while the host allows no good-till days.
    session.GetMarketSession(1).m_GoodTillPermission = 0;
    // The same fields are checked under both permissions, so the permission alone turns 18006 into
    // a pass.
    NormalFields gtc;
    gtc.instruction = "2";
    OFF_LINE_ORDER_FO line = NormalLine(gtc);
    EXPECT_EQ(offline->ValidateOrderLine(line), 0);
    EXPECT_EQ(offline->ErrorCode(), 18006);
    session.GetMarketSession(1).m_GoodTillPermission = 1;
    // Built again from the fields, so that the second call doesn't depend on what the refused call
    // did to the first line.
    line = NormalLine(gtc);
    EXPECT_EQ(offline->ValidateOrderLine(line), 1);
}

TEST_F(OfflineChecks, PriceDecimalsCutAtTheContractsPrecision) {
    struct Case {
        const char* symbol;
        const char* price;
        const char* kept;
    };
    // Decimals are cut, not rounded: 12.345678 becomes 12.3456 with 4 decimals, where rounding
    // would give 12.3457. Nothing is padded either, so 80 stays 80 and six decimals stay whole
    // under a precision of 7. A symbol without a contract still passes, with 7 decimals.
    const Case cases[] = {
        {"USDINR", "12.345678", "12.3456"},  // 4 decimals
        {"USDJPY", "12.345678", "12.34"},    // 2
        {"EURUSD", "12.345678", "12.345678"},  // 7
        {"UNKNWN", "1.123456789", "1.1234567"},  // unknown: 7
        {"USDINR", "80", "80"},
    };
    for (const Case& c : cases) {
        NormalFields f;
        f.symbol = c.symbol;
        f.price = c.price;
        // Price and trigger get the same text, so one expected value serves both checks and shows
        // that they cut alike.
        f.trigger = c.price;
        OFF_LINE_ORDER_FO line = NormalLine(f);
        EXPECT_EQ(offline->CheckPriceText(line), 1) << c.symbol << " " << c.price;
        EXPECT_EQ(offline->CheckTriggerPriceText(line), 1) << c.symbol << " " << c.price;
        EXPECT_EQ(TrimmedField(line.Price), c.kept) << c.symbol;
        EXPECT_EQ(TrimmedField(line.TriggerPrice), c.kept) << c.symbol;
        // The price takes 13 bytes, 99 to 111, and this comma at 112 closes it. A cut that wrote a
        // terminator or blanks past the field's end would overwrite it and shift how the line is
        // read.
        EXPECT_EQ(line.sep112, ',');  // the line keeps its shape
    }
    // The price difference keeps a minus and is cut at leg 1's precision,
    // not at two decimals (-0.123456 is -0.1234 with 4 decimals).
    struct DiffCase {
        // Only leg 1's symbol is set from the row; leg 2 keeps its default, so a cut that follows
        // the row must have used leg 1's precision.
        const char* symbol;
        const char* diff;
        int ok;
        // Compared for refused rows too: a refused text has to stay in the field as it was typed.
        const char* kept;
    };
    // A minus counts only in front of a number: "-" alone and "0.5-" are refused, while "-.25"
    // passes without a digit before the point. The cut goes towards zero, so -0.123456 gives
    // -0.1234 and not -0.1235.
    const DiffCase diffs[] = {
        {"USDINR", "-0.123456", 1, "-0.1234"}, {"USDJPY", "-0.123456", 1, "-0.12"},
        {"EURUSD", "0.1234567", 1, "0.1234567"}, {"USDINR", "-", 0, "-"},
        {"USDINR", "0.5-", 0, "0.5-"},          {"USDINR", "-.25", 1, "-.25"},
    };
    for (const DiffCase& c : diffs) {
        SpreadFields s;
        s.symbol1 = c.symbol;
        s.priceDiff = c.diff;
        SPD_OFF_LINE_ORDER line = SpreadLine(s);
        EXPECT_EQ(offline->CheckPriceDiffText(line), c.ok) << c.symbol << " " << c.diff;
        EXPECT_EQ(TrimmedField(line.PriceDiff), c.kept) << c.symbol << " " << c.diff;
    }
}

TEST_F(OfflineChecks, ContractsOfLines) {
    // Each line differs from a known contract in one part of its key, so a lookup that ignored the
    // strike or the expiry would wrongly find it.
    NormalFields future, option, unknownStrike, otherExpiry;
    option.instrument = "OPTCUR";
    option.strike = "74.5";
    option.optionType = "CE";
    // Copied only after the option is complete; the strike is then the one difference between the
    // contract that exists and the one that doesn't.
    unknownStrike = option;
    unknownStrike.strike = "75";
    otherExpiry.expiry = "27DEC2026";
    EXPECT_EQ(offline->ContractExists(NormalLine(future)), 1);
    EXPECT_EQ(offline->ContractExists(NormalLine(option)), 1);
    EXPECT_EQ(offline->ContractExists(NormalLine(unknownStrike)), 0);
    EXPECT_EQ(offline->ContractExists(NormalLine(otherExpiry)), 0);
    SpreadFields spread, noLeg2;
    // Leg 1 stays a known contract, so the 0 below comes from leg 2: a spread needs both legs to
    // exist.
    noLeg2.expiry2 = "26FEB2027";
    EXPECT_EQ(offline->SpdContractsExist(SpreadLine(spread)), 1);
    EXPECT_EQ(offline->SpdContractsExist(SpreadLine(noLeg2)), 0);
}

TEST_F(OfflineChecks, OrderOfANormalLine) {
    // 538 means the trigger is above the limit and 539 that the limit is above the trigger. Which
    // of them is refused depends on side and mit: a stop-loss buy refuses trigger 10 with limit 9,
    // while with mit 1 a buy refuses trigger 10 with limit 11. The decimal row fails if prices are
    // compared as whole numbers, since 80.75 and 80.5 both become 80. The 1000 against 999.5 row
    // fails if they are compared as text. A limit of MKT or 0 skips the comparison; otherwise
    // trigger 10 above 0 would give 538.
    const NormalCase cases[] = {
        {"good", [](NormalFields&) {}, 0},
        {"unknown instrument", [](NormalFields& f) { f.instrument = "FUTXYZ"; }, 1651},
        {"future with an option type", [](NormalFields& f) { f.optionType = "CE"; }, 1651},
        {"disclosed above quantity", [](NormalFields& f) { f.disclosed = "11"; }, 5074},
        {"disclosed equal", [](NormalFields& f) { f.disclosed = "10"; }, 0},
        {"MT with IOC", [](NormalFields& f) { f.book = "3"; f.mit = "1"; f.instruction = "5"; f.trigger = "80"; }, 18002},
        {"SL buy trigger 10 limit 9",
         [](NormalFields& f) { f.book = "3"; f.price = "9"; f.trigger = "10"; }, 538},
        {"SL sell limit 11 trigger 10",
         [](NormalFields& f) { f.book = "3"; f.side = "2"; f.price = "11"; f.trigger = "10"; }, 539},
        {"SL buy in decimals: trigger 80.75 limit 80.5",
         [](NormalFields& f) { f.book = "3"; f.price = "80.5"; f.trigger = "80.75"; }, 538},
        {"SL sell limit 1000 trigger 999.5",
         [](NormalFields& f) { f.book = "3"; f.side = "2"; f.price = "1000"; f.trigger = "999.5"; }, 539},
        {"MT buy trigger 10 limit 11",
         [](NormalFields& f) { f.book = "3"; f.mit = "1"; f.price = "11"; f.trigger = "10"; }, 539},
        {"MT sell trigger 10 limit 9",
         [](NormalFields& f) { f.book = "3"; f.mit = "1"; f.side = "2"; f.price = "9"; f.trigger = "10"; }, 538},
        {"SL buy at market", [](NormalFields& f) { f.book = "3"; f.price = "MKT"; f.trigger = "10"; }, 0},
        {"SL buy with limit 0", [](NormalFields& f) { f.book = "3"; f.price = "0"; f.trigger = "10"; }, 0},
    };
    for (const NormalCase& c : cases) {
        NormalFields f;
        c.edit(f);
        const OFF_LINE_ORDER_FO line = NormalLine(f);
        // Zeroed first, so any member that LineToOrderInfo doesn't fill reads as zero and not as
        // leftover stack bytes.
        ORDER_INFO order{};
        // Has to come before CheckOrderLine, which takes the line together with the order made
        // from it.
        offline->LineToOrderInfo(line, order);
        EXPECT_EQ(offline->CheckOrderLine(line, order), c.code == 0 ? 1 : 0) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(offline->ErrorCode(), c.code) << c.name;
        }
        // Checked for refused rows as well, including the future that carries option type CE: the
        // conversion gives XX whatever the line check says afterwards.
        EXPECT_EQ(localdb::FieldText(order.series), "XX") << c.name;
    }
}

TEST_F(OfflineChecks, GoodTillDates) {
    // Today is 01DEC2026; the contract expires 26DEC2026.
    struct Case {
        const char* instruction;
        const char* goodTill;
        // Taken from the row so that the last case can put the expiry before today.
        const char* expiry;
        int32_t code;
    };
    // Instruction 4 takes a date and 3 a number of days in which today is day 1: 1 is today and
    // refused with 1570, 26 ends on 26DEC2026 and passes, 27 ends a day after the expiry. The
    // 20-day limit holds for dates only, as 26 days pass. The order of the checks shows in
    // 15JAN2027, which is both too far ahead and after the expiry and gets the expiry's 1687, and
    // in the last row, where 1687 comes before the 1570 that day 1 would get.
    const Case cases[] = {
        {"4", "15DEC2026", kExpiry, 0},
        {"4", "01DEC2026", kExpiry, 1570},   // today
        {"4", "21DEC2026", kExpiry, 1372},   // 20 days ahead
        {"4", "20DEC2026", kExpiry, 0},      // 19 days ahead
        {"4", "15dec2026", kExpiry, 1669},   // lower-case month
        {"4", "15DEX2026", kExpiry, 1669},
        {"4", "32DEC2026", kExpiry, 1668},
        {"4", "00DEC2026", kExpiry, 1668},
        {"4", "1DEC2026", kExpiry, 1757},
        {"4", "15-DEC-26", kExpiry, 1757},
        {"4", "15JAN2027", kExpiry, 1687},   // after the expiry
        {"4", "30NOV2026", kExpiry, 1450},   // before today
        {"3", "1", kExpiry, 1570},
        {"3", "5", kExpiry, 0},
        {"3", "26", kExpiry, 0},             // the last day is the expiry day
        {"3", "27", kExpiry, 1687},
        {"3", "1", "26NOV2026", 1687},       // an expired contract: its expiry first
    };
    for (const Case& c : cases) {
        NormalFields f;
        f.instruction = c.instruction;
        f.goodTill = c.goodTill;
        f.expiry = c.expiry;
        // Called directly on the line, without the format check first, so texts such as 15-DEC-26
        // must be refused by CheckGoodTill itself.
        EXPECT_EQ(offline->CheckGoodTill(NormalLine(f)), c.code == 0 ? 1 : 0) << c.instruction << " " << c.goodTill;
        if (c.code != 0) {
            EXPECT_EQ(offline->ErrorCode(), c.code) << c.instruction << " " << c.goodTill;
        }
    }
}

// Stands outside the tests because both the format test and the load test fill their tables with
// it. As in NormalCase, code 0 means that the line passes.
struct SpreadCase {
    const char* name;
    std::function<void(SpreadFields&)> edit;
    int32_t code;
};

TEST_F(OfflineChecks, FormatOfASpreadLine) {
    // A spread is stricter than a normal line: terms 2 and instruction 2 are refused here. The
    // legs share 18011 and 18012, so those codes don't tell which leg is wrong, while side,
    // quantity and price have codes of their own for leg 2. A price on either leg or a quantity on
    // leg 2 is refused even when it is a good number, because the price difference and leg 1's
    // quantity stand for the whole spread. COL may be 2 here but not 3; a normal line already
    // refuses 2.
    const SpreadCase cases[] = {
        {"good", [](SpreadFields&) {}, 0},
        {"instruction 2", [](SpreadFields& s) { s.instruction = "2"; }, 18006},
        {"instruction blank", [](SpreadFields& s) { s.instruction = ""; }, 18006},
        {"IOC", [](SpreadFields& s) { s.instruction = "5"; }, 0},
        {"terms 2", [](SpreadFields& s) { s.terms = "2"; }, 1573},
        {"terms blank", [](SpreadFields& s) { s.terms = ""; }, 1573},
        {"COL letter", [](SpreadFields& s) { s.col = "1A"; }, 18020},
        {"COL blank", [](SpreadFields& s) { s.col = ""; }, 18020},
        {"COL 3", [](SpreadFields& s) { s.col = "3"; }, 18020},
        {"open/close 1", [](SpreadFields& s) { s.openClose1 = "X"; }, 18011},
        {"cover/uncover 1", [](SpreadFields& s) { s.coverUncover1 = "X"; }, 18012},
        {"side 1", [](SpreadFields& s) { s.side1 = "3"; }, 18005},
        {"quantity blank", [](SpreadFields& s) { s.quantity1 = ""; }, 1566},
        {"quantity 0", [](SpreadFields& s) { s.quantity1 = "0"; }, 1616},
        {"leg 1 price", [](SpreadFields& s) { s.price1 = "80"; }, 1615},
        {"open/close 2", [](SpreadFields& s) { s.openClose2 = "X"; }, 18011},
        {"cover/uncover 2", [](SpreadFields& s) { s.coverUncover2 = "X"; }, 18012},
        {"side 2", [](SpreadFields& s) { s.side2 = "0"; }, 18050},
        {"leg 2 quantity", [](SpreadFields& s) { s.quantity2 = "10"; }, 18053},
        {"leg 2 price", [](SpreadFields& s) { s.price2 = "80"; }, 18052},
        {"price difference blank", [](SpreadFields& s) { s.priceDiff = ""; }, 18051},
        {"price difference letters", [](SpreadFields& s) { s.priceDiff = "0.5A"; }, 18051},
        {"both legs buy", [](SpreadFields& s) { s.side2 = "1"; }, 16633},
        {"PRO with an account", [](SpreadFields& s) { s.account = "ACC1"; }, 18009},
        {"CLI without one", [](SpreadFields& s) { s.proCli = "2"; }, 18009},
        {"CLI account with a dash", [](SpreadFields& s) { s.proCli = "2"; s.account = "ACC-1"; }, 18305},
        {"CLI", [](SpreadFields& s) { s.proCli = "2"; s.account = "ACC1"; }, 0},
    };
    for (const SpreadCase& c : cases) {
        SpreadFields s;
        c.edit(s);
        // Rebuilt for each row, since the check takes a line it may change.
        SPD_OFF_LINE_ORDER line = SpreadLine(s);
        EXPECT_EQ(offline->ValidateSpdOrderLine(line), c.code == 0 ? 1 : 0) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(offline->ErrorCode(), c.code) << c.name;
        }
    }
}

TEST_F(OfflineChecks, SpreadLineInFullAtLoad) {
    // The user's price-difference limits: a buy spread (leg 1 sells) above 1.0 is refused.
    PRICE_DIFF_LIMITS limits{};
    // The value counts only together with its switch below; the other limits stay zero and
    // switched off.
    limits.bsp_limit = 1.0;
    limits.bsp_on = 1;
    // An output stream creates a file but no directories, so the user's folder has to exist before
    // the write.
    std::filesystem::create_directories(Native("VranCDData-QWX/User1234"));
    // The file is the raw image of the structure, so it must match PRICE_DIFF_LIMITS byte for
    // byte; binary mode keeps line-end translation out of it. The stream is a temporary that
    // closes at the end of this statement, so the limits are on disk before the first spread is
    // checked.
    std::ofstream(Native("VranCDData-QWX/User1234/Pricediff1234.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(&limits), sizeof limits);
    // Each row gets past the earlier checks to reach its own. The difference of 1.5 is above the
    // user's 1.0 but not refused by the day's range, as 2.5 is. The participant rows use ACC1,
    // which has a PAN, so 542 and 543 can only come from the participant. The word "account" is
    // refused in lower case too.
    const SpreadCase cases[] = {
        {"good PRO", [](SpreadFields&) {}, 0},
        {"good CLI", [](SpreadFields& s) { s.proCli = "2"; s.account = "ACC1"; s.participant = "PART01"; }, 0},
        {"format first", [](SpreadFields& s) { s.side2 = "1"; }, 16633},
        {"leg 2 before leg 1", [](SpreadFields& s) { s.expiry1 = kNextExpiry; s.expiry2 = kExpiry; }, 18054},
        {"not a tick", [](SpreadFields& s) { s.priceDiff = "0.001"; }, 528},
        {"beyond the day's range", [](SpreadFields& s) { s.priceDiff = "2.5"; }, 18056},
        {"above the user's limit", [](SpreadFields& s) { s.side1 = "2"; s.side2 = "1"; s.priceDiff = "1.5"; }, 16204},
        {"CLI account ACCOUNT", [](SpreadFields& s) { s.proCli = "2"; s.account = "account"; }, 18305},
        {"CLI the member's own id", [](SpreadFields& s) { s.proCli = "2"; s.account = "DEM01"; }, 532},
        {"CLI debarred", [](SpreadFields& s) { s.proCli = "2"; s.account = "BADACC"; }, 16695},
        {"PRO for a participant", [](SpreadFields& s) { s.participant = "PART01"; }, 542},
        {"unknown participant", [](SpreadFields& s) { s.proCli = "2"; s.account = "ACC1"; s.participant = "PARTXX"; }, 542},
        {"suspended participant", [](SpreadFields& s) { s.proCli = "2"; s.account = "ACC1"; s.participant = "PART02"; }, 543},
        {"CLI without a PAN", [](SpreadFields& s) { s.proCli = "2"; s.account = "ACC2"; s.participant = "PART01"; }, 18237},
        {"CLI not in the client master", [](SpreadFields& s) { s.proCli = "2"; s.account = "NOSUCH"; }, 18237},
    };
    for (const SpreadCase& c : cases) {
        SpreadFields s;
        c.edit(s);
        SPD_OFF_LINE_ORDER line = SpreadLine(s);
        // Unlike the format check alone, this one also writes its outcome into the line, which is
        // what the next comparison reads.
        EXPECT_EQ(offline->ValidateSpdOrder(line), c.code == 0 ? 1 : 0) << c.name;
        // A refused line is marked with its code, for example ERR #528; a line that passes must
        // have a blank result.
        const std::string mark = c.code == 0 ? "" : "ERR #" + std::to_string(c.code);
        EXPECT_EQ(TrimmedField(line.ResultText), mark) << c.name;
    }
    // The debarred list is asked only while it has entries.
    offlineLink->debarred = 0;
    // The same account gave 16695 in the table above, so the debarred check runs before the PAN
    // check, and emptying the list lets the line through to it.
    SpreadFields s;
    s.proCli = "2";
    s.account = "BADACC";
    SPD_OFF_LINE_ORDER line = SpreadLine(s);
    // The return value is not needed: the mark shows which check stopped the line.
    offline->ValidateSpdOrder(line);
    EXPECT_EQ(TrimmedField(line.ResultText), "ERR #18237");  // on to the PAN, which it lacks
}

TEST_F(OfflineChecks, AccountMissingFromTheClientMasterAsks) {
    // Asked only with the warning default on; Yes opens the client master on the account.
    struct Recorder : IClientMasterUpdt {
        // Points to the test's own list, because each recorder is owned by a unique_ptr and is
        // gone before the test looks at what was opened.
        std::vector<std::string>* opened;
        explicit Recorder(std::vector<std::string>* o) : opened(o) {}
        void SetClientInfo(int market, const std::string& account) override {
            opened->push_back(std::to_string(market) + ":" + account);
        }
        // Returns at once, so no window waits for a user.
        INT_PTR DoModal() override { return IDOK; }
    };
    std::vector<std::string> opened;
    // The maker stands in for the real client master dialog. It holds a reference to a local list
    // and therefore must be cleared before the test ends.
    ClientMasterMaker() = [&] { return std::make_unique<Recorder>(&opened); };
    auto& boxes = platform::MessageBoxService::Instance();
    // The account comes padded with blanks as in a line's field; the lookup and the dialog must
    // work with the trimmed NOSUCH.
    offline->CheckClientInMaster("NOSUCH    ");
    EXPECT_TRUE(boxes.Texts().empty());
    // Index 1 is the market that the recorder later reports in 1:NOSUCH.
    g_ClientAcWarning[1] = 1;
    offline->CheckClientInMaster("ACC1");
    EXPECT_TRUE(boxes.Texts().empty());  // present
    // The answer is queued before the call, since the box takes it while CheckClientInMaster is
    // still running.
    boxes.PushAnswer(IDYES);
    offline->CheckClientInMaster("NOSUCH    ");
    // An assertion that stops the test, because the next check reads element 0.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              "Account Number not present in the Client Master \n Add the Account Number in Client Master?");
    EXPECT_EQ(opened, std::vector<std::string>{"1:NOSUCH"});
    boxes.PushAnswer(IDNO);
    offline->CheckClientInMaster("NOSUCH");
    // Still the one entry from the Yes: a No opens nothing.
    EXPECT_EQ(opened.size(), 1u);
    // Drops the lambda while the list it refers to still exists.
    ClientMasterMaker() = nullptr;
    // 1 means missing, so 0 is the good answer here. ACC1's PAN is found with its participant and,
    // below, with an empty one.
    EXPECT_EQ(offline->IsPanMissing("ACC1", "PART01"), 0);
    EXPECT_EQ(offline->GetAccountPan("ACC1", ""), "ABCDE1234F");
    EXPECT_EQ(offline->IsPanMissing("ACC2", ""), 1);
    // ACC is the beginning of both ACC1 and ACC2; a prefix search would find one of them and take
    // over its result.
    EXPECT_EQ(offline->IsPanMissing("ACC", ""), 1);  // no exact match
    EXPECT_EQ(offline->GetAccountPan("ACC", ""), "");
    EXPECT_EQ(offline->IsAccountTradable("BADACC", 1), 0);
    EXPECT_EQ(offline->IsAccountTradable("ACC1", 1), 1);
}

TEST_F(OfflineChecks, OrderObjectMessagesBecomeCodes) {
    struct Case {
        int32_t message;
        int32_t code;
    };
    // Several messages may share a code (10007 and 10066 both give 542), so the mapping can't be
    // turned round. Many results are codes that the line checks give themselves, such as 538 and
    // 539 for trigger against limit, so both ways lead to the same text. 10077 and 61690 follow
    // directly after listed messages and must come back unchanged, which catches a mapping made by
    // ranges.
    const Case cases[] = {
        {513, 18064},   {10000, 512},   {10001, 518},   {10007, 542},   {10008, 543},   {10009, 1572},
        {10010, 1757},  {10011, 1450},  {10012, 1315},  {10013, 1627},  {10014, 534},   {10015, 1314},
        {10016, 528},   {10020, 1593},  {10027, 522},   {65291, 18056}, {65317, 522},   {65320, 16695},
        {65413, 18021}, {10028, 8566},  {10035, 526},   {10036, 527},   {10037, 8571},  {10038, 1567},
        {10039, 1566},  {10040, 529},   {10041, 544},   {10046, 532},   {10047, 18007}, {10048, 531},
        {10049, 5054},  {10050, 538},   {10051, 539},   {10052, 535},   {10053, 533},   {10054, 535},
        {10055, 16322}, {10056, 1594},  {10057, 536},   {10060, 1651},  {10061, 513},   {10063, 529},
        {10065, 531},   {10066, 542},   {10067, 18305}, {10070, 18004}, {10073, 18003}, {10074, 18001},
        {10075, 18019}, {61231, 7747},  {61688, 18054}, {61689, 18055}, {65316, 18051}, {65318, 522},
        {65355, 18056}, {10077, 10077}, {61690, 61690},  // not listed: the message itself
    };
    for (const Case& c : cases) EXPECT_EQ(COfflnOrdHelperFO::CodeOfMessage(c.message), c.code) << c.message;
}

TEST_F(OfflineChecks, TextsOfTheCodes) {
    struct Case {
        int code;
        const char* reject;      // GetRejectText
        const char* validation;  // GetValidationText
    };
    // The same code can read differently in the two tables (528, 1615, 18305) or have a text in
    // only one of them (534, 18053). The literal in the first row is split after \xA0 because the
    // c of "condition" is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {534, "AON\xA0" "condition not valid", ""},
        {18002, "Immediate OR Cancel\tentry not allowed", ""},
        {528, "Price not a multiple of tick size", "Price difference not a multiple of tick size"},
        {1615, "Invalid price format for this Contract type", "Invalid 1st leg price"},
        {16695, "The Account is debarred from trading", "The Account is debarred from trading"},
        {18021, "Market Order is not allowed for BOC order type", "Market Order is not allowed for BOC order type"},
        {18064, "Order price is away from reference price.", ""},
        {18237, "PAN ID is not associated with Account Number", "PAN ID is not associated with Account Number"},
        {18305, "ACCOUNT NO. must be entered.", "Invalid Account No."},
        {18053, "", "Invalid 2nd leg qunatity"},
        {16204, "", "Spread Price Difference exceeds limit set by user"},
        {1668, "", ""},  // set by the good-till check, without a text
        {1372, "", ""},
        {548, "Invalid data record", ""},
        {0, "", ""},
        {99999, "", ""},
    };
    for (const Case& c : cases) {
        // Compared character by character, including tabs and final points. A code without a text
        // gives an empty string.
        EXPECT_EQ(offline->GetRejectText(c.code), c.reject) << c.code;
        EXPECT_EQ(offline->GetValidationText(c.code), c.validation) << c.code;
    }
    // Every code of either table has its text; no other code has one.
    int rejects = 0, validations = 0;
    // Runs over the whole unsigned 16-bit range and one value beyond each end, so a text under a
    // code that the rows above don't name still shows up in the totals.
    for (int code = -1; code <= 65536; ++code) {
        rejects += offline->GetRejectText(code).empty() ? 0 : 1;
        validations += offline->GetValidationText(code).empty() ? 0 : 1;
    }
    // A code with a text in both tables counts once in each total. Adding or removing a text means
    // changing these numbers too.
    EXPECT_EQ(rejects, 65);
    EXPECT_EQ(validations, 32);
}

}  // namespace
