// The option chain end to end: the demo dealer logs on against the host
// simulator, puts a USDINR call of its generated market in the market watch
// and presses Ctrl+Shift+F7; the chain, made hidden at the logon, shows the
// three strikes of that expiry; the host's prices of two options move their
// cells, the underlying's 7213 its label; under Black-76 a futures trade
// moves the futures label and reprices the chain; Esc hides it.
#include <cstdlib>
#include <string>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "options/COptionChain.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace {

using namespace logone2e;
using namespace ocgrid;

class OptionChainEndToEnd : public LogonEndToEnd {
protected:
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        logon->OnControlEnter(CLogon::kUpload, 0);
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The USDINR options of the generated market, by strike and type.
    const hostmaster::ContractLine* Option(int32_t strike, const std::string& type) const {
        for (const auto& l : lines)
            if (l.fields.size() > 8 && l.fields[2] == "OPTCUR" && l.fields[3] == "USDINR" &&
                std::atoi(l.fields[7].c_str()) == strike && l.fields[8] == type)
                return &l;
        return nullptr;
    }
    int32_t MiddleStrike() const {
        int32_t low = 0, high = 0;
        for (const auto& l : lines)
            if (l.fields.size() > 8 && l.fields[2] == "OPTCUR" && l.fields[3] == "USDINR") {
                const int32_t k = std::atoi(l.fields[7].c_str());
                low = low == 0 ? k : std::min(low, k);
                high = std::max(high, k);
            }
        return (low + high) / 2;
    }
    // The option on the first empty row of the market watch, selected.
    void SelectOption(const hostmaster::ContractLine& line) {
        CAppSession& s = t.Session();
        const int32_t token = std::atoi(line.fields[0].c_str());
        char expiry[16] = {};
        s.GetUtility().ExchTimeToDateText(std::atoi(line.fields[6].c_str()), expiry);
        char strike[16] = {};
        std::snprintf(strike, sizeof strike, "%.4f", std::atoi(line.fields[7].c_str()) / 1e7);
        CMarketWatch* watch = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
        CGridCtrl& grid = *watch->GetGrid();
        int row = 0;
        while (row < grid.GetRowCount() && watch->GetRowToken(row) != 0) ++row;
        ASSERT_LT(row, grid.GetRowCount());
        grid.SelectRow(row);
        watch->SendMessage(WM_COMMAND, 7007, 0);
        ASSERT_TRUE(grid.IsEditingRow());
        grid.GetColumnEditor(mwcol::kInstrument)->SelectListItem("OPTCUR", 0, FALSE);
        grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText(line.fields[3].c_str());
        grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry);
        grid.GetColumnEditor(mwcol::kStrike)->SetWindowText(strike);
        grid.GetColumnEditor(mwcol::kOptionType)->SelectListItem(line.fields[8].c_str(), 0, FALSE);
        grid.GetColumnEditor(mwcol::kOptionType)->SetFocus();
        grid.GetColumnEditor(mwcol::kOptionType)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(PumpUntil([&] { return watch->GetRowToken(row) == token; }, 15000))
            << BoxTexts() << " row token " << watch->GetRowToken(row);
        grid.SelectRow(row);
        watch->SetFocus();
        testsupport::PumpPending();
    }
    void PressKey(UINT key, std::initializer_list<UINT> held) {
        for (UINT h : held) {
            platform::display::InjectKey(h, true, 0);
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        const HWND focus = ::GetFocus();
        MSG m{focus ? focus : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        testsupport::PumpPending();
    }
    int RowOf(COptionChain& oc, int32_t strike) {
        for (int r = 0; r < oc.Grid()->GetRowCount(); ++r)
            if (const OC_ROW* row = oc.Rows().Find(r); row && row->strike == strike) return r;
        return -1;
    }

    std::vector<hostmaster::ContractLine> lines;
};

TEST_F(OptionChainEndToEnd, AnOptionRowOpensItsLiveChainAndEscHidesIt) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    // Made hidden at the logon.
    COptionChain* oc = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (oc = FindView<COptionChain>(s, kKindOptionChain)) != nullptr; }, 15000))
        << BoxTexts();
    EXPECT_TRUE(oc->IsCreatedHidden());
    EXPECT_FALSE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));

    const int32_t middle = MiddleStrike();
    const hostmaster::ContractLine* call = Option(middle, "CE");
    const hostmaster::ContractLine* put = Option(middle, "PE");
    ASSERT_NE(call, nullptr);
    ASSERT_NE(put, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectOption(*call));
    PressKey(VK_F7, {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(PumpUntil([&] { return oc->IsGridActive(); }, 15000))
        << BoxTexts() << " shown " << ::IsWindowVisible(::GetParent(oc->GetSafeHwnd())) << " inputs "
        << oc->CtrlText(COptionChain::kInstrument) << "|" << oc->CtrlText(COptionChain::kSymbol) << "|"
        << oc->CtrlText(COptionChain::kExpiry);
    EXPECT_TRUE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));
    EXPECT_EQ(oc->Grid()->GetRowCount(), 3);
    const int r = RowOf(*oc, middle);
    ASSERT_EQ(r, 1);  // ascending: the middle strike in the middle
    EXPECT_EQ(oc->Divider().GetSide(), kCallSide);
    EXPECT_EQ(oc->Grid()->GetSelectedRow(), r);
    EXPECT_EQ(s.GetOptionChainFlag(), 1);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelShownSymbol), "USDINR");

    // The host's prices of the two options reach their cells.
    const std::string callToken = call->fields[0], putToken = put->fields[0];
    ASSERT_EQ(sim.Command("price " + callToken + " 0.6500 bid=0.6400 ask=0.6600").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("price " + putToken + " 0.3500 bid=0.3400 ask=0.3600").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + callToken + "," + putToken + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->CellText(r, kCallLtp) == "0.6500" && oc->CellText(r, kPutLtp) == "0.3500"; },
                          15000))
        << oc->CellText(r, kCallLtp) << " " << oc->CellText(r, kPutLtp) << "\n" << sim.Log();
    EXPECT_EQ(oc->CellText(r, kCallBid), "0.6400");
    EXPECT_EQ(oc->CellText(r, kCallOffer), "0.6600");
    EXPECT_EQ(oc->CellText(r, kPutBid), "0.3400");
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kCallLtp));
    // The underlying's price.
    ASSERT_EQ(sim.Command("emit 7213 asset=1").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->LabelText(COptionChain::kLabelUnderlyingValue) != "-"; }, 15000));

    // Black-76, and a futures trade reprices the volatilities.
    oc->SendMessage(WM_COMMAND, COptionChain::kBlack76, 0);
    const std::string putIv = oc->CellText(r, kPutIv);
    const int32_t futures = oc->Data().GetFuturesToken();
    ASSERT_NE(futures, 0);
    ASSERT_EQ(sim.Command("price " + std::to_string(futures) + " 84.5000").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(futures) + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->LabelText(COptionChain::kLabelFuturesValue) == "84.5000"; }, 15000))
        << oc->LabelText(COptionChain::kLabelFuturesValue);
    // The reprice prices the put on the new futures price (the call's premium
    // lies below its value there: it has none, and its cell is left).
    EXPECT_TRUE(PumpUntil([&] { return oc->CellText(r, kPutIv) != putIv; }, 15000)) << putIv;
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kPutIv));
    EXPECT_EQ(oc->Data().GetPricingModel(), 'K');
    EXPECT_TRUE(oc->IsRadioChecked(COptionChain::kBlack76));
    EXPECT_FALSE(t.SaveFramePng("option_chain_live.png").empty());

    // Esc in the header hides the chain.
    oc->GetCtrl(COptionChain::kInstrument)->SetFocus();
    PressKey(VK_ESCAPE, {});
    testsupport::PumpPending();
    EXPECT_FALSE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));
    EXPECT_EQ(s.GetOptionChainFlag(), 0);
    EXPECT_TRUE(oc->Data().GetHeldTokens().empty());
}

}  // namespace
