// The option chain window on the chain fixture: a headless screen with a main
// frame, the chain made in its frame as the factory makes it, a market watch
// whose selected row opens it, and the real decoder posting it broadcasts.
#include <cmath>
#include <cstdio>

#include "common/ColourRecords.h"
#include "common/OptionChainMessages.h"
#include "common/WndCreateInfo.h"
#include "localdb/LdbRuntimeReader.h"
#include "options/COptionChain.h"
#include "options/tests/OptionChainFixture.h"
#include "platform/controls/Controls.h"
#include "platform/framework/Mdi.h"
#include "platform/window/MessageBox.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace octest {
namespace {

using namespace ocgrid;

// A market watch whose selected row the test sets.
class FakeWatch : public CWnd, public CMarketWatchRows {
public:
    // GetSelectedContract hands this record out unchanged along with rowType, so the two must be
    // set together, as Select does.
    CONTRACT_SELECTION row{};
    int rowType = 0;
    int GetSelectedRowType() override { return rowType; }
    int GetSelectedContract(CONTRACT_SELECTION& record) override {
        record = row;
        return rowType;
    }
    int32_t GetSelectedRowRecord(int32_t* token) override {
        // The pointer is optional, so it is checked before the 0 is written.
        if (token) *token = 0;
        return 0;
    }
    void GetSelectedSpreadPrice(std::string& text, int) override { text.clear(); }
    void GetSelectedCrossPrice(std::string& text, int) override { text.clear(); }
    int GetWatchNumber() override { return 1; }
};

// Stands in for the program's shared services. The font is a member, so the pointer handed out
// stays good for as long as the fixture lives, and TearDown withdraws the object before that ends.
class Services : public ui::CUiServices {
public:
    Services() { font.CreatePointFont(80, "Tahoma"); }
    CFont* GetAppFont(int) override { return &font; }
    CWnd* GetMainFrame() override { return main; }
    CFont font;
    CWnd* main = nullptr;
};

class ChainWindowTest : public ChainTest {
public:
    // The base version is hidden by this one and must be called by name. The screen has to have
    // its size before SetUp scales to it.
    static void SetUpTestSuite() {
        ChainTest::SetUpTestSuite();
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ChainTest::SetUp();
        platform::MessageBoxService::Instance().Clear();
        session.ComputeScreenScale();
        // The utility gets its reader first and loads the maps after, so the order of these two
        // lines matters.
        session.GetUtility().SetDbReader(&reader);
        session.GetUtility().LoadInstrumentMaps();
        ui::SetUiServices(&services);
        // Held by a plain pointer and ended with DestroyWindow in TearDown; nothing here deletes
        // it.
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        services.main = main;
        ASSERT_TRUE(watch.CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                   nullptr));
        // Registered before the chain opens, because the chain takes its contract from the
        // selected row of the market watch.
        session.SetRegistryEntry(kKindMarketWatch, 0, &watch, ::GetCurrentThreadId());
        InstallPricing();
        StartDecoder();
        oc = Open();
        ASSERT_NE(oc, nullptr);
    }
    // Runs in reverse of SetUp: windows first, then their registry entries, then the services and
    // the reader they used, and the base fixture last. The second pump handles what the closing
    // windows posted, such as the chain's releases to the decoder.
    void TearDown() override {
        PumpPending();
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        PumpPending();
        session.ClearRegistryEntry(kKindOptionChain, 0);
        session.ClearRegistryEntry(kKindMarketWatch, 0);
        watch.DestroyWindow();
        ui::SetUiServices(nullptr);
        platform::MessageBoxService::Instance().Clear();
        session.GetUtility().SetDbReader(nullptr);
        ChainTest::TearDown();
    }
    // Does what the factory does: fills a creation record, hands it to a new frame before Create,
    // and lets the frame make the view. The chain is opened but not yet shown; ShowView decides
    // that.
    COptionChain* Open() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 0, 1024, 500);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COptionChain);
        info->kind = kKindOptionChain;
        frame = new CMDIChild;
        frame->SetCreateInfo(info);
        if (!frame->Create(nullptr, "OPTIONS CHAIN", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        // The view comes back as a general window, so the cast also proves that the frame made the
        // right class.
        auto* w = dynamic_cast<COptionChain*>(frame->GetView());
        if (!w) return nullptr;
        session.SetRegistryEntry(kKindOptionChain, 0, w, ::GetCurrentThreadId());
        PumpPending();
        return w;
    }
    // The strike is passed as the text a watch row carries, such as 83.5000. Empty strike and type
    // texts leave those fields blank, which is how a test asks for a chain with no strike picked.
    void Select(const char* instrument, const char* symbol, const std::string& expiryText, const char* strike,
                const char* type) {
        watch.row = CONTRACT_SELECTION{};
        dbtest::Put(watch.row.book_type, "N");
        dbtest::Put(watch.row.instrument_name, instrument);
        dbtest::Put(watch.row.symbol, symbol);
        std::snprintf(watch.row.expiry_date, sizeof watch.row.expiry_date, "%s", expiryText.c_str());
        dbtest::Put(watch.row.strike_price, strike);
        dbtest::Put(watch.row.option_type, type);
        // An empty instrument gives type 0, the blank row that opens an empty header.
        watch.rowType = instrument[0] ? 1 : 0;
    }
    // The usual way for a test to open a chain: set the row, show the view, then pump so that the
    // decoder already holds the subscriptions when the first broadcast comes.
    int ShowFor(const char* instrument, const char* strike = "", const char* type = "") {
        Select(instrument, instrument[0] ? "USDINR" : "", instrument[0] ? expiryText : "", strike, type);
        const int r = oc->ShowView(0, 0);
        PumpPending();
        return r;
    }
    // Searches by strike because the row number depends on which strikes were listed. The result
    // is -1 if there is none.
    int Row(int32_t strike) const {
        for (int r = 0; r < oc->Grid()->GetRowCount(); ++r)
            if (const OC_ROW* row = oc->Rows().Find(r); row && row->strike == strike) return r;
        return -1;
    }
    std::string Cell(int row, int col) const { return oc->CellText(row, col); }
    // Tells a rise from a fall by the cell's background. It means something only while the pairs
    // have different backgrounds, since the first match is returned.
    int PairOf(int row, int col) const {
        const COLORREF back = oc->Grid()->GetCellBackColour(row, col);
        for (int p = 0; p < 4; ++p)
            if (oc->Grid()->GetPaletteBackColour(p) == back) return p;
        return -1;
    }
    // The futures' last price as the store keeps it after a trade.
    void MoveFutures(int32_t price) {
        ldb_market_info m{};
        // The record is read first so that the update writes back the other fields and the book
        // type unchanged.
        ASSERT_EQ(db_.GetMarketInfoByToken2(kFutures, &m), 0);
        m.last_traded_price = price;
        ASSERT_EQ(db_.UpdateMktInfo(kFutures, m.book_type, &m), 0);
    }
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }
    // The implied volatility the store computes for a contract now, as the cell shows it.
    std::string StoreIv(int32_t token) {
        ldb_security_info s{};
        EXPECT_EQ(db_.GetSecurityInfoByToken(token, &s), 0);
        // The request names the same instrument, symbol and expiry as ShowFor, so the value is
        // computed for the chain on show. It goes through the chain's own data object and so
        // follows the pricing model now set.
        CONTRACT_SELECTION request{};
        dbtest::Put(request.instrument_name, "OPTCUR");
        dbtest::Put(request.symbol, "USDINR");
        std::snprintf(request.expiry_date, sizeof request.expiry_date, "%s", expiryText.c_str());
        OC_CONTRACT_VALUES v;
        oc->Data().GetContractValues(&s, v, request);
        char text[32];
        // The cell's text is rounded to two places with halves away from zero, and this has to
        // match it: 7.125 gives 713 / 100, or 7.13.
        std::snprintf(text, sizeof text, "%.2f", std::round(v.implied_volatility * 100) / 100);
        return text;
    }

    CLdbRuntimeReader reader{db_};
    Services services;
    CMDIFrameWnd* main = nullptr;
    CMDIChild* frame = nullptr;
    FakeWatch watch;
    COptionChain* oc = nullptr;
};

