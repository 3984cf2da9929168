// Capital-market security lines, spread lines on their own, corporate-action
// indicators and the symbol maps.
#include <gtest/gtest.h>

#include <cstring>

#include "localdb/tests/LdbTestDb.h"
#include "localdb/upload/CUploadLDB.h"

namespace {

class SecurityLinesTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
    }
    static void Put(SECURITY_FILE_LINE& l, int pos, const char* text) {
        memcpy(l.bytes + pos, text, strlen(text));
        l.bytes[pos + strlen(text)] = '\0';
    }
    static SECURITY_FILE_LINE Line(const char* type) {
        SECURITY_FILE_LINE l;
        memset(l.bytes, ' ', sizeof l.bytes);
        Put(l, 0, "777");
        Put(l, 6, "SYMBOL");
        Put(l, 17, "EQ");
        Put(l, 20, type);
        Put(l, 297, "500");
        l.bytes[307] = 'N';
        // Interest and dividend both set (269 and 266); rights only (267).
        l.bytes[266] = '1';
        l.bytes[269] = '1';
        l.bytes[267] = '1';
        l.bytes[268] = '0';
        l.bytes[238] = '1';
        l.bytes[239] = '0';
        return l;
    }
};

TEST_F(SecurityLinesTest, SecurityLinesBuildCapitalMarketContracts) {
    struct Case { const char* type; const char* instrument; };
    const Case cases[] = {{"0", "EQUITY"}, {"4", "MISC"}, {"7", "XXXX"}};
    for (const Case& c : cases) {
        SECURITY_FILE_LINE l = Line(c.type);
        ldb_security_info s{};
        db_.LoadDBObjectSecurity(&s, &l);
        EXPECT_STREQ(s.instrument_name, c.instrument) << c.type;
        EXPECT_EQ(s.expiry_date, -1);
        EXPECT_EQ(std::string(s.option_type, 4), std::string("XX\0 ", 4));
        EXPECT_EQ(s.ca_flags[1], '3');
        EXPECT_EQ(s.ca_flags[2], '1');
        EXPECT_EQ(s.ca_flags[3], '2');
    }
    SECURITY_FILE_LINE l = Line("0");
    EXPECT_EQ(db_.UpdateSecurityData(0, &l, -2, nullptr), 0);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(777, &s), 0);
    EXPECT_STREQ(s.symbol, "SYMBOL");
    EXPECT_EQ(s.update_time, 500);
    EXPECT_EQ(s.price_multiplier, 1000);
    // Newer lines rewrite and keep the stored multiplier.
    Put(l, 297, "600");
    Put(l, 6, "RENAMED");
    EXPECT_EQ(db_.UpdateSecurityData(0, &l, 0, nullptr), 0);
    ASSERT_EQ(db_.GetSecurityInfoByToken(777, &s), 0);
    EXPECT_STREQ(s.symbol, "RENAMED");
    l.bytes[307] = 'Y';
    EXPECT_EQ(db_.UpdateSecurityData(0, &l, 0, nullptr), 0);
    EXPECT_EQ(db_.IsSecurityValid(777), -2);

    char ind[4], flags[8];
    ASSERT_EQ(db_.UpdateSecurityData(0, &l, -2, nullptr), 0);  // a delete of a missing one adds nothing
    EXPECT_EQ(db_.GetCorpActionIndicator(777, ind), -2);
    l.bytes[307] = 'N';
    ASSERT_EQ(db_.UpdateSecurityData(0, &l, -2, nullptr), 0);
    EXPECT_EQ(db_.GetCorpActionIndicator(777, ind), 0);
    EXPECT_EQ(std::string(ind, 4), "    ");  // the reference date lies after every ex-date
    EXPECT_EQ(db_.GetCorpActionFlags(777, flags), 0);
    EXPECT_EQ(std::string(flags, 8), "        ");
}

// A six-digit token fills its field up to the symbol, so the symbol's first
// character (a digit here) follows it with no end between them.
TEST_F(SecurityLinesTest, SixDigitTokenBeforeADigitSymbol) {
    SECURITY_FILE_LINE l = Line("0");
    Put(l, 0, "123456");
    Put(l, 6, "3SYMBOL");
    ASSERT_EQ(db_.UpdateSecurityData(0, &l, -2, nullptr), 0);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(123456, &s), 0);
    Put(l, 297, "600");
    Put(l, 6, "3RENAMED");
    EXPECT_EQ(db_.UpdateSecurityData(0, &l, 0, nullptr), 0);
    ASSERT_EQ(db_.GetSecurityInfoByToken(123456, &s), 0);
    EXPECT_STREQ(s.symbol, "3RENAMED");
    l.bytes[307] = 'Y';
    EXPECT_EQ(db_.UpdateSecurityData(0, &l, 0, nullptr), 0);
    EXPECT_EQ(db_.IsSecurityValid(123456), -2);
}

TEST_F(SecurityLinesTest, SpreadLinesOnTheirOwn) {
    SPDCONTRACT_FILE_LINE l;
    CUploadLDB::ParseSpdContractLine("1001|1002|FUTCUR|SYM|XX|100|-1|XX|0|FUTCUR|SYM|XX|200|-1|XX|0|1|2|3|4|5|6|7|8|9|10|11|1|N",
                                     &l);
    EXPECT_EQ(db_.UpdateSpdContractData(0, 0, &l, -1, 0, 7), 0);
    ldb_spdcontract_info s{};
    ASSERT_EQ(db_.GetSpdContractInfo(1001, 1002, &s), 0);
    EXPECT_EQ(s.spread_seq, 7);
    EXPECT_EQ(db_.UpdateSpdContractData(0, 0, &l, 0, 0, 8), 0);  // present: left as it is
    ASSERT_EQ(db_.GetSpdContractInfo(1001, 1002, &s), 0);
    EXPECT_EQ(s.spread_seq, 7);
    l.bytes[239] = 'Y';
    EXPECT_EQ(db_.UpdateSpdContractData(0, 0, &l, 0, 0, 9), 0);
    EXPECT_EQ(db_.GetSpdContractInfo(1001, 1002, &s), -1);
}

TEST_F(SecurityLinesTest, SymbolMapsAndSortedExpiries) {
    int32_t expiries[] = {300, 100, 300, 200, 0};
    for (int i = 0; i < 5; ++i) {
        ldb_security_info s{};
        s.token = 1001 + i;
        memcpy(s.symbol, i ? "ABOVE" : "OTHER", 5);
        s.expiry_date = expiries[i];
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
    }
    ldb_security_info low{};
    low.token = 5;
    memcpy(low.symbol, "LOW", 3);
    low.expiry_date = 50;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, low), 0);
    std::map<std::string, std::string> below, above;
    EXPECT_EQ(db_.LoadSymbolMapsAndExpiries(below, above, 1001), 0);
    EXPECT_EQ(below.size(), 1u);
    EXPECT_EQ(above.size(), 2u);
    EXPECT_EQ(services_.expiries, (std::vector<int32_t>{100, 200, 300}));
}

}  // namespace
