// Close-out orders against the host simulator, as a clearing member's
// manager enters them: the close-out offline sheet opened from the menu loads
// a hand-written file through the file dialog and sends it with the keys; the
// host refuses the first entry and the line checks six others. The result
// file names each accepted line's order as the host booked it for the line's
// trading member and each refusal's code; the host counts one batch with the
// right end count. Then the close-out order dialog sends one order for a
// trading member.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "common/CommandIds.h"
#include "common/OrderEntrySettings.h"
#include "common/OrderFlags.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "offline/CCloseOut.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/window/MessageBox.h"
#include "platform/sys/Paths.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

// One line in the sheet is one order. The seven lines expected to fail are written out as 7 and 6
// in the checks below, so they hold for the refused table and this count together: 50 lines, 43
// booked, 7 failed.
constexpr int kLines = 50;
// Indexes into the session's object entries. The tests find each window through its entry and take
// a null window there as the sign that it has closed.
constexpr int kSheetSlot = 35;
constexpr int kDialogSlot = 30;

class CloseOutEndToEnd : public logone2e::LogonEndToEnd {
protected:
    // The user line must agree with the user id, member id and password that SetUp types, or the
    // logon never completes.
    CloseOutEndToEnd()
        : LogonEndToEnd("offline_delay = 0\nuser = 9001, clr9001, DEM01, 4, Demo Clearing Manager, category=3\n") {}
    // The order matters: the master files come first because the upload reads them and the
    // settings need futures[0], and the settings are written before the manager logs on.
    void SetUp() override {
        LogonEndToEnd::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked for here.
        if (HasFatalFailure()) return;
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        // Keeps the first three FUTCUR contracts. The size check covers the fields read by
        // position later: 0 the token, 3 the symbol, 6 the expiry time.
        for (const auto& line : lines)
            if (futures.size() < 3 && line.fields.size() >= 9 && line.fields[2] == "FUTCUR") futures.push_back(line);
        ASSERT_EQ(futures.size(), 3u);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        CAppSession& s = t.Session();
        // The upload leaves a different logon view in place, so the pointer is looked up again
        // before any control is used.
        ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        ASSERT_NO_FATAL_FAILURE(WriteTheManagersSettings());
        logon->GetCtrl(CLogon::kUserId)->SetWindowText("9001");
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText("clr9001");
        logon->OnControlEnter(CLogon::kConfirm, 0);
        // Being logged on is not enough: the tests open windows that need the contracts, so both
        // the market's download and the message download must have ended.
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }

    // What the manager's terminal kept from an earlier day: the PRO PAN and
    // one market watch pane with the first future.
    void WriteTheManagersSettings() {
        // The key path ends in the user id and the file name below carries it too; both must
        // follow the id that SetUp logs on with.
        CRegistry key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\CD\\9001", "", 1), 1);
        ASSERT_EQ(key.WriteString("PaneInfo", "1,1,MW1"), 1);
        ASSERT_EQ(key.WriteString("PRO PAN Value", "AAAPM1234C"), 1);
        key.Close();
        const char drive = t.Session().GetConfig(1).m_Current.LogDrive[0];
        std::string file;
        // The terminal knows the file by its drive path, while the stream needs the native one, so
        // the path is resolved first and its folder created.
        ASSERT_TRUE(platform::ResolvePath(std::string(1, drive) + ":\\VranCDData-QWX\\MWBackup\\MW-9001CD.dat", file));
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // The row carries the first future's token, the one the dialog test later waits for in row
        // 0 of the market watch.
        out << "KorvexMW\t101\n1\t0\t1\t" << futures[0].fields[0] << "\t0\t0\n";
        ASSERT_TRUE(out.good()) << file;
    }