TEST_F(ChainWindowTest, ABlankRowOpensTheEmptyHeader) {
    ASSERT_EQ(ShowFor(""), 1);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(oc->CtrlText(COptionChain::kInstrument), "OPTCUR");
    EXPECT_EQ(oc->CtrlText(COptionChain::kSymbol), "SYMBOL");
    EXPECT_EQ(oc->CtrlText(COptionChain::kExpiry), "DDMMMYYYY");
    EXPECT_FALSE(oc->IsGridActive());
    // An empty grid still has rows, so the row count does not tell whether a chain is shown;
    // IsGridActive does.
    EXPECT_EQ(oc->Grid()->GetRowCount(), kEmptyRows);
    for (int l : {COptionChain::kLabelShownInstrument, COptionChain::kLabelFuturesValue,
                  COptionChain::kLabelUnderlyingValue})
        EXPECT_EQ(oc->LabelText(l), "-");
    EXPECT_EQ(session.GetOptionChainFlag(), 1);
    EXPECT_TRUE(oc->IsRadioChecked(COptionChain::kBlack76));  // no stored model: Black-76
    EXPECT_TRUE(Boxes().empty());
    // Without a chain there is nothing to highlight, so no timer runs.
    EXPECT_EQ(oc->TimerId(), 0u);
    // Paints what is still invalid before the picture is put together.
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    // The picture is there to be looked at. The test checks only that it could be composed and
    // saved, not what it shows.
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("option_chain_empty.png")));
}

