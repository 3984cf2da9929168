// Typing a contract into a market watch row: the editors' defaults and
// prompts by instrument, Enter adding the row or keeping the edit open on
// the missing field, short descriptors, and a picture of the open editors.
#include "MwViewFixture.h"

#include "platform/display/Keys.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"

namespace {

using namespace mwviewtest;

class RowEditTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AddContract(1004, "FUTCUR", "GBPINR", "", -1);
        AddContract(1005, "OPTCUR", "GBPINR", "PE", 1040000000);
        Open();
        store.stores.clear();
    }
    CGEdit* Editor(int col) { return Grid().GetColumnEditor(col); }
    std::string Text(int col) {
        std::string t;
        Editor(col)->GetWindowText(t);
        return t;
    }
    void Type(int col, const char* text) { Editor(col)->SetWindowText(text); }
    // A key in an editor as the grid reports it.
    LRESULT EditorKey(UINT key, int col) { return Notify(CGridCtrl::kCodeEditor, Grid().GetEditRow(), col, 0, key); }
    void StartEdit(int row) {
        Grid().SelectRow(row);
        View().SendMessage(WM_COMMAND, 7007, 0);
        ASSERT_TRUE(Grid().IsEditingRow());
    }
    bool Focused(int col) { return ::GetFocus() == Editor(col)->GetSafeHwnd(); }
    std::string ExpiryText() {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(Expiry(), date, nullptr);
        return date;
    }
};

TEST_F(RowEditTest, AnEmptyRowOffersTheMarketsDefaultAndPrompts) {
    StartEdit(5);
    EXPECT_EQ(Text(mwcol::kInstrument), "FUTCUR");  // only currency derivatives are logged on
    EXPECT_EQ(Text(mwcol::kSymbol), "SYMBOL");  // an upper-case editor
    EXPECT_EQ(Text(mwcol::kExpiry), "DDMMMYYYY");
    EXPECT_TRUE(Editor(mwcol::kExpiry)->IsWindowEnabled());
    for (int c : {mwcol::kStrike, mwcol::kOptionType, mwcol::kCaLevel}) EXPECT_FALSE(Editor(c)->IsWindowEnabled()) << c;
    EXPECT_TRUE(Focused(mwcol::kInstrument));
    // An option instrument asks for the strike, the option type and the level.
    Type(mwcol::kInstrument, "OPTCUR");
    EXPECT_EQ(EditorKey('O', mwcol::kInstrument), 1);
    for (int c : {mwcol::kStrike, mwcol::kOptionType, mwcol::kCaLevel}) EXPECT_TRUE(Editor(c)->IsWindowEnabled()) << c;
    EXPECT_EQ(Text(mwcol::kStrike), "STRIKE");
    EXPECT_EQ(Text(mwcol::kOptionType), "CA");
    EXPECT_EQ(Text(mwcol::kCaLevel), "0");
    // Equity: no expiry.
    Type(mwcol::kInstrument, "EQUITY");
    EditorKey(VK_DOWN, mwcol::kInstrument);
    EXPECT_FALSE(Editor(mwcol::kExpiry)->IsWindowEnabled());
    EXPECT_EQ(Text(mwcol::kExpiry), "");
    Grid().EndRowEdit(FALSE);

    // Capital market alone: "EQUITY"; both markets: the default market's.
    session.GetMarketSession(0).m_LoggedOn = 1;
    session.GetMarketSession(1).m_LoggedOn = 0;
    StartEdit(6);
    EXPECT_EQ(Text(mwcol::kInstrument), "EQUITY");
    Grid().EndRowEdit(FALSE);
    session.GetMarketSession(1).m_LoggedOn = 1;
    session.SetDefaultMarket(1);
    StartEdit(6);
    EXPECT_EQ(Text(mwcol::kInstrument), "FUTCUR");
    Grid().EndRowEdit(FALSE);
}