    // The fields of a close-out line, by position.
    enum Field { kBook = 1, kBroker, kAccount, kPan, kSide, kInstrument, kSymbol, kExpiry, kStrike, kOption,
                 kQuantity, kPrice, kInstruction, kProCli, kCol, kRemark };
    // A hand-written line: short fields, a lower-case symbol, no result fields.
    std::vector<std::string> Fields(const hostmaster::ContractLine& c, int side, int quantity, const std::string& price,
                                    const std::string& broker) {
        // Returns 17 fields in the order of Field, with index 0 ahead of kBook. Account, strike
        // and option stay empty, so a default line is a futures order without an account; the test
        // then spoils single fields by their Field index.
        char expiry[16] = {};
        t.Session().GetUtility().ExchTimeToDateText(std::atoi(c.fields[6].c_str()), expiry);
        std::string symbol = c.fields[3];
        std::transform(symbol.begin(), symbol.end(), symbol.begin(), ::tolower);
        return {"1", "1", broker, "", "ABCDE1234F", std::to_string(side), "FUTCUR", symbol, expiry, "", "",
                std::to_string(quantity), price, "5", "1", "2", "hand written"};
    }
    // A comma goes before each field but the first, and empty fields still get theirs, so
    // positions survive: {"1", "", "X"} gives "1,,X". Nothing is quoted, so a field must not
    // contain a comma.
    static std::string Join(const std::vector<std::string>& fields) {
        std::string s;
        for (size_t i = 0; i < fields.size(); ++i) s += (i ? "," : "") + fields[i];
        return s;
    }
    // For a string of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
    // is erased. The checks for an empty order number or mark rely on this.
    static std::string Trim(std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // Drops the three characters of the drive prefix and puts the rest under the D folder,
    // whatever the drive letter was: "D:\a\b.csv" becomes the folder plus "/a/b.csv".
    std::string NativeOf(const std::string& dosPath) {
        std::string p = t.DriveFolder('D') + "/" + dosPath.substr(3);
        std::replace(p.begin(), p.end(), '\\', '/');
        return p;
    }
    // Null while the entry has no window or one of another type, so it can be polled during
    // opening and closing.
    CCloseoutOfflnOrd* Sheet() { return dynamic_cast<CCloseoutOfflnOrd*>(t.Session().GetObjectEntry(kSheetSlot).window); }
    // Read through the window handle because the list page belongs to the sheet's thread. Empty
    // while there is no sheet, which lets a wait simply go on.
    std::string Status() {
        CCloseoutOfflnOrd* sheet = Sheet();
        if (!sheet) return {};
        char text[256] = {};
        ::GetWindowText(::GetDlgItem(sheet->ListPage().GetSafeHwnd(), CCloseoutOfflnOrdList::kStatus), text, sizeof text);
        return text;
    }
    // Digits, capitals and the point, as the manager types them.
    static void Type(const std::string& text) {
        // Digits and capitals have the same value as their virtual key codes. Lower-case letters
        // do not ('a' is the code of numpad 1), and '.' is the code of Delete, hence its own case.
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
    }
    // A key as the manager presses it, with a modifier held when asked:
    // through the thread's key translation, as the message loop offers it.
    void PressKey(UINT key, UINT held = 0) {
        // The modifier must show in this thread's key state before the key is offered, since the
        // translation may look at it.
        if (held) {
            platform::display::InjectKey(held, true, 0);
            PumpUntil([held] { return ::GetKeyState(static_cast<int>(held)) < 0; }, 5000);
        }
        // The message is built here and handed over directly, so it does not queue behind keys
        // injected earlier. It is dispatched only if the translation did not consume it.
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        if (held) platform::display::InjectKey(held, false, 0);
        testsupport::PumpPending();
    }
    // Injected at the display instead of going through PressKey, which uses the calling thread's
    // focus and key translation; the sheet runs on another thread.
    void Mnemonic(UINT letter) {
        platform::display::InjectKey(VK_MENU, true);
        platform::display::InjectKeyPress(letter);
        platform::display::InjectKey(VK_MENU, false);
    }
    // Orders by number, each with its fields by name. The host writes the dump to a file, and an
    // empty map means that the command failed.
    std::map<std::string, std::map<std::string, std::string>> Book() {
        const std::string file = sim.Folder() + "/book.txt";
        std::map<std::string, std::map<std::string, std::string>> orders;
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("order ", 0) != 0) continue;
            // The number runs from position 6 to the next blank, and the rest gets an "ok " in
            // front because AnswerFields parses command answers: "order 77 rest" is stored under
            // "77" from "ok rest".
            orders[line.substr(6, line.find(' ', 6) - 6)] = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1));
        }
        return orders;
    }

    // The first is also the market watch's contract and so the one the dialog fills in; the file's
    // lines take all three in turn.
    std::vector<hostmaster::ContractLine> futures;
};

