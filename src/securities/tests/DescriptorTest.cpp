// The security descriptor band: the texts of the capital-market, derivatives
// and spread fills, and the band a market watch opens under its row.
#include <gtest/gtest.h>

#include "common/CommandIds.h"
#include "localdb/LdbRuntimeReader.h"
#include "platform/display/Keys.h"
#include "test-support/OutputPath.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "securities/CSecurityDescriptorWnd.h"
#include "securities/SecuritiesWiring.h"

namespace {

// Builds contract and spread records field by field at byte offsets, stores them in the fixture's
// database and checks the cells of the band that a market watch opens for them. Setup stores the
// records, points the session's utility at a reader on the same database, loads the instrument
// maps and then opens the watch. A test puts tokens in a grid row, sends the descriptor command
// through the view and reads the band's texts by row and cell. The band is also placed, pictured
// and hidden.
template <class R>
void Set32(R& r, size_t at, int32_t v) {
    // The offset counts bytes from the start of the record, and memcpy writes there without asking
    // for alignment. Nothing checks the range, so offset plus four must stay within the record.
    std::memcpy(reinterpret_cast<char*>(&r) + at, &v, sizeof v);
}
template <class R>
void SetText(R& r, size_t at, const char* text) {
    // No terminator is copied. The text ends properly because the records are zeroed on creation
    // and the field is longer than the text.
    std::memcpy(reinterpret_cast<char*>(&r) + at, text, std::strlen(text));
}
int32_t Day(const char* text) { return CUtility::ExpiryTextToExchTime(text); }

bool SavePicture(HWND w, const std::string& name) {
    // Pending messages are handled first, so that the picture shows the window after its
    // outstanding paints and moves.
    testsupport::PumpPending();
    auto picture = platform::display::Compose(w);
    return picture && picture->SavePng(testsupport::OutputPath(name));
}

class DescriptorTest : public mwviewtest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        securities::Install();
        // A derivatives contract with its band, dates and flags.
        ldb_security_info d = Contract(1010, "FUTCUR", "USDINR");
        SetText(d, 189, "US DOLLAR FUTURE JAN");
        SetText(d, 219, "Settled in rupees");
        // The rate has two implied decimals: 12345 shows as 123.45. The prices below have seven,
        // so 25000 shows as 0.0025 and 800000000 as 80.0000.
        Set32(d, 80, 12345);
        Set32(d, 88, 1000);
        Set32(d, 92, 25000);
        Set32(d, 136, 800000000);
        Set32(d, 140, 900000000);
        Set32(d, 76, Day("27JAN2037"));
        Set32(d, 164, Day("29JAN2037"));
        // This contract has a record date as well as the two book closure dates set below it. The
        // fill shows the closure dates as BC Start and BC End.
        Set32(d, 124, Day("10JAN2037"));
        Set32(d, 148, Day("11JAN2037"));
        Set32(d, 152, Day("12JAN2037"));
        reinterpret_cast<char*>(&d)[250] = 'Y';
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, d), 0);
        // One without a band, and capital-market contracts with and without a book closure.
        ldb_security_info plain = Contract(1011, "FUTCUR", "EURINR");
        // The value at 140 stays zero, so this contract has one end of a price range and not the
        // other. That is enough to leave its DPR cell empty.
        Set32(plain, 136, 800000000);
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, plain), 0);
        ldb_security_info cm = Contract(500, "EQUITY", "ACME");
        Set32(cm, 124, Day("10JAN2037"));
        Set32(cm, 148, Day("11JAN2037"));
        Set32(cm, 152, Day("12JAN2037"));
        // Read with two decimals: 1000 becomes the 10.00 of the capital-market layout.
        Set32(cm, 272, 1000);
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, cm), 0);
        ldb_security_info record = Contract(501, "EQUITY", "BETA");
        Set32(record, 124, Day("10JAN2037"));
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, record), 0);
        // The spread of 1001 and 1002, lots 25 and 10.
        ldb_spdcontract_info s{};
        s.leg1_token = 1001;
        s.leg2_token = 1002;
        SetText(s, 12, "FUTCUR");
        SetText(s, 19, "USDINR");
        SetText(s, 57, "EURINR");
        Set32(s, 36, Day("29JAN2037"));
        Set32(s, 72, Day("26FEB2037"));
        Set32(s, 100, -5000000);
        Set32(s, 104, 5000000);
        // The lots 25 and 10 differ, and neither divides the other, so the combined lot of 50
        // cannot be mistaken for one leg's lot, their sum (35) or their product (250).
        Set32(s, 108, 25);
        Set32(s, 116, 25000);
        Set32(s, 120, 10);
        ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, s), 0);
        // The records are in the database by now. The maps are loaded after the reader is set and
        // before the watch opens, so the lookups behind a band find these contracts.
        session.GetUtility().SetDbReader(&reader);
        session.GetUtility().LoadInstrumentMaps();
        Open();
    }
    void TearDown() override {
        CMarketWatch::SetDescriptorMaker(nullptr);
        // The reader is a member of this fixture and dies with it, while the session belongs to
        // the base. The pointer is cleared first so that the session never holds a dead reader.
        session.GetUtility().SetDbReader(nullptr);
        ViewFixture::TearDown();
    }
    // Built on the base's db_, which is constructed earlier and destroyed later than this member.
    CLdbRuntimeReader reader{db_};
    static ldb_security_info Contract(int32_t token, const char* instrument, const char* symbol) {
        ldb_security_info c{};
        c.token = token;
        SetText(c, 8, instrument);
        SetText(c, 15, symbol);
        std::memcpy(c.series, "XX", 2);
        c.expiry_date = Day("29JAN2037");
        // Minus one stands for no strike, as futures and equities have none. The XX in the series
        // and the option type are likewise placeholders for no value.
        c.strike_price = -1;
        std::memcpy(c.option_type, "XX", 2);
        c.price_precision = 4;
        return c;
    }
    // Null when no band is open or when the descriptor is of another class, which is why the tests
    // assert on the pointer before they read texts.
    CSecurityDescriptorWnd* Band() { return dynamic_cast<CSecurityDescriptorWnd*>(View().GetDescriptor()); }
    // The band a market watch opens for a row holding these tokens.
    CSecurityDescriptorWnd* OpenFor(int row, int32_t token, int32_t second = 0) {
        Grid().SetRowData(row, token, 0);
        Grid().SetRowData(row, second, 2);
        // A second token of zero makes the row a plain contract row; another value makes it a
        // spread row whose second leg is that token.
        View().SetRowType(row, second ? kMwSpread : kMwContract);
        Grid().SelectRow(row);
        // The command goes to the view after the row is selected, since it carries no row of its
        // own. The pump then lets posted work finish before the band is looked up.
        View().SendMessage(WM_COMMAND, ID_CONTRACT_DESCRIPTOR, 0);
        testsupport::PumpPending();
        return Band();
    }
};