TEST_F(ChainWindowTest, AFuturesRowIsRefusedAndTheFrameStaysHidden) {
    // Strike and type are empty, as on a futures row; the instrument is what gets it refused.
    Select("FUTCUR", "USDINR", expiryText, "", "");
    EXPECT_EQ(oc->ShowView(0, 0), 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    // Exactly one box is expected, and the flag below must still say that no chain is open.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Options Chain can be invoked only from Options Contracts or Blank Rows."});
    EXPECT_EQ(session.GetOptionChainFlag(), 0);
}

TEST_F(ChainWindowTest, AnOptionRowBuildsItsChainAndSelectsItsStrike) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    ASSERT_TRUE(oc->IsGridActive());
    EXPECT_TRUE(Boxes().empty());
    // Ascending strikes; the deleted put's strike, the type-XX and the ineligible ones are not listed.
    std::vector<std::string> strikes;
    for (int r = 0; r < oc->Grid()->GetRowCount(); ++r) strikes.push_back(Cell(r, kStrike));
    // Comparing the whole list checks the order and the absences at once.
    EXPECT_EQ(strikes, (std::vector<std::string>{"83.2500", "83.5000", "83.7500", "84.0000", "85.0000"}));
    const int r8350 = Row(kStrike8350);
    // The divider follows the option type of the selected row: a PE puts it on the put side, at
    // the row of the selected strike.
    EXPECT_EQ(oc->Divider().GetSide(), kPutSide);
    EXPECT_EQ(oc->Divider().GetRightRow(), r8350);
    EXPECT_EQ(oc->Grid()->GetSelectedRow(), r8350);
    // The fixture's snapshot of the 83.50 call.
    EXPECT_EQ(Cell(r8350, kCallLtp), "0.5000");
    EXPECT_EQ(Cell(r8350, kCallBid), "0.4900");
    EXPECT_EQ(Cell(r8350, kCallOffer), "0.5100");
    EXPECT_EQ(Cell(r8350, kCallBidQty), "10");
    EXPECT_EQ(Cell(r8350, kCallTradedQty), "120");
    EXPECT_EQ(Cell(r8350, kCallOi), "1500");
    // The volatility is compared with what the store computes at this moment instead of a written
    // figure, so the check holds for whatever inputs the fixture supplies.
    EXPECT_EQ(Cell(r8350, kCallIv), StoreIv(kCall8350));
    EXPECT_EQ(Cell(r8350, kPutLtp), "0.4000");
    EXPECT_EQ(oc->Grid()->GetRowData(r8350, kSlotCallToken), kCall8350);
    EXPECT_EQ(oc->Grid()->GetRowData(r8350, kSlotPutToken), kPut8350);
    // A strike with a call only.
    const int r8400 = Row(kStrike8400);
    // Relies on the put columns being numbered without a gap from kPutBidQty to kPutIv.
    for (int c = kPutBidQty; c <= kPutIv; ++c) EXPECT_EQ(Cell(r8400, c), "-");
    // A token of 0 marks the missing side, and its expiry is 0 as well.
    EXPECT_EQ(oc->Grid()->GetRowData(r8400, kSlotPutToken), 0);
    EXPECT_EQ(oc->Grid()->GetRowData(r8400, kSlotPutExpiry), 0);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelShownInstrument), "OPTCUR");
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelShownSymbol), "USDINR");
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelFuturesValue), "83.6150");
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelUnderlyingValue), "83.2500");
    // The timer runs as soon as a chain is shown, because its ticks are what age the highlights.
    EXPECT_EQ(oc->TimerId(), COptionChain::kHighlightTimer);
    // Five strikes could have ten contracts. Only eight are held, because a side that is missing,
    // like the 84.00 put, is not subscribed.
    EXPECT_EQ(oc->Data().GetHeldTokens().size(), 8u);  // every call and put shown
    EXPECT_EQ(oc->Data().GetUnderlyingToken(), kAsset);
    EXPECT_EQ(oc->Data().GetFuturesToken(), kFutures);
}

