// The net position sheet end to end: the demo dealer logs on against the
// host simulator, sells into another member's resting buy through the order
// window (F2) and buys from another member's resting sell (F1); the sheet of
// command 7016 then shows one row for the contract whose quantities and net
// value are those the host computes for the dealer (`netpos 1001`). The
// member's corporate manager then asks the host for the whole member's
// cumulative positions, one contract a page, and the pages show what the host
// computes for the member's users.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "PositionsEndToEnd.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "positions/CNetPosSheet.h"
#include "positions/NetPositionLines.h"
#include "positions/PositionMoney.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/TempFolder.h"
#include "ui/CGEdit.h"

namespace {

using namespace logone2e;

// The dealer's side of the host's fills of one contract, from hostsim's book:
// quantity and price x quantity (host units) bought and sold.
struct HostSides {
    int64_t quantity[2] = {0, 0};
    positions::MoneyUnits priceTimesQuantity[2] = {0, 0};
};

class NetPositionEndToEnd : public PositionsEndToEnd {
protected:
    // Command 7016 runs the modal sheet; `look` reads it while it is up, then Exit closes it.
    void WithTheSheet(const std::function<void(CNetPosSheet&)>& look) {
        testsupport::ModalScript script;
        script.Add([&] {
            auto* sheet = dynamic_cast<CNetPosSheet*>(t.Session().GetRegisteredWindow(kKindNetPosSheet, 0));
            if (!sheet || !sheet->m_hWnd || !sheet->Page() || !sheet->Page()->m_hWnd) return false;
            look(*sheet);
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        script.Start();
        t.Frame()->SendMessage(WM_COMMAND, ID_NET_POSITION, 0);
        ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 20000)) << BoxTexts();
        ASSERT_EQ(script.Abandoned(), 0);
    }

    // The host's own computation: token -> (net quantity, net value in 10^-7 rupees, bought - sold),
    // added into `out`.
    HostSides HostFills(const std::string& user, int32_t contract) {
        HostSides out;
        const std::string file = sim.Folder() + "/fills.txt";
        EXPECT_EQ(sim.Command("book dump " + file).substr(0, 2), "ok");
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("fill ", 0) != 0) continue;
            auto f = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 5) + 1));
            if (f["user"] != user || f["token"] != std::to_string(contract)) continue;
            const int side = f["side"] == "buy" ? 0 : 1;
            const int64_t quantity = std::atoll(f["quantity"].c_str());
            out.quantity[side] += quantity;
            out.priceTimesQuantity[side] += static_cast<positions::MoneyUnits>(std::atoll(f["price"].c_str())) * quantity;
        }
        return out;
    }
    using HostFigures = std::map<int32_t, std::pair<int64_t, positions::MoneyUnits>>;
    HostFigures HostPositions(const std::string& user, HostFigures out = {}) {
        for (const std::string& line : sim.CommandLines("netpos " + user)) {
            std::istringstream answer(line);
            std::string word, tokenText, qty, value;
            answer >> word >> tokenText >> qty >> value;
            if (word != "netpos") continue;
            positions::MoneyUnits units = 0;
            EXPECT_TRUE(positions::ParseRupeesText(value.data(), value.size(), units)) << value;
            auto& [q, v] = out[std::atoi(tokenText.c_str())];
            q += std::atoll(qty.c_str());
            v += units;
        }
        return out;
    }
};

// The demo's order of things (scripts/demo): the master files written before
// the host starts, on an earlier second of the clock that stamps both, so
// that the host's market is newer than the files the dealer uploads and its
// logon sends every contract's and asset's update.
struct MasterFilesWrittenFirst {
    MasterFilesWrittenFirst() {
        lines = hostmaster::WriteMasterFiles(folder.path);
        const std::time_t written = std::time(nullptr);
        while (std::time(nullptr) <= written) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    testsupport::TempFolder folder{"vranmaster"};
    std::vector<hostmaster::ContractLine> lines;
};

class DemoOrderNetPosition : protected MasterFilesWrittenFirst, public NetPositionEndToEnd {};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST_F(DemoOrderNetPosition, DealersRowsEqualTheHostsComputation) {
    ASSERT_FALSE(lines.empty());
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow(folder.path));
    ASSERT_NO_FATAL_FAILURE(TradeAgainstAnotherMember(7009, 5, "buy", mwcol::kBuyPrice, 2));   // F2: sell 2
    ASSERT_NO_FATAL_FAILURE(TradeAgainstAnotherMember(7008, 5, "sell", mwcol::kSellPrice, 3));  // F1: buy 3
    const auto host = HostPositions("1001");
    ASSERT_EQ(host.count(token), 1u);
    const auto [hostQty, hostValue] = host.at(token);
    EXPECT_EQ(hostQty, 1);

