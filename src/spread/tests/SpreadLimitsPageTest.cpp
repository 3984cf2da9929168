// The spread order price limits page in a test sheet: loading, "S&et" with its
// refusals, the price-difference character filter, the backup on OK and
// Cancel, a record with 0x0A bytes, and the order object refusing a buy
// spread above the limit the page wrote.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "OrderEntryFixture.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/PropertySheet.h"
#include "platform/sys/Paths.h"
#include "spread/CSpdOrdLim.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace {

using namespace oetest;

class SpreadLimitsPage : public OrderEntryTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        OrderEntryTest::SetUp();
        folder = testsupport::MakeTempFolder("spreadlimits");
        std::filesystem::create_directories(folder + "/VRANCDDB-QWX/User1234");
        std::filesystem::create_directories(folder + "/VranCDData-QWX");
        platform::SetDriveMap({{'D', folder}});
        CConfig::SetField(session.GetConfig(1).m_Current.LogDrive, "D");
        limitFile = folder + "/VRANCDDB-QWX/User1234/Pricediff1234.dat";
        backupFile = folder + "/VranCDData-QWX/Pricediff1234CD.dat";
    }
    void TearDown() override {
        Close();
        platform::ResetDriveMap();
        testsupport::RemoveFolder(folder);
        OrderEntryTest::TearDown();
    }
    CSpdOrdLim& Open() {
        Close();
        page = std::make_unique<CSpdOrdLim>();
        sheet = std::make_unique<CPropertySheet>("Limits", nullptr, 0);
        sheet->AddPage(page.get());
        EXPECT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        PumpPending();
        return *page;
    }
    void Close() {
        if (sheet && sheet->GetSafeHwnd()) sheet->DestroyWindow();
        if (sheet) sheet->RemovePage(page.get());
        sheet.reset();
        page.reset();
    }
    HWND Item(UINT id) const { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    std::string Text(UINT id) const {
        char buffer[128] = {};
        ::GetWindowText(Item(id), buffer, sizeof buffer);
        return buffer;
    }
    void Check(UINT id, bool on) { ::SendMessage(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
    bool Checked(UINT id) const { return ::SendMessage(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Types each character into the field as the keyboard does.
    void Type(UINT id, const std::string& keys) {
        ::SetFocus(Item(id));
        for (char c : keys) ::SendMessage(Item(id), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }
    void SetField(UINT id, const std::string& text) {
        ::SetWindowText(Item(id), "");
        Type(id, text);
    }
    std::vector<char> Bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    PRICE_DIFF_LIMITS Stored() const {
        PRICE_DIFF_LIMITS limits{};
        EXPECT_TRUE(CSpdOrdLim::ReadLimits(CSpdOrdLim::LimitFilePath(), limits));
        return limits;
    }

    std::string folder, limitFile, backupFile;
    std::unique_ptr<CSpdOrdLim> page;
    std::unique_ptr<CPropertySheet> sheet;
};

TEST_F(SpreadLimitsPage, SetChecksTheFieldsThenWritesTheRecord) {
    CSpdOrdLim& p = Open();
    EXPECT_EQ(p.LimitFilePath(), "D:\\VRANCDDB-QWX\\User1234\\Pricediff1234.dat");
    EXPECT_EQ(Text(CSpdOrdLim::kBspField), "");
    EXPECT_FALSE(::IsWindowVisible(Item(CSpdOrdLim::kQuantityField)));
    EXPECT_FALSE(::IsWindowEnabled(Item(CSpdOrdLim::kValueField)));

    // A checked box with an empty field is refused and nothing is written.
    Check(CSpdOrdLim::kBspCheck, true);
    p.OnSet();
    EXPECT_EQ(p.GetMessageText(), "Enter BSP Value");
    EXPECT_FALSE(std::filesystem::exists(limitFile));
    SetField(CSpdOrdLim::kBspField, "0.25");
    Check(CSpdOrdLim::kSspCheck, true);
    p.OnSet();
    EXPECT_EQ(p.GetMessageText(), "Enter SSP Value");
    EXPECT_FALSE(std::filesystem::exists(limitFile));

    SetField(CSpdOrdLim::kSspField, "-0.5");
    p.OnSet();
    EXPECT_EQ(p.GetMessageText(), "Limits Updated.");
    ASSERT_EQ(Bytes(limitFile).size(), 48u);
    const PRICE_DIFF_LIMITS stored = Stored();
    const double bsp = stored.bsp_limit, ssp = stored.ssp_limit;
    const int16_t bspOn = stored.bsp_on, sspOn = stored.ssp_on, quantityOn = stored.quantity_on;
    EXPECT_DOUBLE_EQ(bsp, 0.25);
    EXPECT_DOUBLE_EQ(ssp, -0.5);
    EXPECT_EQ(bspOn, 1);
    EXPECT_EQ(sspOn, 1);
    EXPECT_EQ(quantityOn, 0);

    // Reopened: the values with seven decimals, the boxes checked.
    CSpdOrdLim& again = Open();
    EXPECT_EQ(Text(CSpdOrdLim::kBspField), "0.2500000");
    ::SetWindowText(Item(CSpdOrdLim::kMessage), "Limits Updated.");
    EXPECT_EQ(Text(CSpdOrdLim::kSspField), "-0.5000000");
    EXPECT_TRUE(Checked(CSpdOrdLim::kBspCheck));
    ::RedrawWindow(sheet->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->GetSafeHwnd(), testsupport::OutputPath("spread_limits.png")));
    ::SetWindowText(Item(CSpdOrdLim::kMessage), "");

    // No box checked: a record with every flag off, and no message.
    Check(CSpdOrdLim::kBspCheck, false);
    Check(CSpdOrdLim::kSspCheck, false);
    again.OnSet();
    EXPECT_EQ(again.GetMessageText(), "");
    const PRICE_DIFF_LIMITS off = Stored();
    const int16_t offBsp = off.bsp_on, offSsp = off.ssp_on;
    EXPECT_EQ(offBsp, 0);
    EXPECT_EQ(offSsp, 0);
}

// A limit file that cannot be written is reported, not "Limits Updated.",
// and the limits written before stay in force.
TEST_F(SpreadLimitsPage, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    CSpdOrdLim& p = Open();
    Check(CSpdOrdLim::kBspCheck, true);
    SetField(CSpdOrdLim::kBspField, "0.25");
    p.OnSet();
    ASSERT_EQ(p.GetMessageText(), "Limits Updated.");
    const std::vector<char> before = Bytes(limitFile);
    // Nothing can be written beside the file (a folder holds the name its
    // new content would take, which refuses even a privileged user).
    std::filesystem::create_directories(limitFile + ".tmp");
    SetField(CSpdOrdLim::kBspField, "0.5");
    p.OnSet();
    EXPECT_EQ(p.GetMessageText(), "Limits could not be written; the earlier limits stay.");
    EXPECT_EQ(Bytes(limitFile), before);
    EXPECT_DOUBLE_EQ(Stored().bsp_limit, 0.25);
    std::filesystem::remove(limitFile + ".tmp");
    std::filesystem::remove_all(folder + "/VRANCDDB-QWX/User1234");  // no folder at all
    p.OnSet();
    EXPECT_EQ(p.GetMessageText(), "Limits could not be written; the earlier limits stay.");
}

TEST_F(SpreadLimitsPage, ThePriceDifferenceFieldsKeepAtMostThreeWholeAndSevenDecimalCharacters) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"1234", "123"},              // a fourth whole digit
        {"0.12345678", "0.1234567"},  // an eighth decimal
        {"1.2.3", "1.23"},            // a second point
        {"12-", "12"},                // a minus sign after digits
        {"-123", "-12"},              // the minus sign counts among the three
        {"1a2", "12"},                // not a number's character
    };
    Open();
    for (const Case& c : cases) {
        SetField(CSpdOrdLim::kBspField, c.typed);
        EXPECT_EQ(Text(CSpdOrdLim::kBspField), c.kept) << c.typed;
        SetField(CSpdOrdLim::kSspField, c.typed);
        EXPECT_EQ(Text(CSpdOrdLim::kSspField), c.kept) << c.typed;
    }
    // A minus sign typed in front of three digits stays (it does not count as it is typed).
    SetField(CSpdOrdLim::kBspField, "123");
    ::SendMessage(Item(CSpdOrdLim::kBspField), EM_SETSEL, 0, 0);
    Type(CSpdOrdLim::kBspField, "-");
    EXPECT_EQ(Text(CSpdOrdLim::kBspField), "-123");
    // The caret stays where a refused character was.
    SetField(CSpdOrdLim::kSspField, "12");
    ::SendMessage(Item(CSpdOrdLim::kSspField), EM_SETSEL, 1, 1);
    Type(CSpdOrdLim::kSspField, "x5");
    EXPECT_EQ(Text(CSpdOrdLim::kSspField), "152");
}

TEST_F(SpreadLimitsPage, OkAndCancelCopyTheFileToTheBackupAndEveryByteRoundTrips) {
    // Limits whose doubles hold 0x0A and 0x1A bytes, which a text-mode file would change.
    PRICE_DIFF_LIMITS limits{};
    const uint8_t awkward[8] = {0x0A, 0x1A, 0x0D, 0x0A, 0x00, 0x00, 0xD0, 0x3F};
    std::memcpy(&limits.bsp_limit, awkward, 8);
    limits.bsp_on = 1;
    ASSERT_TRUE(CSpdOrdLim::WriteLimits(CSpdOrdLim::LimitFilePath(), limits));
    CSpdOrdLim& p = Open();
    // Nothing is saved by closing: only the backup is refreshed.
    SetField(CSpdOrdLim::kBspField, "0.9");
    p.OnCancel();
    const std::vector<char> written = Bytes(limitFile);
    ASSERT_EQ(written.size(), 48u);
    EXPECT_EQ(std::memcmp(written.data(), &limits, 48), 0);
    EXPECT_EQ(Bytes(backupFile), written);

    std::filesystem::remove(backupFile);
    p.OnOK();
    EXPECT_EQ(Bytes(backupFile), written);
    // Without a limit file there is nothing to copy.
    std::filesystem::remove(limitFile);
    std::filesystem::remove(backupFile);
    p.OnOK();
    EXPECT_FALSE(std::filesystem::exists(backupFile));
}

TEST_F(SpreadLimitsPage, TheOrderObjectRefusesABuySpreadAboveTheLimitThePageWrote) {
    for (const char* expiry : {kExpiry, "30JAN2027"}) {
        ldb_security_info c = Contract(expiry == kExpiry ? 5030 : 5031, "FUTCUR", "TSTINR");
        c.expiry_date = ExpiryTime(expiry);
        c.price_param_3 = 1;  // tick of one host unit
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    CSpdOrdLim& p = Open();
    Check(CSpdOrdLim::kBspCheck, true);
    SetField(CSpdOrdLim::kBspField, "0.25");
    p.OnSet();
    ASSERT_EQ(p.GetMessageText(), "Limits Updated.");
    link->userFolder = "D:\\VRANCDDB-QWX\\User1234";  // where the order object looks
    auto leg = [](const char* expiry, int32_t side, const char* price) {
        SPREAD_ENTRY_LEG l{};
        Put(l.instrument_name, "FUTCUR");
        Put(l.symbol, "TSTINR");
        l.expiry = ExpiryTime(expiry);
        l.strike = -1;
        Put(l.option_type, "XX");
        l.side = side;
        Put(l.price, price);
        l.quantity = 10;
        return l;
    };
    for (const auto& [difference, result] : {std::pair{"0.25", 0}, {"0.2500001", 51}}) {
        SPREAD_ENTRY e{};
        e.kind = 0;  // a buy spread
        e.legs[0] = leg(kExpiry, 1, difference);
        e.legs[1] = leg("30JAN2027", 2, "");
        e.client = 1;
        Put(e.account, "ACC1");
        Put(e.participant, "PART01");
        auto order = NewOrder();
        ASSERT_EQ(order->ValidateSpreadEntry(&e), 0) << difference << " " << order->ErrorMessage();
        EXPECT_EQ(order->SendSpreadOrder(&e), result) << difference;
    }
}

}  // namespace