TEST_F(CloseOutEndToEnd, AFileSentFromTheSheetIsBookedOnceForItsTradingMembers) {
    CAppSession& s = t.Session();
    // Each entry spoils one field of one otherwise good line, so the code reported can only come
    // from that field.
    const struct {
        int line;
        Field field;
        const char* value;
        int code;
    } refused[] = {{5, kBook, "2", 549},         {13, kInstruction, "1", 550}, {21, kAccount, "CL001", 18009},
                   {29, kBroker, "00000", 510},  {37, kBroker, "DEM01", 512},  {45, kPan, "ABCDE1234", 18061}};
    // Expected refusal code by line index; a line missing here must be booked.
    std::map<int, int> codeOf;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        char price[16];
        std::snprintf(price, sizeof price, "%.4f", 82.1 + 0.0025 * i);
        const std::string broker = "TM" + std::to_string(100 + i % 7);
        std::vector<std::string> f = Fields(futures[static_cast<size_t>(i % 3)], 1 + i % 2, 10 + i, price, broker);
        for (const auto& r : refused)
            if (r.line == i) {
                f[static_cast<size_t>(r.field)] = r.value;
                codeOf[i] = r.code;
            }
        lines.push_back(Join(f));
    }
    codeOf[0] = 16285;
    {
        // The inner block closes the stream, so the file is complete on disk before the sheet
        // loads it.
        std::ofstream out(t.DriveFolder('D') + "/Closeoutoffln.csv", std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    ASSERT_EQ(sim.Command("reject 2000 16285").substr(0, 2), "ok");

    t.Frame()->SendMessage(WM_COMMAND, ID_CLOSEOUT_OFFLINE_ORDER_ENTRY, 0);
    ASSERT_TRUE(PumpUntil([&] { return Sheet() && ::IsWindowVisible(Sheet()->GetSafeHwnd()); }, 10000)) << BoxTexts();
    CCloseoutOfflnOrd* sheet = Sheet();
    EXPECT_NE(s.GetObjectEntry(kSheetSlot).thread_id, ::GetCurrentThreadId());
    // The list page is the sheet thread's: compared by handle.
    EXPECT_EQ(s.GetRegisteredWindowHandle(kKindCloseoutOfflnOrd, 0), sheet->ListPage().GetSafeHwnd());

    platform::fw::CommonDialogAnswer file;
    file.ok = true;
    file.path = "D:\\Closeoutoffln.csv";
    // The answer has to be waiting before the key is pressed, because the load opens the file
    // dialog at once.
    platform::fw::CommonDialogService::Instance().PushAnswer(file);
    Mnemonic('L');
    ASSERT_TRUE(PumpUntil([&] { return Status() == std::to_string(kLines) + " order(s) loaded, Error in 0 order(s)"; },
                          10000))
        << Status();
    Mnemonic('S');
    // Seeing the flag first shows that sending really began; the summary is awaited only after
    // that.
    ASSERT_TRUE(PumpUntil([&] { return g_CloseoutSending.load() == 1; }, 5000)) << Status();
    const std::string summary = std::to_string(kLines) + " Orders Placed : " + std::to_string(kLines - 7) +
                                " Successful : 7 Failed";
    ASSERT_TRUE(PumpUntil([&] { return Status() == summary; }, 60000)) << Status() << "\nhostsim log:\n" << sim.Log();
    harness::TerminalHarness::SaveWindowPng(sheet->GetSafeHwnd(), "closeout_end_to_end.png");

    std::map<std::string, std::string> report;
    // Each poll replaces the whole report, so the batch and running values checked below come from
    // the same answer as the matching count. The count is 43: neither the six local refusals nor
    // the host's one is in it.
    EXPECT_TRUE(PumpUntil(
        [&] { return (report = hosttest::AnswerFields(sim.Command("offline")))["last_count"] == std::to_string(kLines - 7); },
        10000))
        << "last_count " << report["last_count"];
    EXPECT_EQ(report["batches"], "1");
    EXPECT_EQ(report["running"], "0");

    std::ifstream in(NativeOf(CUtility::GetPath(1, 3) + "\\closeoutofflnres.csv"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string result = ss.str();
    // Records have a fixed width of 176 bytes, so line i starts at i * 176. The assertion also
    // keeps the substr calls below within the text.
    ASSERT_EQ(result.size(), static_cast<size_t>(kLines) * 176u);
    const auto book = Book();
    std::map<std::string, int> seen;
    int numbers = 0;
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(i);
        const std::string line = result.substr(static_cast<size_t>(i) * 176u, 176u);
        // The order number takes columns 144 to 159 and the error mark 161 to 172, both padded
        // with blanks.
        const std::string number = Trim(line.substr(144, 16));
        const std::string mark = Trim(line.substr(161, 12));
        if (codeOf.count(i)) {
            EXPECT_EQ(mark, "ERR #" + std::to_string(codeOf[i]));
            EXPECT_EQ(number, "");
            continue;
        }
        EXPECT_EQ(mark, "");
        ASSERT_TRUE(book.count(number)) << number;
        // Fails when two lines report the same order number.
        EXPECT_EQ(++seen[number], 1);
        EXPECT_EQ(book.at(number).at("quantity"), std::to_string(10 + i));
        EXPECT_EQ(book.at(number).at("for"), "TM" + std::to_string(100 + i % 7));
        ++numbers;
    }
    EXPECT_EQ(numbers, kLines - 7);
    // The lines the checks refused never reached the host; the refused entry stands as refused.
    EXPECT_EQ(book.size(), static_cast<size_t>(kLines - 6));
    // Posted, not sent, as the window is another thread's; the cleared entry tells when it has
    // gone.
    sheet->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return s.GetObjectEntry(kSheetSlot).window == nullptr; }, 5000));
}

