// The bulk trade modification dialog over a temporary local database: the
// client checks (debarred list on and off, the client A/C warning with Yes
// and No and off, an empty PAN, "PAN_EXEMPT", another member's client), the
// request's side fields, and the path edit left enabled while requests wait.
#include "BulkTradeTestSupport.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "localdb/tests/LdbTestDb.h"
#include "orderentry/IClientMasterUpdt.h"
#include "posttrade/BlkTrdModUpld.h"

namespace {

using namespace bulktest;
using D = BlkTrdModUpld;

constexpr const char* kMember = "DEM01";

// The account is the ninth and last field, and side 1 buys while side 2 sells. The caller adds the
// line ending.
std::string Line(int trade, int side, const std::string& account) {
    return std::to_string(trade) + ",OPTCUR,USDINR,26JUN2024,82.5,CE," + std::to_string(side) + ",12345," + account;
}

// The client belongs to the test's own member unless another is named; naming one gives a client
// that the dialog's search must not accept.
ldb_client_info Client(const char* account, const char* participant, const char* pan, const char* member = kMember) {
    ldb_client_info c{};
    localdb::SetText(c.account_number, account);
    localdb::SetText(c.client_name, "CLIENT");
    localdb::SetText(c.participant_id, participant);
    localdb::SetText(c.broker_id, member);
    localdb::SetText(c.pan, pan);
    return c;
}

// The client master as the dialog runs it: the account it was given, and
// what its user adds.
class FakeClientMaster : public IClientMasterUpdt {
public:
    // Both arguments are kept by reference, so the database and the list must outlive this object.
    FakeClientMaster(CKorvexDB& db, std::vector<std::string>& asked) : m_Db(db), m_Asked(asked) {}
    void SetClientInfo(int market, const std::string& account) override {
        m_Asked.push_back(std::to_string(market) + ":" + account);
        m_Account = account;
    }
    // Stands in for a user who fills in the client and confirms. The account is really added, with
    // participant PART02 and a usable PAN, so that a new lookup by the dialog finds it.
    INT_PTR DoModal() override {
        m_Db.AddClient(Client(m_Account.c_str(), "PART02", "FGHIJ5678K"));
        return IDOK;
    }

private:
    CKorvexDB& m_Db;
    std::vector<std::string>& m_Asked;
    std::string m_Account;
};

class BulkModifyTest : public BulkDialogBench<ldbtest::LdbTest> {
protected:
    // The base set-up and the two databases come first, because the clients below are added to the
    // open database.
    void SetUp() override {
        BulkDialogBench<ldbtest::LdbTest>::SetUp();
        OpenCommon();
        OpenUser(1);
        services_.brokerCD = kMember;  // the logon's member, whose clients the searches find
        link.db = &db_;
        // Each client serves one check: A1 is complete, B2 has no PAN, C3 has an exempt PAN and no
        // participant, D4 is debarred below, and Z9 belongs to another member.
        for (const ldb_client_info& c : {Client("A1", "PART01", "ABCDE1234F"), Client("B2", "PART01", ""),
                                         Client("C3", "", "PAN_EXEMPT"), Client("D4", "PART01", "ABCDE1234F"),
                                         Client("Z9", "PART01", "ABCDE1234F", "ELSE1")})
            ASSERT_EQ(db_.AddClient(c), 0);
        ASSERT_EQ(db_.AddDebarredClient(Client("D4", "", "")), 0);
        // The warning switch is a global, so it is reset here and again in TearDown to keep one
        // test from affecting the next.
        g_ClientAcWarning[1] = 0;
        // The maker captures this fixture, so TearDown has to clear it before the fixture is gone.
        ClientMasterMaker() = [this]() -> std::unique_ptr<IClientMasterUpdt> {
            return std::make_unique<FakeClientMaster>(db_, asked);
        };
    }
    void TearDown() override {
        ClientMasterMaker() = nullptr;
        g_ClientAcWarning[1] = 0;
        BulkDialogBench<ldbtest::LdbTest>::TearDown();
    }
    // The result column of each line of a result file.
    std::vector<std::string> Results(const std::string& name) {
        const std::string out = Read(name);
        std::vector<std::string> results;
        // A modification result line is 86 bytes: 74 of fields, 10 of result and 2 of line ending.
        // The next line's result is therefore at 160, and an incomplete tail is left out.
        for (size_t at = 0; at + 86 <= out.size(); at += 86) results.push_back(out.substr(at + 74, 10));
        return results;
    }
    // An index past the posted requests gives a zeroed record, so a missing request fails the
    // comparisons instead of reading outside the list.
    TRADE_MOD_REQUEST Posted(size_t i) {
        TRADE_MOD_REQUEST q{};
        if (i < link.posted.size()) std::memcpy(&q, link.posted[i].data(), sizeof q);
        return q;
    }
    std::string Upload(D& d, const std::string& path) {
        Type(d, path);
        Press(d, D::kUpload);
        return d.GetStatusText();
    }