TEST_F(DescriptorTest, TheDerivativesFillShowsTheContractsReferenceData) {
    CSecurityDescriptorWnd* d = OpenFor(0, 1010);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nMarket, 1);
    EXPECT_EQ(d->Text(0, 0), "US DOLLAR FUTURE JAN");
    EXPECT_EQ(d->Text(0, 1), "Corporate Adjusted");
    EXPECT_EQ(d->Text(0, 2), "YES");
    EXPECT_EQ(d->Text(1, 1), "123.45");
    EXPECT_EQ(d->Text(1, 3), "1000");
    EXPECT_EQ(d->Text(1, 5), "0.0025");
    EXPECT_EQ(d->Text(1, 6), "DPR");
    EXPECT_EQ(d->Text(1, 7), "80.0000 - 90.0000");
    EXPECT_EQ(d->Text(1, 9), "27JAN2037");
    EXPECT_EQ(d->Text(2, 2), "BC Start");
    EXPECT_EQ(d->Text(2, 3), "11JAN2037");
    EXPECT_EQ(d->Text(2, 4), "BC End");
    EXPECT_EQ(d->Text(2, 9), "29JAN2037");
    EXPECT_EQ(d->Text(3, 1), "Settled in rupees");
    // 65 pixels high just under the row, in the grid.
    CRect band, row = Grid().GetRowRect(0);
    // The window rectangle is in screen coordinates and the row rectangle in those of the grid, so
    // the band is converted before the edges are compared.
    d->GetWindowRect(&band);
    Grid().ScreenToClient(&band);
    EXPECT_EQ(band.top, row.bottom);
    EXPECT_EQ(band.Height(), 65);
    EXPECT_TRUE(d->IsWindowVisible());
    EXPECT_TRUE(SavePicture(View().GetSafeHwnd(), "descriptor_contract.png"));
    // Esc in a grid of the band hides it through the market watch.
    CTRL_NOTIFY n{};
    // The notification is made by hand with the band's first grid as sender. SendMessage returns
    // after it is handled, so the local structure lives long enough.
    n.hdr.hwndFrom = d->GetBand(0)->GetSafeHwnd();
    n.hdr.idFrom = CSecurityDescriptorWnd::kGridId;
    n.hdr.code = CGridCtrl::kCodeKeyDown;
    n.y = VK_ESCAPE;
    d->SendMessage(WM_NOTIFY, CSecurityDescriptorWnd::kGridId, reinterpret_cast<LPARAM>(&n));
    EXPECT_FALSE(d->IsWindowVisible());
}