TEST_F(ChainWindowTest, EnterWithInputsThatFindNothingRestoresThem) {
    ASSERT_EQ(ShowFor(""), 1);
    struct Case {
        const char* instrument;
        const char* symbol;
        const char* expiry;
    };
    // An unknown symbol, the symbol placeholder, the expiry placeholder and an expiry with an
    // impossible month. The letter x stands for the fixture's real expiry, which is filled in
    // inside the loop, so that in those cases only the symbol is at fault.
    const Case cases[] = {{"OPTCUR", "USDINRZ", "x"}, {"OPTCUR", "SYMBOL", "x"}, {"OPTCUR", "USDINR", "DDMMMYYYY"},
                          {"OPTCUR", "USDINR", "31XYZ2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // The boxes pile up, so they are cleared for each case; the check below expects exactly
        // one.
        platform::MessageBoxService::Instance().Clear();
        oc->SetCtrlText(COptionChain::kInstrument, c.instrument);
        oc->SetCtrlText(COptionChain::kSymbol, c.symbol);
        oc->SetCtrlText(COptionChain::kExpiry, std::string(c.expiry) == "x" ? expiryText : c.expiry);
        oc->GetCtrl(COptionChain::kSymbol)->SetFocus();
        EXPECT_EQ(oc->BuildChain("", "", false), COptionChain::kNoContracts);
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Could not find contracts!"});
        // No chain has been shown yet, so the inputs fall back to the placeholders of the empty
        // header.
        EXPECT_EQ(oc->CtrlText(COptionChain::kSymbol), "SYMBOL");
        EXPECT_EQ(oc->CtrlText(COptionChain::kExpiry), "DDMMMYYYY");
        EXPECT_FALSE(oc->IsGridActive());
    }
    // With a chain shown, the inputs go back to the chain's.
    oc->SetCtrlText(COptionChain::kSymbol, "USDINR");
    oc->SetCtrlText(COptionChain::kExpiry, expiryText);
    // The same call succeeds once the symbol and the expiry name real contracts, which also shows
    // that the failures above left nothing behind that blocks a build.
    ASSERT_EQ(oc->BuildChain("", "", false), COptionChain::kBuilt);
    oc->SetCtrlText(COptionChain::kSymbol, "USDINRZ");
    oc->GetCtrl(COptionChain::kSymbol)->SetFocus();
    EXPECT_EQ(oc->BuildChain("", "", false), COptionChain::kNoContracts);
    EXPECT_EQ(oc->CtrlText(COptionChain::kSymbol), "USDINR");
    // A failed search leaves the chain on show as it was.
    EXPECT_TRUE(oc->IsGridActive());
}

TEST_F(ChainWindowTest, BroadcastsMoveTheirCellsByTheRules) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "CE"), 1);
    const int r = Row(kStrike8350);
    // Bid up, offer down (shown as up), a trade with its change.
    Broadcast(mwtest::Make7208FO({{kCall8350, 1, 150, 5200000, 20, 4950000, 12, 5050000, 5000000}}), 1);
    // Prices are sent in units of 1e-7: 4950000 is 0.4950, up from the snapshot's 0.4900. The
    // quantity went from 10 to 20.
    EXPECT_EQ(Cell(r, kCallBid), "0.4950");
    EXPECT_EQ(Cell(r, kCallBidQty), "20");
    EXPECT_EQ(PairOf(r, kCallBid), kPairUp);
    // The offer came down from 0.5100 to 0.5050. A cheaper offer counts as an improvement, so the
    // colours run the other way round from the bid's.
    EXPECT_EQ(Cell(r, kCallOffer), "0.5050");
    EXPECT_EQ(PairOf(r, kCallOffer), kPairUp);
    EXPECT_EQ(Cell(r, kCallLtp), "0.5200");
    // The change is the last price less the close sent with it: 0.5200 - 0.5000 = 0.0200.
    EXPECT_EQ(Cell(r, kCallChange), "0.0200");
    EXPECT_EQ(PairOf(r, kCallLtp), kPairUp);
    EXPECT_EQ(Cell(r, kCallTradedQty), "150");
    // The traded quantity went from 120 to 150, yet it is not highlighted: that column takes new
    // values without being marked.
    EXPECT_FALSE(oc->Grid()->IsCellHighlighted(r, kCallTradedQty));
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kCallBid));
    // A bid price of 0 with a quantity: the quantity alone moves.
    Broadcast(mwtest::Make7208FO({{kCall8350, 1, 150, 5200000, 7, 0, 12, 5050000, 5000000}}), 1);
    // A price of 0 means that none was sent, so the old bid stays instead of turning into 0.0000.
    EXPECT_EQ(Cell(r, kCallBid), "0.4950");
    EXPECT_EQ(Cell(r, kCallBidQty), "7");
    // The quantity fell from 20 to 7 and has a colour of its own, apart from the price beside it.
    EXPECT_EQ(PairOf(r, kCallBidQty), kPairDown);
    // The second broadcast in the period left the first one's highlights.
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kCallOffer));
    EXPECT_EQ(PairOf(r, kCallOffer), kPairUp);
    // Round robin: open interest and prices, the change column left.
    Broadcast(Make7201({{kCall8350, 7, 4950000, 12, 5050000, 5100000, 1400}}), 1);
    // Open interest fell from the snapshot's 1500 to 1400.
    EXPECT_EQ(Cell(r, kCallOi), "1400");
    EXPECT_EQ(PairOf(r, kCallOi), kPairDown);
    EXPECT_EQ(Cell(r, kCallLtp), "0.5100");
    // This broadcast carries no close, so although the last price fell from 0.5200 to 0.5100, the
    // change from the earlier trade stays.
    EXPECT_EQ(Cell(r, kCallChange), "0.0200");
    // Open interest of the put.
    Broadcast(Make7202({{kPut8350, 1, 900}}), 1);
    EXPECT_EQ(Cell(r, kPutOi), "900");
    EXPECT_EQ(PairOf(r, kPutOi), kPairUp);
    // A token not in the chain changes nothing.
    const std::string before = Cell(Row(kStrike8325), kCallOi);
    Broadcast(Make7202({{kNamesake, 1, 5}}), 1);
    EXPECT_EQ(Cell(Row(kStrike8325), kCallOi), before);
    // One tick ages every highlight.
    oc->SendMessage(WM_TIMER, COptionChain::kHighlightTimer, 0);
    // Covers both sides of the row, so the put's open interest has to lose its highlight along
    // with the call's cells.
    for (int c = 0; c < kColumnCount; ++c) EXPECT_FALSE(oc->Grid()->IsCellHighlighted(r, c)) << c;
}