TEST_F(CloseOutEndToEnd, TheDialogSendsOneOrderForATradingMember) {
    CAppSession& s = t.Session();
    CMarketWatch* watch = nullptr;
    // The dialog takes its contract from the market watch's selection, so the row must be there
    // before the dialog opens.
    ASSERT_TRUE(PumpUntil(
        [&] {
            watch = dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, 0));
            return watch && watch->GetRowToken(0) == std::atoi(futures[0].fields[0].c_str());
        },
        15000))
        << BoxTexts();
    ::ShowWindow(watch->GetSafeHwnd(), SW_SHOW);
    t.Frame()->SendMessage(WM_COMMAND, ID_CLOSEOUT_ORDER_ENTRY, 0);
    CCloseOut* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = dynamic_cast<CCloseOut*>(s.GetObjectEntry(kDialogSlot).window)); },
                          10000))
        << BoxTexts();
    // Compared by handle: the dialog may be another thread's.
    EXPECT_EQ(s.GetRegisteredWindowHandle(kKindCloseOut, 0), dialog->GetSafeHwnd());
    // The market watch's selection fills the contract and its lot.
    ASSERT_TRUE(PumpUntil([&] { return dialog->Text(CCloseOut::kSymbol) == futures[0].fields[3]; }, 10000))
        << dialog->Text(CCloseOut::kSymbol);
    EXPECT_NE(dialog->Text(CCloseOut::kQuantity), "ORD QTY");
    // Kept to compare with the quantity in the request that reaches the host.
    const std::string lot = dialog->Text(CCloseOut::kQuantity);
    // The manager types the price and the trading member.
    ::SetFocus(::GetDlgItem(dialog->GetSafeHwnd(), CCloseOut::kPrice));
    // Emptied first, so that the typed characters make up the whole field.
    dialog->SetText(CCloseOut::kPrice, "");
    Type("82.1");
    ::SetFocus(::GetDlgItem(dialog->GetSafeHwnd(), CCloseOut::kBrokerId));
    dialog->SetText(CCloseOut::kBrokerId, "");
    Type("TM777");
    // The condition is never true: this just pumps for 200 ms so that the injected characters
    // arrive before Return, which PressKey delivers directly.
    PumpUntil([] { return false; }, 200);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dialog->State() == CCloseOut::kValidated; }, 5000))
        << dialog->Text(CCloseOut::kStatus) << " broker [" << dialog->Text(CCloseOut::kBrokerId) << "] price ["
        << dialog->Text(CCloseOut::kPrice) << "] state " << dialog->State() << " focus " << ::GetFocus() << " "
        << ::GetDlgItem(dialog->GetSafeHwnd(), CCloseOut::kBrokerId);
    harness::TerminalHarness::SaveWindowPng(dialog->GetSafeHwnd(), "closeout_dialog_end_to_end.png");
    // Control is both the key and the held modifier, so its key-down arrives with the key state
    // already showing it pressed. Return only validated the order; this sends it.
    PressKey(VK_CONTROL, VK_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return dialog->Text(CCloseOut::kStatus) == "Order Complete..."; }, 5000))
        << dialog->Text(CCloseOut::kStatus);
    std::map<std::string, std::string> last;
    // Asked again until the answer names a broker, since the status text alone does not show what
    // the host received.
    ASSERT_TRUE(PumpUntil([&] { return !(last = hosttest::AnswerFields(sim.Command("last-request 2000"))).empty() &&
                                       last.count("broker"); },
                          10000))
        << sim.Command("last-request 2000");
    EXPECT_EQ(last["broker"], "TM777");
    EXPECT_EQ(last["quantity"], lot);
    dialog->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return s.GetObjectEntry(kDialogSlot).window == nullptr; }, 5000));
    EXPECT_EQ(s.GetRegisteredWindowHandle(kKindCloseOut, 0), nullptr);
}

}  // namespace
