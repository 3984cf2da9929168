#include "FamilyTestDb.h"

using namespace familytest;

namespace {

class PortfoliosTest : public FamilyTest {
protected:
    void Entry(const char* name, int32_t token, char kind = 'U', int32_t time = 0) {
        ldb_portf_info e{};
        Put(e.portfolio_name, name);
        e.kind = kind;
        e.token = token;
        e.market_type = 1;
        e.update_time = time;
        e.reserved[0] = 'x';
        ASSERT_EQ(db_.AddPortfRecord(e, 1), 0);
        EXPECT_EQ(e.reserved[0], 0);
    }
    void Contract(int32_t token) {
        ldb_security_info s{};
        s.token = token;
        Put(s.instrument_name, "FUTCUR");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
    }
};

TEST_F(PortfoliosTest, DeletingAMissingPortfolioDeletesNothing) {
    Entry("ALPHA", 1);
    Entry("BETA", 2);
    Entry("BETA", 3);
    EXPECT_EQ(db_.DeleteLDBPortfRecord("GAMMA", 1), 4);
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 3u);
    EXPECT_EQ(db_.DeleteLDBPortfRecord("ALPHA", 1), 0);  // stopped at another portfolio
    EXPECT_EQ(db_.DeleteLDBPortfRecord("BETA", 1), 1);   // reached the end
    EXPECT_TRUE(All<ldb_portf_info>(1, REC_USR_PORTF).empty());
}

TEST_F(PortfoliosTest, ReadMultiplePortfStopsAt499) {
    for (int i = 0; i < 499; ++i) Entry("BIG", 1000 + i);
    std::vector<ldb_portf_info> out;
    EXPECT_EQ(db_.ReadMultiplePortf("big", out, 1), kLdbTooMany);
    EXPECT_EQ(out.size(), 499u);
    std::vector<ldb_portf_info> none;
    EXPECT_EQ(db_.DeleteLDBPortfRecord("BIG", 1), 1);
    EXPECT_EQ(db_.ReadMultiplePortf("BIG", none, 1), 4);
}

TEST_F(PortfoliosTest, ExchangeDeletionKeepsTheLatestUpdateTime) {
    PORTF_RESPONSE_ENTRY in[3]{};
    auto fill = [](PORTF_RESPONSE_ENTRY& e, const char* name, uint32_t token, uint32_t time, char flag) {
        std::memset(e.portfolio_name, ' ', sizeof e.portfolio_name);
        std::memcpy(e.portfolio_name, name, strlen(name));
        e.token = int32_t(__builtin_bswap32(token));
        e.update_time = int32_t(__builtin_bswap32(time));
        e.delete_flag = flag;
    };
    fill(in[0], "EXP", 11, 500, 'N');
    fill(in[1], "EXP", 12, 600, 'N');
    fill(in[2], "EXP", 12, 700, 'Y');
    EXPECT_EQ(db_.OnPortfResponce(3, in, 1), 0);
    int32_t t = 0;
    EXPECT_EQ(db_.GetPortfUpdateTime(t, 1), 0);
    EXPECT_EQ(t, 700);
    ldb_portf_info e{};
    EXPECT_EQ(db_.PortfolioExists("EXP", e, 1), 0);
    EXPECT_EQ(e.kind, 'E');
    EXPECT_EQ(e.token, 11);
}

TEST_F(PortfoliosTest, RefusedLocksAreFailures) {
    Entry("ALPHA", 1);
    WithTypeHeldElsewhere(1, REC_USR_PORTF, [&] {
        ldb_portf_info e{};
        Put(e.portfolio_name, "NEW");
        EXPECT_EQ(db_.AddPortfRecord(e, 1), kLdbLockRefused);
        EXPECT_EQ(db_.DeleteLDBPortfRecord("ALPHA", 1), kLdbLockRefused);
        EXPECT_EQ(db_.PortfolioExists("ALPHA", e, 1), kLdbLockRefused);
    });
    WithTypeHeldElsewhere(1, REC_USR_SHORTDESC, [&] {
        EXPECT_EQ(db_.AddOrRewriteSecDes(1, 5, "SD", 1), kLdbLockRefused);
        EXPECT_EQ(db_.DeleteLDBSecDes(1, 5, 1), kLdbLockRefused);
    });
    EXPECT_TRUE(services_.pickList.empty());
}

TEST_F(PortfoliosTest, ShortDescriptorRewriteReplacesThePickListText) {
    EXPECT_EQ(db_.AddOrRewriteSecDes(1, 5, "OLD", 1), 0);
    EXPECT_EQ(db_.AddOrRewriteSecDes(1, 5, "NEW", 1), 6);
    EXPECT_EQ(services_.pickList, (std::set<std::string>{"NEW"}));
    ldb_shortdescriptor_info r{};
    EXPECT_EQ(db_.GetShortDescByKey("NEW", r, 1), 0);
    EXPECT_EQ(db_.GetShortDescByKey("OLD", r, 1), kLdbNotFound);
    EXPECT_EQ(db_.CheckSecDesName("NEW", 1, 6, 1), 5);
    EXPECT_EQ(db_.CheckSecDesName("NEW", 1, 5, 1), 0);
    EXPECT_EQ(db_.DeleteLDBSecDes(1, 5, 1), 0);
    EXPECT_EQ(db_.DeleteLDBSecDes(1, 5, 1), 5);
    EXPECT_TRUE(services_.pickList.empty());
}

TEST_F(PortfoliosTest, SdNamesOfThreeContractsWithTheMiddleOneMissing) {
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1, "ONE", 1), 0);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 3, "THREE", 1), 0);
    std::vector<ldb_security_info> contracts(3);
    for (int i = 0; i < 3; ++i) contracts[i].token = i + 1;
    std::vector<std::string> out;
    EXPECT_EQ(db_.GetMultipleSDName(contracts, out, 1, 1), 0);
    EXPECT_EQ(out, (std::vector<std::string>{"ONE", "", "THREE"}));
    std::vector<ldb_shortdescriptor_info> sd;
    EXPECT_EQ(db_.GetSDInfo("TH", sd, 1), 0);
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_EQ(db_.GetSDInfo("X", sd, 1), 5);
}

TEST_F(PortfoliosTest, ContractsOfAPortfolioSkipUnknownTokens) {
    Contract(1001);
    Contract(1003);
    Entry("P", 1001);
    Entry("P", 1002);
    Entry("P", 1003);
    Entry("Q", 1001);
    std::vector<ldb_security_info> contracts;
    std::vector<ldb_portf_info> entries;
    EXPECT_EQ(db_.GetMultipleSecByPorf("P", contracts, entries, 1), 0);
    ASSERT_EQ(contracts.size(), 2u);
    EXPECT_EQ(contracts[1].token, 1003);
    EXPECT_EQ(db_.PurgeSecDes(1), kLdbNotFound);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1002, "GONE", 1), 0);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1001, "KEPT", 1), 0);
    EXPECT_EQ(db_.PurgeSecDes(1), 0);
    auto left = All<ldb_shortdescriptor_info>(1, REC_USR_SHORTDESC);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].token, 1001);
    EXPECT_EQ(db_.DeletePortfToken(1001, 1), 0);
    EXPECT_EQ(All<ldb_portf_info>(1, REC_USR_PORTF).size(), 2u);
}

}  // namespace
