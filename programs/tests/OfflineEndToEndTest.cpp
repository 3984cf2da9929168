// The offline order sheet against the host simulator: the demo dealer logs
// on, opens Offline Order Entry from the menu (the sheet comes up on the
// interactive connection's thread), loads a basket through the file dialog
// and sends it with the keys; the host refuses one entry and twelve checks
// of the lines twelve others. The result file names each accepted line's
// order as the host booked it and each refusal's code; the host counts one
// batch with the right end count and no fault; log-off is refused meanwhile.
// The host's delay paces a batch; a result file lost while an entry waits
// for its reply ends the batch, and nothing more is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/OrderFlags.h"
#include "common/WindowKinds.h"
#include "offline/COfflnOrd.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

constexpr int kLines = 300;
constexpr int kSheetSlot = 8;

class OfflineEndToEnd : public logone2e::LogonEndToEnd {
protected:
    OfflineEndToEnd() : LogonEndToEnd("offline_delay = 0\n") {}
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        for (const auto& line : lines)
            if (futures.size() < 3 && line.fields.size() >= 9 && line.fields[2] == "FUTCUR") futures.push_back(line);
        ASSERT_EQ(futures.size(), 3u);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        LogOnAsTheDemoDealer();
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }

    // A basket line of a future: the lines told apart by quantity and price.
    // The fields of a line, by position.
    enum Field { kOpenClose = 1, kCover, kBook, kMit, kSide, kInstruction = 11, kPrice = 15, kQuantity = 17,
                 kDisclosed, kProCli = 20 };
    std::vector<std::string> Fields(const hostmaster::ContractLine& c, int side, int quantity, const std::string& price) {
        char expiry[16] = {};
        t.Session().GetUtility().ExchTimeToDateText(std::atoi(c.fields[6].c_str()), expiry);
        // tag,open/close,cover,book,mit,side,instrument,symbol,expiry,strike,option,instruction,good till,
        // terms,min fill,price,trigger,quantity,disclosed,participant,pro/cli,account,remark,col,number,result
        return {"1", "O", "U", "1", "0", std::to_string(side), "FUTCUR", c.fields[3], expiry, "", "", "1", "", "", "",
                price, "", std::to_string(quantity), "", "", "1", "", "", "0", "", ""};
    }
    static std::string Join(const std::vector<std::string>& fields) {
        std::string s;
        for (size_t i = 0; i < fields.size(); ++i) s += (i ? "," : "") + fields[i];
        return s;
    }
    std::string Line(const hostmaster::ContractLine& c, int side, int quantity, const std::string& price) {
        return Join(Fields(c, side, quantity, price));
    }
    static std::string Trim(std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    std::string NativeOf(const std::string& dosPath) {
        // D:\a\b -> <drive D>/a/b
        std::string p = t.DriveFolder('D') + "/" + dosPath.substr(3);
        std::replace(p.begin(), p.end(), '\\', '/');
        return p;
    }
    COfflnOrd* Sheet() { return dynamic_cast<COfflnOrd*>(t.Session().GetObjectEntry(kSheetSlot).window); }
    std::string Status() {
        COfflnOrd* sheet = Sheet();
        if (!sheet) return {};
        char text[256] = {};
        ::GetWindowText(::GetDlgItem(sheet->ListPage().GetSafeHwnd(), COfflnOrdList::kStatus), text, sizeof text);
        return text;
    }
    // Alt and the letter of a button, as the dealer presses them.
    void Mnemonic(UINT letter) {
        platform::display::InjectKey(VK_MENU, true);
        platform::display::InjectKeyPress(letter);
        platform::display::InjectKey(VK_MENU, false);
    }
    std::map<std::string, std::map<std::string, std::string>> Book() {
        const std::string file = sim.Folder() + "/book.txt";
        std::map<std::string, std::map<std::string, std::string>> orders;
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("order ", 0) != 0) continue;
            orders[line.substr(6, line.find(' ', 6) - 6)] = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1));
        }
        return orders;
    }

    // The basket written to D:\basket.txt, the sheet opened from the menu and the basket loaded with Alt+L.
    void OpenAndLoad(const std::vector<std::string>& lines) {
        {
            std::ofstream out(t.DriveFolder('D') + "/basket.txt", std::ios::binary);
            for (const std::string& l : lines) out << l << "\r\n";
        }
        t.Frame()->SendMessage(WM_COMMAND, ID_OFFLINE_ORDER_ENTRY, 0);
        ASSERT_TRUE(PumpUntil([&] { return Sheet() && ::IsWindowVisible(Sheet()->GetSafeHwnd()); }, 10000))
            << BoxTexts();
        platform::fw::CommonDialogAnswer file;
        file.ok = true;
        file.path = "D:\\basket.txt";
        platform::fw::CommonDialogService::Instance().PushAnswer(file);
        Mnemonic('L');
        ASSERT_TRUE(PumpUntil([&] { return Status() == std::to_string(lines.size()) + " order(s) loaded"; }, 10000))
            << Status();
    }
    std::string ResultFile() {
        return NativeOf(CUtility::GetPath(1, 3) + "\\offlnres.txt");
    }
    std::vector<std::string> Good(int n) {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(Line(futures[static_cast<size_t>(i % 3)], 1 + i % 2, 10 + i, "82." + std::to_string(1000 + 25 * i)));
        return lines;
    }

    std::vector<hostmaster::ContractLine> futures;
};