TEST_F(ChainWindowTest, WithHighlightingOffEveryPairIsNeutral) {
    // The setting alone does not repaint anything; ApplyColours has to follow to carry it into the
    // palette.
    oc->SetHighlight(false);
    oc->ApplyColours();
    ASSERT_EQ(ShowFor("OPTCUR"), 1);
    const int r = Row(kStrike8350);
    Broadcast(mwtest::Make7208FO({{kCall8350, 1, 120, 5000000, 20, 4950000, 12, 5100000, 4500000}}), 1);
    EXPECT_EQ(Cell(r, kCallBid), "0.4950");
    // The cell is still marked as highlighted. Turning the setting off changes only the colours,
    // so the marking and its ageing work the same in both modes.
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kCallBid));
    COLORREF text = 0, back = 0;
    // With all four pairs equal to the plain text and background, a marked cell looks like any
    // other.
    for (int p = 0; p < 4; ++p) {
        oc->Grid()->GetPaletteEntry(p, text, back);
        EXPECT_EQ(text, oc->Colours().text);
        EXPECT_EQ(back, oc->Colours().background);
    }
}

TEST_F(ChainWindowTest, PriceMessagesAndTheBlack76Reprice) {
    ASSERT_EQ(ShowFor("OPTCUR"), 1);
    // The price is in wParam and its token in lParam; 833000000 / 1e7 is 83.3000. The token lets
    // the window drop a price that is not its own.
    oc->SendMessage(WM_OC_UNDERLYING_PRICE, 833000000, kAsset);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelUnderlyingValue), "83.3000");
    oc->SendMessage(WM_OC_UNDERLYING_PRICE, 1, kFutures);  // not the underlying
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelUnderlyingValue), "83.3000");
    oc->SendMessage(WM_OC_FUTURES_PRICE, 836200000, kFutures);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelFuturesValue), "83.6200");

    const int r = Row(kStrike8350);
    // Kept so the test can prove that the reprice really changed the cell, and not merely that it
    // matches the store.
    const std::string ivBefore = Cell(r, kCallIv);
    // A futures trade under Black-76 reprices: the volatility follows the new futures price.
    MoveFutures(840000000);
    // The store has to have the new price before this message is sent, because the volatility is
    // computed from the store's record.
    oc->SendMessage(WM_OC_FUTURES_REPRICE, 840000000, kFutures);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelFuturesValue), "84.0000");
    EXPECT_NE(Cell(r, kCallIv), ivBefore);
    EXPECT_EQ(Cell(r, kCallIv), StoreIv(kCall8350));
    // Only the repriced cell is marked. The last price did not move, so it must not look as if it
    // had.
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kCallIv));
    EXPECT_FALSE(oc->Grid()->IsCellHighlighted(r, kCallLtp));

    // Under Black-Scholes only the label moves.
    oc->SetPricingModel('B');
    // Read after the switch, which itself recomputes the volatilities. A value from before it
    // would differ for that reason alone.
    const std::string ivB = Cell(r, kCallIv);
    MoveFutures(845000000);
    oc->SendMessage(WM_OC_FUTURES_REPRICE, 845000000, kFutures);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelFuturesValue), "84.5000");
    // Black-Scholes works from the spot, so a new futures price in the store leaves the volatility
    // alone.
    EXPECT_EQ(Cell(r, kCallIv), ivB);
}

