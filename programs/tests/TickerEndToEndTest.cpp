// The tickers end to end: the demo dealer logs on, shows the derivatives
// ticker, and the host's fills reach it through the ticker feed on the
// decoder's thread; the snapshot logger of the same session writes the
// traded contract's line.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "MarketWatchEndToEnd.h"
#include "common/CommandIds.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "localdb/CKorvexDB.h"
#include "securities/CDBSnapShot.h"
#include "securities/CFOTicker.h"
#include "test-support/OutputPath.h"

namespace {

using mwe2e::BoxTexts;
using testsupport::PumpUntil;

class TickerEndToEnd : public mwe2e::RestoredPanes {};

std::string TextsOf(CGTicker& t) {
    std::string all;
    for (int i = 0; const TICKER_ITEM* item = t.Items().At(i); ++i) all += std::string(item->text) + "|";
    return all;
}

TEST_F(TickerEndToEnd, TheHostsFillsScrollThroughTheTickerAndIntoTheSnapshot) {
    CAppSession& s = t.Session();
    CFOTicker* ticker = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (ticker = logone2e::FindView<CFOTicker>(s, kKindFOTicker)) != nullptr; }, 10000))
        << BoxTexts();
    // The feed's handler is its own thread's: looked for by handle.
    ASSERT_NE(s.GetRegisteredWindowHandle(kKindTickerThrdHndlr, 0), nullptr);
    // The logon shows the ticker; Ctrl+Q hides it and shows it again.
    HWND frame = ::GetParent(ticker->GetSafeHwnd());
    const int before = ::IsWindowVisible(frame);
    t.Frame()->SendMessage(WM_COMMAND, ID_CD_TICKER, 0);
    EXPECT_EQ(::IsWindowVisible(frame), before ? 0 : 1);
    if (!::IsWindowVisible(frame)) t.Frame()->SendMessage(WM_COMMAND, ID_CD_TICKER, 0);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(ticker->GetSafeHwnd()) != 0; }, 5000))
        << "frame shown " << before << "->" << ::IsWindowVisible(frame) << " style " << std::hex
        << ::GetWindowLong(frame, GWL_STYLE) << " first " << (s.GetRegisteredWindow(kKindFOTicker, 0) == ticker) << ", view style " << std::hex
        << ::GetWindowLong(ticker->GetSafeHwnd(), GWL_STYLE);

    const mwe2e::Future& traded = pane1[0];
    const std::string token = std::to_string(traded.token);
    ASSERT_EQ(sim.Command("quote " + token + " sell 7 80.2500").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("quote " + token + " buy 7 80.2500 member=DEM02").substr(0, 2), "ok") << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return ticker->Items().Count() > 0; }, 10000)) << sim.Log();
    const std::string texts = TextsOf(*ticker);
    EXPECT_NE(texts.find(" FUTCUR " + traded.symbol + " "), std::string::npos) << texts;
    EXPECT_NE(texts.find(" N 7 @ 80.25"), std::string::npos) << texts;
    // Let it scroll in, then look at it.
    PumpUntil([&] { return ticker->Items().Remaining() == 0 && ticker->Items().StartPosition() < 600; }, 15000);
    EXPECT_NE(harness::TerminalHarness::SaveWindowPng(ticker->GetSafeHwnd(), "ticker_live.png"), "");

    // The host's depth of the contract reaches the local database.
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + token).substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil(
        [&] {
            ldb_market_info m{};
            return s.m_pDatabase->GetMarketInfoByToken(traded.token, 1, &m) == 0 && m.update_time != 0;
        },
        10000));
    // The snapshot logger of the session logs the traded contract.
    CDBSnapShot* logger = CDBSnapShot::Open(nullptr);
    ASSERT_NE(logger, nullptr);
    const std::string folder = "D:\\Snap";
    ASSERT_TRUE(platform::CreateFolderTree(folder));
    ::SetDlgItemText(logger->GetSafeHwnd(), CDBSnapShot::kCdFolder, "D:\\Snap\\");
    ::SetDlgItemText(logger->GetSafeHwnd(), CDBSnapShot::kCmFolder, "D:\\Snap\\");
    ::SetDlgItemText(logger->GetSafeHwnd(), CDBSnapShot::kSecurityFile, "D:\\Snap\\MBP_List.csv");
    logger->SendMessage(WM_COMMAND, MAKEWPARAM(CDBSnapShot::kSecurityFile, EN_KILLFOCUS), 0);
    // The logger's clock stands at noon of a fixed day: the logging day runs
    // from the minute before to the end of that day, and names its file.
    std::tm parts{};
    parts.tm_year = 2026 - 1900;
    parts.tm_mon = 2;
    parts.tm_mday = 17;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    const time_t noon = std::mktime(&parts);
    logger->clock = [noon] { return static_cast<int64_t>(noon); };
    logger->SetPickerTimes(11, 59, 23, 59, 1, 0);
    logger->OnOK();
    ASSERT_TRUE(logger->IsRunning()) << BoxTexts();
    char date[16];
    std::strftime(date, sizeof date, "%d%b%Y", &parts);
    std::string native;
    ASSERT_TRUE(platform::ResolvePath(folder + "\\CD_MBPData_" + date + ".csv", native));
    std::ifstream in(native, std::ios::binary);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_NE(lines.str().find(",FUTCUR," + traded.symbol + ","), std::string::npos) << lines.str();
    logger->StopLogging();
    logger->DestroyWindow();
}

}  // namespace
