// The market by price inquiry task's start paths over a real local database,
// with no market by price window made.
#include <gtest/gtest.h>

#include <cstring>

#include "app/CAppSession.h"
#include "depth/CMBPFO.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/window/MessageBox.h"

namespace {

using dbtest::Put;

constexpr int32_t kToken = 5001;

// Each test starts with one stored security, token 5001, and no market record, so a test that
// needs a stored book adds its own.
class MBPOpenerTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        ldbtest::LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
        platform::MessageBoxService::Instance().Clear();
        ldb_security_info c{};
        c.token = kToken;
        Put(c.instrument_name, "FUTCUR");
        Put(c.symbol, "USDINR");
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        session.m_pDatabase = &db_;
    }
    void TearDown() override {
        // The session only borrows db_ and, as a member, outlives this call, so its pointer is
        // cleared before the base class takes the database down.
        session.m_pDatabase = nullptr;
        platform::MessageBoxService::Instance().Clear();
        ldbtest::LdbTest::TearDown();
    }
    static INQ_CRITERIA_LEG Contract() {
        INQ_CRITERIA_LEG c{};
        c.token = kToken;
        std::strcpy(c.symbol, "USDINR");
        std::strcpy(c.book_type_name, "Regular Lot");
        return c;
    }
    CAppSession session;
};

TEST_F(MBPOpenerTest, NoStoredBookAndMarketOffStartsNothing) {
    CMBPFO task;
    task.m_InquiryKind = 1;
    // Starting from -1 shows that the call itself wrote the 0, even on the path that starts
    // nothing.
    int32_t fromLocal = -1;
    EXPECT_EQ(task.StartFromContract(Contract(), &fromLocal), 0);
    EXPECT_EQ(fromLocal, 0);
    EXPECT_EQ(task.OpenResultWindow(), 0);  // nothing is ready
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
}

TEST_F(MBPOpenerTest, StoredBookIsTheLocalReplyAndNoWindowSaysSo) {
    ldb_market_info m{};
    m.token = kToken;
    m.book_type = 1;
    m.volume_traded = 77;
    m.last_traded_price = 835000000;
    ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
    CMBPFO task;
    task.m_InquiryKind = 1;
    int32_t fromLocal = -1;
    // The result is 1 because the stored book was found, although no window could show it; that
    // second outcome appears only as the message box checked below.
    EXPECT_EQ(task.StartFromContract(Contract(), &fromLocal), 1);
    EXPECT_EQ(fromLocal, 1);
    int32_t token = 0, volume = 0;
    int16_t code = 0;
    // The fields are copied out at their byte offsets and compared without swapping: a reply built
    // from the local database is in the PC's order, so 77 reads back as 77.
    std::memcpy(&code, task.GetMessage() + 10, 2);
    std::memcpy(&token, task.GetMessage() + 40, 4);
    std::memcpy(&volume, task.GetMessage() + 48, 4);
    EXPECT_EQ(code, TC_MBP_INQUIRY_REPLY);
    EXPECT_EQ(token, kToken);
    EXPECT_EQ(volume, 77);
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Can not display more tasks");
}

}  // namespace