TEST_F(ChainWindowTest, ModelsRebuildTheShownVolatilities) {
    ASSERT_EQ(ShowFor("OPTCUR"), 1);
    const int r = Row(kStrike8350);
    std::vector<std::string> seen;
    // Black-76 comes last because it is the starting model: each step is then a real change, and
    // the radio checks at the end find it selected again.
    for (char model : {'B', 'G', 'K'}) {
        SCOPED_TRACE(model);
        // Sent as the command that a click on the radio button gives, so the whole path from the
        // control to the cells is tested.
        oc->SendMessage(WM_COMMAND, model == 'B'   ? COptionChain::kBlackScholes
                                    : model == 'G' ? COptionChain::kGarmanKohlhagen
                                                   : COptionChain::kBlack76,
                        0);
        EXPECT_EQ(oc->Data().GetPricingModel(), model);
        // The model is kept in two places, the chain's data and the setting read here, and both
        // have to follow the click.
        EXPECT_EQ(GetChainPricingModel(), model);
        EXPECT_EQ(Cell(r, kCallIv), StoreIv(kCall8350));
        EXPECT_EQ(Cell(r, kPutIv), StoreIv(kPut8350));
        seen.push_back(Cell(r, kCallIv));
    }
    // Only these two are compared with each other; the Garman-Kohlhagen value in between is
    // checked against the store alone.
    EXPECT_NE(seen[0], seen[2]);  // Black-Scholes on the spot, Black-76 on the futures
    EXPECT_TRUE(oc->IsRadioChecked(COptionChain::kBlack76));
    EXPECT_FALSE(oc->IsRadioChecked(COptionChain::kBlackScholes));
}

TEST_F(ChainWindowTest, AModelChangeWithoutAChainLeavesItEmpty) {
    ASSERT_EQ(ShowFor(""), 1);
    // The choice is kept for the next chain, but with none on show it must not build rows or
    // subscribe to anything.
    oc->SendMessage(WM_COMMAND, COptionChain::kGarmanKohlhagen, 0);
    EXPECT_EQ(oc->Data().GetPricingModel(), 'G');
    EXPECT_TRUE(oc->IsRadioChecked(COptionChain::kGarmanKohlhagen));
    EXPECT_FALSE(oc->IsGridActive());
    EXPECT_EQ(oc->Rows().Count(), 0);
    EXPECT_TRUE(oc->Data().GetHeldTokens().empty());
}