TEST_F(RowEditTest, EnterAddsTheTypedContract) {
    StartEdit(5);
    Type(mwcol::kSymbol, "gbpinr");
    Type(mwcol::kExpiry, ExpiryText().c_str());
    EXPECT_EQ(EditorKey(VK_RETURN, mwcol::kExpiry), 1);
    EXPECT_FALSE(Grid().IsEditingRow());
    EXPECT_EQ(View().GetRowToken(5), 1004);
    EXPECT_EQ(Cell(5, mwcol::kSymbol), "GBPINR");
    EXPECT_EQ(Grid().GetSelectedRow(), 5);
    EXPECT_TRUE(Boxes().empty());
    // An option: its strike and type are read from the editors.
    StartEdit(6);
    Type(mwcol::kInstrument, "OPTCUR");
    EditorKey('O', mwcol::kInstrument);
    Type(mwcol::kSymbol, "GBPINR");
    Type(mwcol::kExpiry, ExpiryText().c_str());
    Type(mwcol::kStrike, "104");
    Editor(mwcol::kOptionType)->SelectListItem("PE", 0, FALSE);
    EditorKey(VK_RETURN, mwcol::kStrike);
    EXPECT_EQ(View().GetRowToken(6), 1005);
}

TEST_F(RowEditTest, AMissingFieldKeepsTheEditAndTakesTheFocus) {
    struct Case {
        const char* name;
        const char* instrument;
        const char* symbol;
        bool expiry;
        const char* strike;
        int focused;
    };
    const Case cases[] = {
        {"unknown instrument", "XYZ", "GBPINR", true, "", mwcol::kInstrument},
        {"symbol prompt", "FUTCUR", "SYMBOL", true, "", mwcol::kSymbol},
        {"expiry prompt", "FUTCUR", "GBPINR", false, "", mwcol::kExpiry},
        {"option without strike", "OPTCUR", "GBPINR", true, "Strike", mwcol::kStrike},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEdit(5);
        Type(mwcol::kInstrument, c.instrument);
        Type(mwcol::kSymbol, c.symbol);
        Type(mwcol::kExpiry, c.expiry ? ExpiryText().c_str() : "ddmmmyyyy");
        if (c.strike[0]) Type(mwcol::kStrike, c.strike);
        EXPECT_EQ(EditorKey(VK_RETURN, mwcol::kSymbol), 0);
        EXPECT_TRUE(Grid().IsEditingRow());
        EXPECT_TRUE(Focused(c.focused));
        EXPECT_EQ(View().GetRowToken(5), 0);
        Grid().EndRowEdit(FALSE);
    }
    EXPECT_TRUE(Boxes().empty());
    // A contract that is not in the database: the edit stays open with the row's message.
    StartEdit(5);
    Type(mwcol::kSymbol, "JPYINR");
    Type(mwcol::kExpiry, ExpiryText().c_str());
    EXPECT_EQ(EditorKey(VK_RETURN, mwcol::kSymbol), 1);
    EXPECT_TRUE(Grid().IsEditingRow());
    EXPECT_EQ(Cell(5, mwcol::kUpdate), "Security Does Not Exist ");
    // Leaving the edit by its short-descriptor mode takes the message away.
    EditorKey(VK_ESCAPE, mwcol::kSymbol);
    ASSERT_TRUE(View().IsShortDescriptorMode());
    EditorKey(VK_ESCAPE, mwcol::kSymbol);
    EXPECT_FALSE(Grid().IsEditingRow());
    EXPECT_EQ(Cell(5, mwcol::kUpdate), "");
    EXPECT_LT(Grid().GetRowSpan(5), 0);
}

