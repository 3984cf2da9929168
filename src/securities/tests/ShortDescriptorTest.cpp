// The short descriptor dialog: searches by name and by contract, assigning,
// renaming and removing names (in the dialog's list and the shared one),
// refusals, printing and the single dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/SessionLdbHost.h"
#include "common/CommandIds.h"
#include "app/ShellHooks.h"
#include "platform/display/Sound.h"
#include "platform/framework/StdCtrls.h"
#include "securities/CShortDescriptor.h"
#include "securities/SecuritiesWiring.h"
#include "securities/tests/SecuritiesFixture.h"

namespace sectest {
namespace {

class FakePrintView : public CSecuritiesPrintView {
public:
    bool IsPrinting() const override { return busy; }
    void Print(const std::vector<std::string>& l, UINT c) override {
        lines = l;
        command = c;
    }
    bool busy = false;
    std::vector<std::string> lines;
    UINT command = 0;
};

class ShortDescriptorTest : public SecuritiesTest {
protected:
    void SetUp() override {
        SecuritiesTest::SetUp();
        session.GetMarketSession(1).m_LoggedOn = 1;
        frame.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        session.SetMainFrame(&frame);
        AddInstrument(201, "FUTCUR");
        AddContract(1001, "FUTCUR", "USDINR");
        AddContract(1002, "FUTCUR", "EURINR");
        AddContract(1003, "FUTCUR", "GBPINR");
        AddContract(700, "FUTCUR", "OLDINR");  // a token of 1 to 1000
        ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1001, "USD1", 1), 0);
        ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1002, "USD2", 1), 0);
        localdb::SetHost(&host);
        session.FillShortDescriptorList();
        CShortDescriptor::SetPrintView(&print);
    }
    void TearDown() override {
        if (CShortDescriptor* d = CShortDescriptor::GetOpen()) d->Close();
        CShortDescriptor::SetPrintView(nullptr);
        localdb::SetHost(&services_);
        session.SetMainFrame(nullptr);
        frame.DestroyWindow();
        SecuritiesTest::TearDown();
    }
    void AddInstrument(int16_t id, const char* name) {
        ldb_instrument_info i{};
        i.instrument_id = id;
        std::memcpy(i.instrument_name, name, std::strlen(name));
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
    }
    void AddContract(int32_t token, const char* instrument, const char* symbol) {
        ldb_security_info c{};
        c.token = token;
        std::memcpy(c.instrument_name, instrument, std::strlen(instrument));
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        c.expiry_date = CUtility::ExpiryTextToExchTime("29JAN2037");
        c.strike_price = -1;
        std::memcpy(c.option_type, "XX", 2);
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    CShortDescriptor& Dialog() {
        CShortDescriptor* d = CShortDescriptor::Open();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    static void Type(CShortDescriptor& d, const std::string& text) {
        d.SetNameText(text);
        d.OnNameTyped();
    }
    static void Choose(CShortDescriptor& d, int row) {
        d.List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        d.OnRowChanged();
    }
    static int RowOf(CShortDescriptor& d, const std::string& symbol) {
        const auto rows = d.Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i][3] == symbol) return static_cast<int>(i);
        return -1;
    }
    bool InSharedList(const std::string& name) {
        CComboBox* list = session.GetShortDescriptorList();
        return list && list->FindStringExact(-1, name.c_str()) != CB_ERR;
    }
    std::string StoredName(int32_t token) {
        ldb_shortdescriptor_info r{};
        if (db_.GetShortDescByKindToken(1, token, r, 1) != 0) return "(none)";
        return r.descriptor;
    }

    CSessionLdbHost host;
    FakePrintView print;
    CWnd frame;
};

TEST_F(ShortDescriptorTest, ANameSearchListsEveryNameWithThatBeginning) {
    CShortDescriptor& d = Dialog();
    EXPECT_EQ(d.GetMarket(), 1);
    Type(d, "USD");
    d.OnSearch();
    const auto rows = d.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "USD1");
    EXPECT_EQ(rows[0][1], "N");
    EXPECT_EQ(rows[0][3], "USDINR");
    EXPECT_EQ(rows[0][4], "");  // series "XX"
    EXPECT_EQ(rows[0][5], "29JAN2037");
    EXPECT_EQ(rows[0][6], "");
    Type(d, "XYZ");
    d.OnSearch();
    EXPECT_EQ(d.List().GetItemCount(), 0);
    EXPECT_EQ(d.GetStatus(), "Short Descriptor Not Found ");
}

TEST_F(ShortDescriptorTest, TypingAllListsEveryShortDescriptorAndABlankIsRefusedWithABeep) {
    CShortDescriptor& d = Dialog();
    platform::display::ClearSoundLog();
    Type(d, "US D");
    EXPECT_EQ(d.GetNameText(), "USD");
    EXPECT_EQ(platform::display::SoundLog().size(), 1u);
    Type(d, "ALL");
    EXPECT_EQ(d.List().GetItemCount(), 2);
}

TEST_F(ShortDescriptorTest, AColumnClickSortsTheRowsAndRowsWithoutADescriptorStayPut) {
    CShortDescriptor& d = Dialog();
    Type(d, "ALL");
    ASSERT_EQ(d.List().GetItemCount(), 2);
    d.SortByColumn(3);
    EXPECT_EQ(d.Rows()[0][3], "EURINR");
    d.SortByColumn(0);
    EXPECT_EQ(d.Rows()[0][0], "USD1");
    // Contracts without a short descriptor compare equal: the listing's order stays.
    Type(d, "");
    d.OnSearch();
    const auto before = d.Rows();
    d.SortByColumn(3);
    EXPECT_EQ(d.Rows()[static_cast<size_t>(RowOf(d, "GBPINR"))], before[static_cast<size_t>(RowOf(d, "GBPINR"))]);
}