    std::vector<std::string> asked;
};

// Takes the full width, padding and zero bytes included, so the tests can tell blanks from zeros.
template <size_t N>
std::string Field(const uint8_t (&f)[N]) {
    return std::string(reinterpret_cast<const char*>(f), N);
}

// The first file runs with the debarred list present and the warning off, the second with both
// turned round. Accounts D4 and U5 appear in both, so the switches account for any change in D4's
// result and in the questions asked.
TEST_F(BulkModifyTest, ClientChecksDecideEachLine) {
    // The lower-case a1 must find client A1. C3 passes with its exempt PAN, D4 gets the debarred
    // code, and B2, Z9 and the unknown U5 share code 27007.
    const std::string first = Write("first.csv", Line(401, 2, "a1") + "\r\n" + Line(402, 2, "B2") + "\r\n" +
                                                     Line(403, 1, "C3") + "\r\n" + Line(404, 2, "D4") + "\r\n" +
                                                     Line(405, 2, "Z9") + "\r\n" + Line(406, 2, "U5") + "\r\n");
    const std::string second = Write("second.csv", Line(407, 2, "D4") + "\n" + Line(408, 2, "U5") + "\n" +
                                                       Line(409, 1, "U6") + "\n");
    D d;
    std::vector<std::string> statuses;
    size_t boxesAfterFirst = 0;
    Run(d, {[&] {
        link.debarred = 1;
        statuses.push_back(Upload(d, first));
        boxesAfterFirst = platform::MessageBoxService::Instance().Count();
        // The debarred list empty: no 27003. The warning on: U5 refused, U6 added.
        link.debarred = 0;
        g_ClientAcWarning[1] = 1;
        // The answers are used in file order: No for U5, which leaves it refused, and Yes for U6,
        // which opens the client master.
        platform::MessageBoxService::Instance().SetScript({IDNO, IDYES});
        statuses.push_back(Upload(d, second));
    }});
    EXPECT_EQ(boxesAfterFirst, 0u);  // the warning off: no question
    EXPECT_EQ(Results("first.out"), (std::vector<std::string>{" S        ", "ERR #27007", " S        ", "ERR #27003",
                                                              "ERR #27007", "ERR #27007"}));
    EXPECT_EQ(Results("second.out"), (std::vector<std::string>{" S        ", "ERR #27007", " S        "}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"2 Success, 4 Error", "2 Success, 1 Error"}));
    const std::vector<std::string> boxes = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Account Number not present in the Client Master \n Add the Account Number in Client Master?");
    // The No for U5 opened no client master; U6 was passed on with market 1.
    EXPECT_EQ(asked, (std::vector<std::string>{"1:U6"}));

    ASSERT_EQ(link.posted.size(), 4u);
    // The posted list holds accepted lines alone, so its indexes 0 to 3 are trades 401, 403, 407
    // and 409.
    EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{401, 403, 407, 409}));
    // Side 2: the sell side's fields; the buy side's blanks and five zero bytes.
    const TRADE_MOD_REQUEST sell = Posted(0);
    EXPECT_EQ(ordertrade::GetBe16(sell.header.code) != 0, true);
    EXPECT_EQ(Field(sell.sell_broker), "DEM01");
    EXPECT_EQ(Field(sell.buy_broker), std::string(5, '\0'));
    // The account typed as a1 is sent in upper case and padded with blanks to 10.
    EXPECT_EQ(Field(sell.sell_account), "A1        ");
    EXPECT_EQ(Field(sell.buy_account), std::string(10, ' '));
    EXPECT_EQ(Field(sell.sell_participant), "PART01      ");
    EXPECT_EQ(Field(sell.buy_participant), std::string(12, ' '));
    EXPECT_EQ(Field(sell.sell_pan), "ABCDE1234F");
    EXPECT_EQ(Field(sell.buy_pan), std::string(10, ' '));
    // Side 1 with an exempt PAN and no participant.
    const TRADE_MOD_REQUEST buy = Posted(1);
    EXPECT_EQ(Field(buy.buy_broker), "DEM01");
    EXPECT_EQ(Field(buy.sell_broker), std::string(5, '\0'));
    EXPECT_EQ(Field(buy.buy_account), "C3        ");
    EXPECT_EQ(Field(buy.buy_participant), std::string(12, ' '));
    EXPECT_EQ(Field(buy.buy_pan), "PAN_EXEMPT");
    // Trade 409 belongs to U6, and PART02 exists just in the record the fake client master added,
    // so the dialog read the client again after the Yes.
    EXPECT_EQ(Field(Posted(3).buy_participant), "PART02      ");
}

// Unlike the cancellation dialog, this one leaves the path edit on while Upload and Browse are
// off.
TEST_F(BulkModifyTest, PathEditStaysEnabledWhileRequestsWait) {
    const std::string path = Write("wait.csv", Line(501, 2, "A1") + "\n");
    link.allowance = 0;
    D d;
    bool pathOn = false, uploadOff = false;
    std::string status, drained;
    Run(d, {[&] {
        status = Upload(d, path);
        pathOn = Enabled(d, CBulkTradeUpload::kPath);
        uploadOff = !Enabled(d, D::kUpload) && !Enabled(d, CBulkTradeUpload::kBrowse);
        // Enter in the path edit uploads nothing while the button is off.
        ::SendMessage(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The invitation allows two requests but one is waiting, so the queue empties and the
        // counts appear.
        Invite(d, 2);
        drained = d.GetStatusText();
        Save(d, "bulk_modify_upload.png");
    }});
    EXPECT_EQ(status, "File Upload in progress...");
    EXPECT_TRUE(pathOn);
    EXPECT_TRUE(uploadOff);
    EXPECT_EQ(drained, "1 Success, 0 Error");
    // One posting of trade 501 shows that Enter did not queue the file a second time.
    EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{501}));
}

TEST_F(BulkModifyTest, ModificationTextsOfItsOwn) {
    Write("empty.csv", "");
    D d;
    std::vector<std::string> shown;
    Run(d, {[&] {
        // The three paths are tried in one dialog: blank, missing and empty file.
        for (const char* p : {"", "L:\\user\\missing.csv", "L:\\user\\empty.csv"}) shown.push_back(Upload(d, p));
    }});
    // These texts differ from the cancellation dialog's in wording and punctuation, and the
    // trailing blanks are part of the comparison.
    EXPECT_EQ(shown, (std::vector<std::string>{"File path cannot be blank", "File does not exists ", "No records in file "}));
}

}  // namespace