TEST_F(ChainWindowTest, ColourRecordInAndOut) {
    COLOR_OPTIONCHAIN got{};
    // The window fills the caller's record through the pointer in lParam and answers 1. This works
    // only with a sent message, as the record lives on this stack.
    EXPECT_EQ(oc->SendMessage(WM_OC_GET_COLOURS, 0, reinterpret_cast<LPARAM>(&got)), 1);
    EXPECT_EQ(std::memcmp(&got, &oc->Colours(), sizeof got), 0);
    const COLOR_OPTIONCHAIN defaults = DefaultOptionChainColours();
    EXPECT_EQ(got.background, RGB(65, 65, 65));
    EXPECT_EQ(got.selected_text, RGB(255, 150, 100));
    // A window with no colours set starts from the defaults. Comparing whole records also catches
    // a field that is not named here.
    EXPECT_EQ(std::memcmp(&got, &defaults, sizeof got), 0);
    COLOR_OPTIONCHAIN mine = defaults;
    // Two fields that end up in different places: one in the palette pair for a rise, the other in
    // the grid's default background.
    mine.up_back = RGB(0, 128, 0);
    mine.background = RGB(10, 10, 10);
    EXPECT_EQ(oc->SendMessage(WM_OC_SET_COLOURS, 0, reinterpret_cast<LPARAM>(&mine)), 1);
    EXPECT_EQ(oc->SendMessage(WM_OC_GET_COLOURS, 0, reinterpret_cast<LPARAM>(&got)), 1);
    EXPECT_EQ(std::memcmp(&got, &mine, sizeof got), 0);
    EXPECT_EQ(oc->Grid()->GetPaletteBackColour(kPairUp), RGB(0, 128, 0));
    EXPECT_EQ(oc->Grid()->GetDefaultBackColour(), RGB(10, 10, 10));
    // The scheme writes the record in place, then 1280 applies it.
    oc->Colours().down_back = RGB(128, 0, 0);
    // Colours gives access to the live record, so writing to it changes no cell yet. The palette
    // takes the new colour when this message arrives.
    oc->SendMessage(WM_COLOURS_CHANGED, 0, 0);
    EXPECT_EQ(oc->Grid()->GetPaletteBackColour(kPairDown), RGB(128, 0, 0));
}

TEST_F(ChainWindowTest, EscHidesResetsAndReleasesTheDecoder) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "CE"), 1);
    // Makes sure there is something to release, or the empty list further down would prove
    // nothing.
    ASSERT_FALSE(oc->Data().GetHeldTokens().empty());
    oc->OnEscape();
    // The releases to the decoder are posts and are handled here.
    PumpPending();
    EXPECT_FALSE(frame->IsWindowVisible());
    // The inputs go back to the same header that a blank row opens, so the next opening starts
    // without a trace of this chain.
    EXPECT_EQ(oc->CtrlText(COptionChain::kInstrument), "OPTCUR");
    EXPECT_EQ(oc->CtrlText(COptionChain::kSymbol), "SYMBOL");
    EXPECT_EQ(oc->CtrlText(COptionChain::kExpiry), "DDMMMYYYY");
    EXPECT_EQ(session.GetOptionChainFlag(), 0);
    EXPECT_EQ(oc->TimerId(), 0u);
    EXPECT_FALSE(oc->IsGridActive());
    // With the held tokens, the underlying and the futures all cleared, a hidden chain costs the
    // decoder no work.
    EXPECT_TRUE(oc->Data().GetHeldTokens().empty());
    EXPECT_EQ(oc->Data().GetUnderlyingToken(), 0);
    EXPECT_EQ(oc->Data().GetFuturesToken(), 0);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelShownSymbol), "-");
}

TEST_F(ChainWindowTest, PictureOfALiveChain) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "CE"), 1);
    // Moves both sides so the picture has rises and falls: the call's last price goes from 0.5000
    // to 0.5200 and the put's from 0.4000 to 0.3800.
    Broadcast(mwtest::Make7208FO({{kCall8350, 1, 150, 5200000, 20, 4950000, 12, 5050000, 5000000},
                                  {kPut8350, 1, 40, 3800000, 5, 3700000, 6, 3900000, 4000000}}),
              1);
    // The picture is composed before any timer tick is sent by the test, so the highlights of this
    // broadcast are still to be seen.
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("option_chain.png")));
}

}  // namespace
}  // namespace octest