TEST_F(ShortDescriptorTest, ListingAllContractsLeavesOutTheFirstThousandTokens) {
    CShortDescriptor& d = Dialog();
    Type(d, "");
    ::SendMessage(::GetDlgItem(d.m_hWnd, CShortDescriptor::kSearch), BM_CLICK, 0, 0);
    const auto rows = d.Rows();
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(RowOf(d, "OLDINR"), -1);
    ASSERT_NE(RowOf(d, "USDINR"), -1);
    EXPECT_EQ(rows[static_cast<size_t>(RowOf(d, "USDINR"))][0], "USD1");
    EXPECT_EQ(rows[static_cast<size_t>(RowOf(d, "GBPINR"))][0], "");
    EXPECT_TRUE(Save(d.GetSafeHwnd(), "short_descriptor.png"));
}

TEST_F(ShortDescriptorTest, SaveAssignsRenamesRemovesAndRefuses) {
    CShortDescriptor& d = Dialog();
    Type(d, "");
    d.OnSearch();
    struct Case {
        const char* what;
        const char* symbol;
        const char* name;
        const char* status;
        std::string stored;
    };
    const Case cases[] = {
        {"a name another contract has", "GBPINR", "USD1", "Short Descriptor already in use ", "(none)"},
        {"the contract's own name", "USDINR", "USD1", "Short Descriptor has been Modified ", "USD1"},
        {"a new name", "GBPINR", "POUND", "Short Descriptor has been Added ", "POUND"},
        {"a rename", "USDINR", "DOLLAR", "Short Descriptor has been Modified ", "DOLLAR"},
        {"an empty name removes", "EURINR", "", "Short Descriptor has been Deleted ", "(none)"},
        {"an empty name without a descriptor", "EURINR", "", "Enter Valid Short Descriptor ", "(none)"},
    };
    const int32_t tokens[] = {1003, 1001, 1003, 1001, 1002, 1002};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Choose(d, RowOf(d, c.symbol));
        d.SetNameText(c.name);
        d.OnSaveClicked();
        EXPECT_EQ(d.GetStatus(), c.status);
        EXPECT_EQ(StoredName(tokens[i]), c.stored);
    }
    // The rename and the removal reached the dialog's names and the shared list.
    EXPECT_NE(d.Names().FindStringExact(-1, "DOLLAR"), CB_ERR);
    EXPECT_EQ(d.Names().FindStringExact(-1, "USD1"), CB_ERR);
    EXPECT_TRUE(InSharedList("DOLLAR"));
    EXPECT_TRUE(InSharedList("POUND"));
    EXPECT_FALSE(InSharedList("USD1"));
    EXPECT_FALSE(InSharedList("USD2"));
    EXPECT_EQ(d.Rows()[static_cast<size_t>(RowOf(d, "USDINR"))][0], "DOLLAR");

    // With the chosen row cleared since, Save asks for a row and writes nothing.
    d.List().SetItemState(d.List().GetNextItem(-1, LVNI_SELECTED), 0, LVIS_SELECTED);
    d.SetNameText("OTHER");
    d.OnSaveClicked();
    EXPECT_EQ(d.GetStatus(), "Enter Valid Short Descriptor ");
    EXPECT_EQ(StoredName(1003), "POUND");
}

TEST_F(ShortDescriptorTest, PrintingSendsTheHeadingAndPaddedLinesAndNothingFromAnEmptyList) {
    CShortDescriptor& d = Dialog();
    Type(d, "XYZ");
    d.OnSearch();
    d.OnPrintClicked();
    EXPECT_EQ(d.GetStatus(), "No Data avilable for Printing");
    EXPECT_TRUE(print.lines.empty());
    Type(d, "USD1");
    d.OnSearch();
    d.OnPrintClicked();
    ASSERT_EQ(print.lines.size(), 4u);
    EXPECT_EQ(print.lines[0], " Short Descriptor Print Info");
    EXPECT_EQ(print.lines[1], "End of Report");
    EXPECT_EQ(print.lines[2].substr(0, 26), "Short Desc Name     Mkt   ");
    EXPECT_EQ(print.lines[3], "USD1                 N     FUTCUR      USDINR                  29JAN2037                      ");
    EXPECT_EQ(print.command, CShortDescriptor::kPrintPreview);
    print.lines.clear();
    print.busy = true;
    d.OnPrintClicked();
    EXPECT_TRUE(print.lines.empty());
}

TEST_F(ShortDescriptorTest, TheMenuCommandKeepsOneDialogAndAClosedOneFreesItsSlot) {
    securities::Install();
    auto& show = shell::GetHooks().showToolWindow;
    ASSERT_TRUE(show);
    show(nullptr, ID_SHORT_DESCRIPTOR, CShortDescriptor::kObjectSlot);
    CShortDescriptor* first = CShortDescriptor::GetOpen();
    ASSERT_NE(first, nullptr);
    show(nullptr, ID_SHORT_DESCRIPTOR, CShortDescriptor::kObjectSlot);
    EXPECT_EQ(CShortDescriptor::GetOpen(), first);
    first->SendMessage(WM_CLOSE);
    EXPECT_EQ(CShortDescriptor::GetOpen(), nullptr);
    EXPECT_NE(CShortDescriptor::Open(), nullptr);
}

}  // namespace
}  // namespace sectest