TEST_F(OfflineEndToEnd, TheHostsDelayPacesTheBatch) {
    ASSERT_EQ(sim.Command("offline_delay 1"), "ok");
    ASSERT_NO_FATAL_FAILURE(OpenAndLoad(Good(5)));
    Mnemonic('S');
    ASSERT_TRUE(PumpUntil([&] { return Status() == "5 Orders Placed : 5 Successful : 0 Failed"; }, 30000))
        << Status() << "\nhostsim log:\n" << sim.Log();
    // The batch's end reaches the host after the last reply is shown.
    std::map<std::string, std::string> report;
    EXPECT_TRUE(PumpUntil(
        [&] { return (report = hosttest::AnswerFields(sim.Command("offline")))["last_count"] == "5"; }, 10000))
        << "last_count " << report["last_count"];
    EXPECT_GE(std::atoi(report["min_gap_ms"].c_str()), 1000);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

TEST_F(OfflineEndToEnd, AResultFileLostWhileAnOrderWaitsEndsTheBatch) {
    ASSERT_EQ(sim.Command("hold 2000 after=10"), "ok");
    ASSERT_NO_FATAL_FAILURE(OpenAndLoad(Good(20)));
    Mnemonic('S');
    // The eleventh entry is booked and waits for its reply.
    ASSERT_TRUE(PumpUntil([&] { return Book().size() == 11; }, 30000)) << Status();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(Status(), "Waiting for order requested");
    // A confirmation of another contract's order is not the batch's.
    const std::string before = [&] {
        std::ifstream in(ResultFile(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    EXPECT_EQ(sim.Command("emit 2001 token=" + futures[2].fields[0]).substr(0, 2), "ok");
    PumpUntil([] { return false; }, 300);
    {
        std::ifstream in(ResultFile(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), before);
    }
    EXPECT_EQ(g_OfflineSending.load(), 1);
    EXPECT_EQ(shell::GetHooks().isOfflineEntryRunning(), 1);  // log-off refused
    ASSERT_EQ(std::remove(ResultFile().c_str()), 0);
    EXPECT_EQ(sim.Command("hold 2000 off").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Error: Result file cannot be written"; }, 10000)) << Status();
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(Book().size(), 11u);
    EXPECT_EQ(g_OfflineSending.load(), 0);
    const auto report = hosttest::AnswerFields(sim.Command("offline"));
    EXPECT_EQ(report.at("running"), "0");
}

TEST_F(OfflineEndToEnd, ABasketSentFromTheSheetIsBookedOnceAndItsResultsNameTheHostsOrders) {
    CAppSession& s = t.Session();
    // The basket: twelve lines that twelve checks refuse; the host refuses the first entry.
    const struct {
        int line;
        Field field;
        const char* value;
        int code;
    } refused[] = {{7, kOpenClose, "X", 18011},  {31, kCover, "X", 18012},      {52, kBook, "9", 18004},
                   {77, kMit, "2", 18018},       {99, kSide, "3", 18005},       {120, kInstruction, "9", 18006},
                   {143, kPrice, "", 1593},      {170, kPrice, "8A.5", 1615},   {199, kQuantity, "", 1566},
                   {222, kQuantity, "0", 1616},  {250, kProCli, "3", 18009},    {281, kDisclosed, "99999", 5074}};
    std::map<int, int> codeOf;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        char price[16];
        std::snprintf(price, sizeof price, "%.4f", 82.1 + 0.0025 * i);
        std::vector<std::string> f = Fields(futures[static_cast<size_t>(i % 3)], 1 + i % 2, 10 + i, price);
        for (const auto& r : refused)
            if (r.line == i) {
                f[static_cast<size_t>(r.field)] = r.value;
                codeOf[i] = r.code;
            }
        lines.push_back(Join(f));
    }
    codeOf[0] = 16285;
    {
        std::ofstream out(t.DriveFolder('D') + "/basket.txt", std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    ASSERT_EQ(sim.Command("reject 2000 16285").substr(0, 2), "ok");

    // The menu command: the sheet is made on the interactive connection's thread.
    t.Frame()->SendMessage(WM_COMMAND, ID_OFFLINE_ORDER_ENTRY, 0);
    ASSERT_TRUE(PumpUntil([&] { return Sheet() && ::IsWindowVisible(Sheet()->GetSafeHwnd()); }, 10000)) << BoxTexts();
    COfflnOrd* sheet = Sheet();
    EXPECT_NE(s.GetObjectEntry(kSheetSlot).thread_id, ::GetCurrentThreadId());
    // The list page is the sheet thread's: compared by handle.
    EXPECT_EQ(s.GetRegisteredWindowHandle(kKindOfflnOrd, 0), sheet->ListPage().GetSafeHwnd());

    platform::fw::CommonDialogAnswer file;
    file.ok = true;
    file.path = "D:\\basket.txt";
    platform::fw::CommonDialogService::Instance().PushAnswer(file);
    Mnemonic('L');
    ASSERT_TRUE(PumpUntil([&] { return Status() == std::to_string(kLines) + " order(s) loaded"; }, 10000)) << Status();

    Mnemonic('S');
    ASSERT_TRUE(PumpUntil([&] { return g_OfflineSending.load() == 1; }, 5000)) << Status();
    // Log-off is refused while the batch runs.
    if (auto& running = shell::GetHooks().isOfflineEntryRunning) {
        EXPECT_EQ(running(), 1);
    } else {
        ADD_FAILURE() << "no log-off gate";
    }
    const std::string summary = std::to_string(kLines) + " Orders Placed : " + std::to_string(kLines - 13) +
                                " Successful : 13 Failed";
    ASSERT_TRUE(PumpUntil([&] { return Status() == summary; }, 60000)) << Status() << "\nhostsim log:\n" << sim.Log();
    harness::TerminalHarness::SaveWindowPng(sheet->GetSafeHwnd(), "offline_end_to_end.png");

    // The host: one batch, ended with the count of its confirmed entries, no fault.
    const auto report = hosttest::AnswerFields(sim.Command("offline"));
    EXPECT_EQ(report.at("batches"), "1");
    EXPECT_EQ(report.at("running"), "0");
    EXPECT_EQ(report.at("last_count"), std::to_string(kLines - 13));
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();

    // The result file: each accepted line carries its booked order, the refusals their codes.
    std::ifstream in(NativeOf(CUtility::GetPath(1, 3) + "\\offlnres.txt"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string result = ss.str();
    ASSERT_EQ(result.size(), static_cast<size_t>(kLines) * 234u);
    const auto book = Book();
    int numbers = 0;
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(i);
        const std::string line = result.substr(static_cast<size_t>(i) * 234u, 234u);
        std::string number = line.substr(202, 16);
        number.erase(number.find_last_not_of(' ') + 1);
        const std::string mark = line.substr(219, 12);
        if (codeOf.count(i)) {
            EXPECT_EQ(Trim(mark), "ERR #" + std::to_string(codeOf[i]));
            EXPECT_EQ(number, "");
        } else {
            ASSERT_TRUE(book.count(number)) << number;
            EXPECT_EQ(book.at(number).at("quantity"), std::to_string(10 + i));
            ++numbers;
        }
    }
    EXPECT_EQ(numbers, kLines - 13);
    // Every line reached the host at most once: the refused entry stands as
    // refused, the lines the checks refused never came.
    std::map<std::string, int> byQuantity;
    for (const auto& [number, order] : book) {
        ++byQuantity[order.at("quantity")];
        if (order.at("state") == "rejected") {
            EXPECT_EQ(order.at("quantity"), "10");
        }
    }
    EXPECT_EQ(book.size(), static_cast<size_t>(kLines - 12));
    for (int i = 0; i < kLines; ++i)
        EXPECT_EQ(byQuantity[std::to_string(10 + i)], codeOf.count(i) && i != 0 ? 0 : 1) << i;
    // Esc closes the idle sheet; its slot is free again.
    sheet->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return s.GetObjectEntry(kSheetSlot).window == nullptr; }, 5000));
}

}  // namespace