    std::vector<std::string> lines;
    std::string net;
    ASSERT_NO_FATAL_FAILURE(WithTheSheet([&](CNetPosSheet& sheet) {
        lines = sheet.Page()->Lines();
        net = sheet.Page()->ItemText(CNetPosPageFO::kTotalNet);
        harness::TerminalHarness::SaveWindowPng(sheet.m_hWnd, "netpos_e2e.png");
    }));
    ASSERT_EQ(lines.size(), 4u) << BoxTexts();
    EXPECT_EQ(lines[0].rfind("FUTCUR USDINR     " + expiry, 0), 0u) << lines[0];
    const std::vector<std::string> buy = Words(lines[1]), sell = Words(lines[2]);
    ASSERT_EQ(buy.size(), 3u);
    ASSERT_EQ(sell.size(), 5u);
    EXPECT_EQ(buy[0], "3");
    EXPECT_EQ(sell[0], "2");
    EXPECT_EQ(sell[3], std::to_string(hostQty));
    // Each side's value and average as the host's fills give them, with the
    // contract's multiplier that the logon's asset update carries (1000).
    const HostSides fills = HostFills("1001", token);
    ASSERT_EQ(fills.quantity[0], 3);
    ASSERT_EQ(fills.quantity[1], 2);
    for (int side = 0; side < 2; ++side) {
        const std::vector<std::string>& shown = side == 0 ? buy : sell;
        const positions::MoneyUnits value = fills.priceTimesQuantity[side] * 1000;
        EXPECT_EQ(shown[1], Words(positions::LakhsText(positions::LakhsHalfUp(value)))[0]) << side;
        char average[32];
        std::snprintf(average, sizeof average, "%.4f",
                      static_cast<double>(fills.priceTimesQuantity[side]) / fills.quantity[side] / 1e7);
        EXPECT_EQ(shown[2], average) << side;
    }
    EXPECT_EQ(hostValue, (fills.priceTimesQuantity[0] - fills.priceTimesQuantity[1]) * 1000);
    // The host's value is bought - sold; the sheet shows sold - bought, in lakhs.
    EXPECT_EQ(sell[4], Words(positions::LakhsText(positions::LakhsAwayFromZero(-hostValue)))[0]);
    EXPECT_EQ(Words(net)[0], sell[4]);  // the total of one row is that row's net
}

}  // namespace

