// The option chain window's test bench on the chain fixture: a headless
// screen with a main frame, the chain made in its frame as the factory makes
// it, a market watch whose selected row opens it, the real decoder posting it
// broadcasts, and the user's settings in a folder of the test's own.
#pragma once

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
#include "platform/registry/Registry.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace octest {

using namespace ocgrid;

// A market watch whose selected row the test sets.
class FakeWatch : public CWnd, public CMarketWatchRows {
public:
    CONTRACT_SELECTION row{};
    // 0 stands for a blank row and 1 for a contract, as Select sets it.
    int rowType = 0;
    int GetSelectedRowType() override { return rowType; }
    int GetSelectedContract(CONTRACT_SELECTION& record) override {
        record = row;
        return rowType;
    }
    // There is no token to offer, so it gives 0. The caller may pass null.
    int32_t GetSelectedRowRecord(int32_t* token) override {
        if (token) *token = 0;
        return 0;
    }
    void GetSelectedSpreadPrice(std::string& text, int) override { text.clear(); }
    void GetSelectedCrossPrice(std::string& text, int) override { text.clear(); }
    int GetWatchNumber() override { return 1; }
};

// Gives the same font whatever number is asked for. The main frame is null until SetUp has created
// one.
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
    // This hides the base class's function of the same name, so it has to call it. The screen size
    // is set here because SetUp computes the scale and creates the windows afterwards.
    static void SetUpTestSuite() {
        ChainTest::SetUpTestSuite();
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ChainTest::SetUp();
        // The folder is switched before any window is created and put back at the very end of
        // TearDown, so nothing a window reads or writes in between touches the previous folder.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        platform::MessageBoxService::Instance().Clear();
        session.ComputeScreenScale();
        // The reader goes in before the instrument maps are loaded through the same utility
        // object.
        session.GetUtility().SetDbReader(&reader);
        session.GetUtility().LoadInstrumentMaps();
        ui::SetUiServices(&services);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
        session.SetMainFrame(main);
        services.main = main;
        ASSERT_TRUE(watch.CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                   nullptr));
        session.SetRegistryEntry(kKindMarketWatch, 0, &watch, ::GetCurrentThreadId());
        // Pricing and the decoder are in place before the chain window is made, so it finds both
        // from its first message on.
        InstallPricing();
        StartDecoder();
        oc = Open();
        ASSERT_NE(oc, nullptr);
    }
    // Posts are pumped while their windows still exist, and again after the main frame has taken
    // the chain's frame down with it. The check on main covers a SetUp that stopped early. The
    // services and the reader are members of this fixture, so the pointers to them are withdrawn
    // before they die.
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
        platform::SetRegistryFolder(savedRegistry);
    }
    // Creating the frame also creates the view named by view_class, so GetView has an answer right
    // after Create. Returns null if the frame cannot be created or its view is of another class.
    // The chain is registered in slot 0, the slot TearDown clears.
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
        auto* w = dynamic_cast<COptionChain*>(frame->GetView());
        if (!w) return nullptr;
        session.SetRegistryEntry(kKindOptionChain, 0, w, ::GetCurrentThreadId());
        PumpPending();
        return w;
    }
    // Starts from an empty record, so nothing of the previous selection survives. The row type
    // follows from the instrument alone: an empty one makes a blank row whatever the other
    // arguments say.
    void Select(const char* instrument, const char* symbol, const std::string& expiryText, const char* strike,
                const char* type) {
        watch.row = CONTRACT_SELECTION{};
        dbtest::Put(watch.row.book_type, "N");
        dbtest::Put(watch.row.instrument_name, instrument);
        dbtest::Put(watch.row.symbol, symbol);
        std::snprintf(watch.row.expiry_date, sizeof watch.row.expiry_date, "%s", expiryText.c_str());
        dbtest::Put(watch.row.strike_price, strike);
        dbtest::Put(watch.row.option_type, type);
        watch.rowType = instrument[0] ? 1 : 0;
    }
    // An empty instrument blanks the symbol and the expiry too. The result is ShowView's own, and
    // the pump afterwards lets the subscriptions it posted reach the decoder.
    int ShowFor(const char* instrument, const char* strike = "", const char* type = "") {
        Select(instrument, instrument[0] ? "USDINR" : "", instrument[0] ? expiryText : "", strike, type);
        const int r = oc->ShowView(0, 0);
        PumpPending();
        return r;
    }
    // Gives -1 for a strike that is not listed. An empty grid also has rows, for which Find may
    // give null.
    int Row(int32_t strike) const {
        for (int r = 0; r < oc->Grid()->GetRowCount(); ++r)
            if (const OC_ROW* row = oc->Rows().Find(r); row && row->strike == strike) return r;
        return -1;
    }
    std::string Cell(int row, int col) const { return oc->CellText(row, col); }
    // Works back from the colour to the palette pair. If several pairs share a background, the
    // lowest number wins; -1 means the colour is in none of them.
    int PairOf(int row, int col) const {
        const COLORREF back = oc->Grid()->GetCellBackColour(row, col);
        for (int p = 0; p < 4; ++p)
            if (oc->Grid()->GetPaletteBackColour(p) == back) return p;
        return -1;
    }
    // The futures' last price as the store keeps it after a trade.
    void MoveFutures(int32_t price) {
        // Reads the whole record and changes one field, so the other market data stays as it was.
        // A failed ASSERT here returns to the test, which goes on.
        ldb_market_info m{};
        ASSERT_EQ(db_.GetMarketInfoByToken2(kFutures, &m), 0);
        m.last_traded_price = price;
        ASSERT_EQ(db_.UpdateMktInfo(kFutures, m.book_type, &m), 0);
    }
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }
    // The implied volatility the store computes for a contract now, as the cell shows it.
    std::string StoreIv(int32_t token) {
        ldb_security_info s{};
        EXPECT_EQ(db_.GetSecurityInfoByToken(token, &s), 0);
        CONTRACT_SELECTION request{};
        dbtest::Put(request.instrument_name, "OPTCUR");
        dbtest::Put(request.symbol, "USDINR");
        std::snprintf(request.expiry_date, sizeof request.expiry_date, "%s", expiryText.c_str());
        OC_CONTRACT_VALUES v;
        oc->Data().GetContractValues(&s, v, request);
        char text[32];
        // Rounds before printing, so that halves go away from zero: 0.125 becomes 13 / 100 and
        // prints as 0.13, where printing it directly can give 0.12.
        std::snprintf(text, sizeof text, "%.2f", std::round(v.implied_volatility * 100) / 100);
        return text;
    }

    testsupport::TempFolder registry{"ocreg"};
    std::string savedRegistry;
    // Refers to the base fixture's database, which is constructed before this member.
    CLdbRuntimeReader reader{db_};
    Services services;
    CMDIFrameWnd* main = nullptr;
    CMDIChild* frame = nullptr;
    FakeWatch watch;
    COptionChain* oc = nullptr;
};

}  // namespace octest