TEST_F(DescriptorTest, WithoutABandTheDprCellStaysEmptyAndTheFlagReadsNo) {
    CSecurityDescriptorWnd* d = OpenFor(1, 1011);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Text(1, 6), "DPR");
    // The label stays while its value is blank: a low end of 80 without a high end gives no range
    // text.
    EXPECT_EQ(d->Text(1, 7), "");
    EXPECT_EQ(d->Text(0, 2), "NO");
    EXPECT_EQ(d->Text(2, 2), "");  // no book closure
}

TEST_F(DescriptorTest, CapitalMarketTokensTakeTheirLayoutAndBookClosureOrRecordDate) {
    CSecurityDescriptorWnd* d = OpenFor(0, 500);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nMarket, 0);
    EXPECT_EQ(d->Text(0, 1), "Rate");
    EXPECT_EQ(d->Text(0, 4), "10.00");
    EXPECT_EQ(d->Text(2, 2), "BC Start");
    EXPECT_EQ(d->Text(2, 5), "12JAN2037");
    EXPECT_EQ(d->Text(2, 10), "Rec Date");
    // Contract 500 has the record date 10JAN2037 too, but its book closure takes precedence and
    // the Rec Date cell stays empty.
    EXPECT_EQ(d->Text(2, 11), "");
    // The band is fetched again for the second row, as the earlier pointer need not be the window
    // now open.
    d = OpenFor(1, 501);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Text(2, 2), "");
    EXPECT_EQ(d->Text(2, 11), "10JAN2037");
}

TEST_F(DescriptorTest, ASpreadRowShowsBothLegsTheCombinedLotAndTheRange) {
    CSecurityDescriptorWnd* d = OpenFor(2, 1001, 1002);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nLayoutKind, 5);
    EXPECT_EQ(d->Text(0, 0), "Instrument");
    EXPECT_EQ(d->Text(0, 1), "FUTCUR");
    EXPECT_EQ(d->Text(0, 3), "USDINR");
    EXPECT_EQ(d->Text(0, 5), "EURINR");
    EXPECT_EQ(d->Text(0, 7), "29JAN2037");
    EXPECT_EQ(d->Text(1, 1), "26FEB2037");
    // 50 is the least common multiple of the lots 25 and 10, the smallest quantity that is whole
    // lots in both legs.
    EXPECT_EQ(d->Text(1, 3), "50");
    EXPECT_EQ(d->Text(1, 5), "0.0025");
    EXPECT_EQ(d->Text(1, 7), "-0.5000      0.5000");
    EXPECT_TRUE(SavePicture(View().GetSafeHwnd(), "descriptor_spread.png"));
    // Called directly here; the contract test reaches the same hiding through a key notification
    // from a grid.
    d->OnEscape();
    EXPECT_FALSE(d->IsWindowVisible());
}

}  // namespace
