// The multiple trade cancellation and modification dialog in the running
// terminal against the host simulator: the dealer's order filled twice, its
// contract selected in the market watch; Shift+F6 offers the order, Get
// Details lists both trades and the cancellation sends one request per fill.
#include <cstdlib>
#include <string>
#include <vector>

#include "OrderLoopTerminal.h"
#include "PlacedOrders.h"
#include "PrintEndToEnd.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "posttrade/CMultipleTradeCxl.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;

class MultipleTradeEndToEnd : public printe2e::PrintEndToEndBase {
protected:
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    std::vector<std::string> Requests(int code) {
        std::vector<std::string> out;
        for (const std::string& l : sim.CommandLines("requests " + std::to_string(code)))
            if (l.rfind("request ", 0) == 0) out.push_back(l);
        return out;
    }
    CMultipleTradeCxl* Dialog() {
        return dynamic_cast<CMultipleTradeCxl*>(t.Session().GetRegisteredWindow(kKindMultipleTradeCxl, 0));
    }
    static void Press(CMultipleTradeCxl* d, UINT id) {
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }
    static void Save(HWND dialog, const char* name) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
};

TEST_F(MultipleTradeEndToEnd, TradesOfAFilledOrderAreCancelled) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    CMarketWatch* watch = nullptr;
    int row = 0;
    ASSERT_TRUE(AddTheContractRow(watch, row)) << BoxTexts();
    const double buy = orderloop::PlaceAndWait(*t.Session().m_pDatabase,
                                               orderloop::Contract{token, "FUTCUR", "USDINR", expiry}, 1, "200",
                                               "82.5000");
    ASSERT_NE(buy, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    for (int i = 0; i < 2; ++i) Sim("fill " + orderloop::NumberText(buy) + " 100");
    const std::vector<int32_t> fills = orderloop::WaitForFills(*t.Session().m_pDatabase, buy, 2);
    ASSERT_EQ(fills.size(), 2u);
    Sim("requests clear");
    watch->GetGrid()->SelectRow(row);

    std::string instrument, symbol, offered, modifyStatus, cancelStatus;
    int modifyRows = -1, cancelRows = -1;
    testsupport::ModalScript script;
    script.Add([&] { return Dialog() != nullptr && ::IsWindowVisible(Dialog()->GetSafeHwnd()); });
    // The market watch's selected contract arrives as a view request.
    script.Add([&] { return !Dialog()->ItemText(CMultipleTradeCxl::kSymbol).empty(); });
    script.Add([&] {
        CMultipleTradeCxl* d = Dialog();
        instrument = d->ItemText(CMultipleTradeCxl::kInstrument);
        symbol = d->ItemText(CMultipleTradeCxl::kSymbol);
        offered = d->ItemText(CMultipleTradeCxl::kOrderNumber);
        Press(d, CMultipleTradeCxl::kGetDetails);
        modifyRows = d->List().GetItemCount();
        modifyStatus = d->GetStatusText();
        Save(d->GetSafeHwnd(), "multiple_trade_modify.png");
        Press(d, CMultipleTradeCxl::kCancellationRadio);
        ::SetWindowText(::GetDlgItem(d->GetSafeHwnd(), CMultipleTradeCxl::kOrderNumber), offered.c_str());
        Press(d, CMultipleTradeCxl::kGetDetails);
        cancelRows = d->List().GetItemCount();
        Save(d->GetSafeHwnd(), "multiple_trade_cancel.png");
        Press(d, CMultipleTradeCxl::kCancelTrades);  // the question's default answer: Yes
        cancelStatus = d->GetStatusText();
        return true;
    });
    script.Add([&] { return Requests(5440).size() >= 2; });
    script.Add([&] {
        Press(Dialog(), CMultipleTradeCxl::kExit);
        return true;
    });
    script.Start();
    // Shift+F6 reaches the command through the main frame.
    t.Frame()->SendMessage(WM_COMMAND, ID_MULTIPLE_TRADE_CXL_MOD, 0);
    ASSERT_TRUE(script.Done()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(script.Abandoned(), 0) << BoxTexts();
    EXPECT_EQ(instrument, "FUTCUR");
    EXPECT_EQ(symbol, "USDINR");
    EXPECT_EQ(offered, orderloop::NumberText(buy));
    EXPECT_EQ(modifyRows, 2);
    EXPECT_EQ(modifyStatus, "");
    EXPECT_EQ(cancelRows, 2);
    EXPECT_EQ(cancelStatus, "Trades successfully sent to host for cancellation");
    EXPECT_EQ(Requests(5440), (std::vector<std::string>{"request 5440 fill=" + std::to_string(fills[0]),
                                                         "request 5440 fill=" + std::to_string(fills[1])}));
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