TEST_F(RowEditTest, TheEnterKeyTypedInTheEditorAddsTheRowAndAsksItsQuote) {
    Recorder link;
    session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
    StartEdit(7);
    Type(mwcol::kSymbol, "GBPINR");
    Type(mwcol::kExpiry, ExpiryText().c_str());
    Editor(mwcol::kExpiry)->SetFocus();
    Editor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    testsupport::PumpPending();
    EXPECT_FALSE(Grid().IsEditingRow());
    EXPECT_EQ(View().GetRowToken(7), 1004);
    // The new row's quote is asked of the host (1130 for its token).
    ASSERT_EQ(link.sent.size(), 1u);
    const auto& q = link.sent[0];
    ASSERT_GE(q.size(), 44u);
    EXPECT_EQ(q[10] | (q[11] << 8), 1130);
    EXPECT_EQ((q[40] << 24) | (q[41] << 16) | (q[42] << 8) | q[43], 1004);
    EXPECT_EQ(Cell(7, mwcol::kUpdate), "?");
    session.SetConnectionWindow(1, nullptr, 0);
}

TEST_F(RowEditTest, ShortDescriptors) {
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1004, "POUNDFUT", 1), 0);
    ASSERT_EQ(db_.AddOrRewriteSecDes(1, 1001, "DOLLARFUT", 1), 0);
    // Esc in a row edit: one editor over the row, with the row's own name.
    StartEdit(0);
    EditorKey(VK_ESCAPE, mwcol::kInstrument);
    ASSERT_TRUE(Grid().IsEditingRow());
    ASSERT_TRUE(View().IsShortDescriptorMode());
    EXPECT_FALSE(Editor(mwcol::kInstrument)->IsWindowVisible());
    EXPECT_FALSE(Editor(mwcol::kExpiry)->IsWindowVisible());
    EXPECT_TRUE(Editor(mwcol::kSymbol)->IsWindowVisible());
    CRect r;
    Editor(mwcol::kSymbol)->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 360);
    EXPECT_EQ(Editor(mwcol::kSymbol)->GetLimitText(), 15u);
    EXPECT_EQ(Text(mwcol::kSymbol), "DOLLARFUT");
    EXPECT_EQ(Editor(mwcol::kSymbol)->GetListCount(), 2);
    EXPECT_EQ(EditorKey(VK_TAB, mwcol::kSymbol), 0);  // Tab stays
    Grid().EndRowEdit(FALSE);
    EXPECT_FALSE(View().IsShortDescriptorMode());
    EXPECT_EQ(Editor(mwcol::kSymbol)->GetLimitText(), 10u);

    // An empty row takes the first name of the list; Enter adds its contract.
    StartEdit(8);
    EditorKey(VK_ESCAPE, mwcol::kSymbol);
    EXPECT_FALSE(Text(mwcol::kSymbol).empty());
    Type(mwcol::kSymbol, "NOSUCH");
    EXPECT_EQ(EditorKey(VK_RETURN, mwcol::kSymbol), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Short Descriptor Does Not Exist"});
    EXPECT_TRUE(Grid().IsEditingRow());
    Type(mwcol::kSymbol, "POUNDFUT");
    EditorKey(VK_RETURN, mwcol::kSymbol);
    EXPECT_FALSE(Grid().IsEditingRow());
    EXPECT_EQ(View().GetRowToken(8), 1004);
    EXPECT_EQ(Grid().GetSelectedRow(), 8);
    // A name of a market that is not logged on is not found.
    session.GetMarketSession(1).m_LoggedOn = 0;
    EXPECT_EQ(View().AddShortDescriptorRow("POUNDFUT", 9), 0);
    EXPECT_EQ(View().GetRowToken(9), 0);
}

TEST_F(RowEditTest, PictureOfTheOpenEditors) {
    StartEdit(3);
    Type(mwcol::kInstrument, "OPTCUR");
    EditorKey('O', mwcol::kInstrument);
    Type(mwcol::kSymbol, "GBPINR");
    Editor(mwcol::kOptionType)->SelectListItem("PE", 0, FALSE);
    Editor(mwcol::kOptionType)->SetFocus();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(View().GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("row_edit.png")));
    Grid().EndRowEdit(FALSE);
}

}  // namespace