// The dealer's two trades, its carried positions and a control user's of the
// same member; the corporate manager asks for the member's cumulative
// positions one contract a page: the pages, in token order, show the host's
// own figures for the member's users, and the empty page after the last
// ends the inquiry with "End of list.".
TEST_F(NetPositionEndToEnd, MemberLevelPagesEqualTheHostsComputation) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    ASSERT_NO_FATAL_FAILURE(TradeAgainstAnotherMember(7009, 5, "buy", mwcol::kBuyPrice, 2));   // F2: sell 2
    ASSERT_NO_FATAL_FAILURE(TradeAgainstAnotherMember(7008, 5, "sell", mwcol::kSellPrice, 3));  // F1: buy 3
    const std::vector<hostmaster::ContractLine> master = hostmaster::WriteMasterFiles(sim.Folder() + "/master");
    struct Carried {
        const char* symbol;
        int32_t token;
        std::string contract;  // the sheet's contract line starts with it
    };
    std::vector<Carried> others = {{"EURINR", 0, ""}, {"GBPINR", 0, ""}};
    for (Carried& c : others) {
        const hostmaster::ContractLine* line = hostmaster::FindContract(master, "FUTCUR", c.symbol);
        ASSERT_NE(line, nullptr) << c.symbol;
        c.token = std::atoi(line->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(line->fields[6].c_str()), text, nullptr);
        c.contract = std::string("FUTCUR ") + c.symbol + "     " + text;
    }
    const std::string t1 = std::to_string(others[0].token), t2 = std::to_string(others[1].token);
    ASSERT_EQ(sim.Command("position 1001 " + t1 + " 4 361012.3456"), "ok");
    ASSERT_EQ(sim.Command("position 2001 " + t1 + " -1 -90100.5"), "ok");
    ASSERT_EQ(sim.Command("position 1001 " + t2 + " -2 -210250.0025"), "ok");
    ASSERT_EQ(sim.Command("position_service yes"), "ok");
    ASSERT_EQ(sim.Command("np_page_records 1"), "ok");
    const HostFigures host = HostPositions("2001 cumulative", HostPositions("1001 cumulative"));
    ASSERT_EQ(host.size(), 3u);

    // The dealer signs off; the member's corporate manager signs on.
    CAppSession& s = t.Session();
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("7001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("corp7001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
        << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    ASSERT_EQ(market.m_UserType, 4);

    std::vector<std::string> lines;
    std::string status;
    testsupport::ModalScript script;
    CNetPosSheet* sheet = nullptr;
    using P = CNetPosPageFO;
    script.Add([&] {
        sheet = dynamic_cast<CNetPosSheet*>(s.GetRegisteredWindow(kKindNetPosSheet, 0));
        if (!sheet || !sheet->m_hWnd || !sheet->Page() || !sheet->Page()->m_hWnd) return false;
        P& page = *sheet->Page();
        page.SetText(P::kTm, "DEM01");
        page.SetText(P::kBranch, "0");
        page.SetText(P::kDealer, "0");
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // the day or cumulative choice appears
        page.Check(P::kDayNp, false);
        page.Check(P::kCumulativeNp, true);
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    });
    script.Add([&] {
        status = sheet->Page()->ItemText(P::kStatus);
        if (status.find("End of list.") == std::string::npos) return false;
        lines = sheet->Page()->Lines();
        harness::TerminalHarness::SaveWindowPng(sheet->m_hWnd, "netpos_host.png");
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    script.Start();
    t.Frame()->SendMessage(WM_COMMAND, ID_NET_POSITION, 0);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000)) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(script.Abandoned(), 0) << "status [" << status << "]\nhostsim log:\n" << sim.Log();

    // One page a contract and the empty one after the last.
    EXPECT_EQ(sim.CountInLog("net position request after token"), 4) << sim.Log();

    ASSERT_EQ(lines.size(), 9u) << status;
    const std::vector<std::string> contracts = {"FUTCUR USDINR     " + expiry, others[0].contract, others[1].contract};
    int64_t totalQty = 0, shownQty = 0;
    positions::MoneyUnits totalValue = 0;
    size_t i = 0;
    for (const auto& [hostToken, figures] : host) {
        const auto [qty, value] = figures;
        SCOPED_TRACE(hostToken);
        EXPECT_EQ(lines[3 * i].rfind(contracts[i], 0), 0u) << lines[3 * i];
        const std::vector<std::string> words = Words(lines[3 * i + 1]);
        ASSERT_EQ(words.size(), 2u) << lines[3 * i + 1];
        EXPECT_EQ(words[0], std::to_string(qty));
        // The host's value is bought - sold; the sheet shows sold - bought, in lakhs.
        EXPECT_EQ(words[1], Words(positions::LakhsText(positions::LakhsAwayFromZero(-value)))[0]);
        totalQty += qty;
        totalValue += value;
        shownQty += std::atoll(words[0].c_str());
        ++i;
    }
    EXPECT_EQ(host.begin()->first, token);
    EXPECT_EQ(shownQty, totalQty);
    EXPECT_EQ(totalQty, 1 + 4 - 1 - 2);
    EXPECT_NE(totalValue, 0);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}
