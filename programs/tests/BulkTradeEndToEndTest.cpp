// The bulk trade uploads in the running terminal against the host simulator:
// the demo dealer's orders are filled into trades; Ctrl+Shift+H cancels them
// from a file in the dealer's folder (one bad line per error number beside
// the good ones), then from a file the host's allowance holds back until its
// invitations drain it, then from one left with Esc and Yes; Ctrl+Shift+B
// moves a trade's sell side to a client of the dealer's client master, the
// lines of a debarred client, of a client without a PAN and of a malformed
// account refused.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "OrderLoopTerminal.h"
#include "PlacedOrders.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyShared.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/sys/Paths.h"
#include "posttrade/BlkTrdModUpld.h"
#include "posttrade/CBlkTrdCxlUpld.h"
#include "runtime/CUtility.h"
#include "platform/gfx/Images.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace logone2e;

// The folder lookup and the send allowance both take this number, and LogOn waits on the same
// market with a literal 1.
constexpr int16_t kCdMarket = 1;
constexpr int16_t kUserFolder = 3;  // the dealer's folder of a market

// The record starts zeroed, so an empty argument leaves its field empty: that is how NOPAN gets no
// PAN. The broker is fixed at DEM01, which the modification request is later expected to carry as
// the sell broker.
ldb_client_info Client(const char* account, const char* participant, const char* pan) {
    ldb_client_info c{};
    localdb::SetText(c.account_number, account);
    localdb::SetText(c.client_name, "CLIENT");
    localdb::SetText(c.participant_id, participant);
    localdb::SetText(c.broker_id, "DEM01");
    localdb::SetText(c.pan, pan);
    return c;
}

// Runs real upload dialogs from a key press to the host's request log. SetUp seeds the client
// master and starts the terminal, LogOn must follow before any order is placed, and the helpers
// then make trades, write the dealer's files and read back what the dialogs and the simulator
// recorded.
class BulkTradeEndToEnd : public LogonEndToEnd {
protected:
    // The demo's databases with the dealer's member's clients in the client
    // master (one with a PAN, one without, one also debarred), as the terminal
    // finds them when it starts.
    void SetUp() override {
        // The steps are spelled out here and the base SetUp is not called, because the clients
        // have to go in after the demo databases are written and before the terminal starts.
        platform::MessageBoxService::Instance().SetPresenter(&boxes);
        ASSERT_TRUE(sim.Running());
        demosetup::DemoPorts ports;
        ports.interactivePort = std::to_string(sim.Port());
        ports.broadcastPort = std::to_string(broadcastPort);
        ASSERT_EQ(demosetup::WriteDemoSettings(ports), 1);
        std::string error;
        ASSERT_EQ(demosetup::WriteDemoDatabases(error), 1) << error;
        std::string root;
        ASSERT_TRUE(platform::ResolvePath("D:\\VRANCDDB-QWX", root));
        {
            // The test's own connection to the client database, closed and terminated before the
            // terminal starts. BARRED is added twice, as a client with a PAN and as a debarred
            // client, so that its refusal can come from the debarred list alone.
            CRDMDB db;
            ASSERT_EQ(db.InitializeTFS(root.c_str()), 0);
            ASSERT_EQ(db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
            EXPECT_EQ(db.AddClient(Client("ACC1", "PART01", "ABCDE1234F")), 0);
            EXPECT_EQ(db.AddClient(Client("NOPAN", "PART01", "")), 0);
            EXPECT_EQ(db.AddClient(Client("BARRED", "PART01", "ABCDE1234F")), 0);
            EXPECT_EQ(db.AddDebarredClient(Client("BARRED", "", "")), 0);
            db.CloseDatabase(-1, nullptr);
            db.TerminateTFS();
        }
        // The debarred list is known from the database at logon, not from this process's additions.
        g_DebarredClientsPresent = 0;
        ASSERT_TRUE(t.Start()) << BoxTexts();
        CAppSession& s = t.Session();
        // The logon view appears some time after the start, and LogOn uses the pointer kept here
        // without looking for it again.
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(s, 1)) != nullptr; }, 10000)) << BoxTexts();
    }
    // Has fatal assertions, which leave just this function, so the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE. On success it has set lines, contract, token and expiry, which the
    // order and file helpers rely on.
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        // Being logged on is not enough: the market's download must be complete too, and the
        // message download after it, before orders are placed.
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        // Field 0 of the contract line is the token, and field 6 the expiry as a number, turned
        // here into the text that orders and upload lines use.
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
    }
    // A refused command is recorded as a non-fatal failure with its text, so it can be called
    // inside script steps that return a value.
    std::string Sim(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.substr(0, 2), "ok") << command << ": " << answer;
        return answer;
    }
    std::vector<ldb_order_info> Versions(double number) {
        std::vector<ldb_order_info> rows;
        t.Session().m_pDatabase->ReadOrderVersions(number, rows, 1);
        return rows;
    }
    // A new order of the future through the order object; its number once stored.
    double Place(int side, const char* quantity, const char* price) {
        return orderloop::PlaceAndWait(*t.Session().m_pDatabase, orderloop::Contract{token, "FUTCUR", "USDINR", expiry},
                                       side, quantity, price);
    }
    // The order's fill numbers once it has `count` of them.
    std::vector<int32_t> Fills(double number, size_t count) {
        return orderloop::WaitForFills(*t.Session().m_pDatabase, number, count);
    }
    // A file of the dealer's folder of the derivatives market: its Windows path.
    std::string WriteUserFile(const std::string& name, const std::string& bytes) {
        // The dialog is given the Windows path while the stream needs the native one. Binary mode
        // keeps the line ends as the test wrote them, and the temporary stream closes at the end
        // of its statement, so the file is complete before the path is returned.
        const std::string path = CUtility::GetPath(kCdMarket, kUserFolder) + "\\" + name;
        std::string native;
        EXPECT_TRUE(platform::ResolvePath(path, native)) << path;
        std::ofstream(native, std::ios::binary) << bytes;
        return path;
    }
    // Reads in binary so that the results can be compared byte for byte, carriage returns
    // included. A file that cannot be opened reads as an empty string.
    std::string ReadUserFile(const std::string& name) {
        std::string native;
        platform::ResolvePath(CUtility::GetPath(kCdMarket, kUserFolder) + "\\" + name, native);
        std::ifstream in(native, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // One upload line without its line end. Line(7, 2, ",acc1") gives 7,FUTCUR,USDINR, then the
    // expiry, then ,-1,XX,2,1001,acc1. The cancellation file stops at the user 1001; the
    // modification file adds the account through the tail.
    std::string Line(int32_t fill, int side, const std::string& tail = "") {
        return std::to_string(fill) + ",FUTCUR,USDINR," + expiry + ",-1,XX," + std::to_string(side) + ",1001" + tail;
    }
    // Keeps what follows the second word of each request line, so "request 12 fill=7" becomes
    // "fill=7". The simulator's list goes on growing until "requests clear", so later checks also
    // see the earlier requests.
    std::vector<std::string> Requests(int code) {
        std::vector<std::string> out;
        for (const std::string& l : sim.CommandLines("requests " + std::to_string(code)))
            if (l.rfind("request ", 0) == 0) out.push_back(l.substr(l.find(' ', 8) + 1));
        return out;
    }
    static std::string Fill(int32_t number) { return "fill=" + std::to_string(number); }

    // A key as the dealer presses it with the modifiers held: through the
    // thread's key translation, the frame's accelerators first.
    void PressKey(UINT key, std::initializer_list<UINT> held = {}) {
        // The message below is addressed to the window with the focus, so the frame takes the
        // focus when no window has it.
        if (::GetFocus() == nullptr) ::SetFocus(t.Frame()->GetSafeHwnd());
        for (UINT h : held) {
            // Accelerators with Ctrl or Shift test the key state, which changes as input is
            // pumped. The wait makes sure the modifier counts as held (a negative GetKeyState)
            // before the key itself goes in.
            platform::display::InjectKey(h, true, 0);
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        // A nonzero result means the key was consumed, as an accelerator is, so it must not be
        // dispatched a second time. When the key opens a modal dialog, this call returns after
        // that dialog has closed.
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        testsupport::PumpPending();
    }
    // Esc as the dialog's user presses it.
    static void PressEscape(HWND dialog) {
        // Goes through the same pre-translation as a real key, since that is where a dialog turns
        // Esc into its cancel command.
        MSG m{dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
    }
    template <class D>
    D* Dialog(int kind) {
        // Null when no window of the kind is registered or it has another type. The scripts poll
        // this to learn that a dialog is open, and the test uses it to see that one has gone.
        return dynamic_cast<D*>(t.Session().GetRegisteredWindow(kind, 0));
    }
    // The click is sent, not posted, so the button's handler has finished when this returns and
    // the status can be read at once.
    static void Upload(CBulkTradeUpload* d, UINT button, const std::string& path) {
        ::SetWindowText(::GetDlgItem(d->GetSafeHwnd(), CBulkTradeUpload::kPath), path.c_str());
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), static_cast<int>(button)), BM_CLICK, 0, 0);
    }
    // The dialog as it shows now; nothing is pumped (a script step that
    // pumps would run the next steps inside itself).
    static void Save(HWND dialog, const char* name) {
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    // Drops and rises when the host's invitations arrive, not when the simulator is told to send
    // them, so a step that changes it is followed by one that waits.
    int16_t Allowance() { return t.Session().GetUtility().GetSendAllowance(kCdMarket); }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    int32_t token = 0;
    std::string expiry;
};

TEST_F(BulkTradeEndToEnd, TradesAreCancelledAndModifiedFromFiles) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    // Trades: a buy filled five times, a sell once.
    const double buy = Place(1, "500", "82.5000");
    // The sell is priced above the buy, 84.0000 against 82.5000, so the two orders do not cross
    // and the fills come from the commands below.
    const double sell = Place(2, "100", "84.0000");
    ASSERT_NE(buy, 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    ASSERT_NE(sell, 0) << BoxTexts();
    // Five fills of 100 use up the buy of 500 and give five separate trade numbers to cancel.
    for (int i = 0; i < 5; ++i) Sim("fill " + orderloop::NumberText(buy) + " 100");
    Sim("fill " + orderloop::NumberText(sell) + " 100");
    const std::vector<int32_t> b = Fills(buy, 5), s = Fills(sell, 1);
    ASSERT_EQ(b.size(), 5u);
    ASSERT_EQ(s.size(), 1u);
    // From here the simulator's list holds just what the uploads send.
    Sim("requests clear");

    // The first file: a buy-side and a sell-side line, and one bad line per error number.
    const std::string first = WriteUserFile(
        "cancel1.csv", Line(b[0], 1) + "\r\n" + Line(s[0], 2) + "\r\n" + "0,FUTCUR,USDINR," + expiry +
                           ",-1,XX,1,1001\r\n" + Line(b[1], 3) + "\r\n" + Line(b[1], 1).substr(0, Line(b[1], 1).size() - 4) +
                           "0\r\n" + Line(b[1], 1).substr(0, Line(b[1], 1).find(",1001")) + "\r\n" +
                           std::to_string(b[1]) + ",FUT1UR,USDINR," + expiry + ",-1,XX,1,1001\r\n" +
                           std::to_string(b[1]) + ",FUTCUR,USDINR,31FEB2024,-1,XX,1,1001\r\n" +
                           std::to_string(b[1]) + ",FUTCUR,USDINR," + expiry + ",82.5,XX,1,1001\r\n" +
                           std::to_string(b[1]) + ",FUTCUR,USDINR," + expiry + ",-1,CE,1,1001\r\n" +
                           std::to_string(b[1]) + ",FUTCUR,USD INR," + expiry + ",-1,XX,1,1001\r\n");
    std::vector<std::string> seen;
    std::string status;
    // A step that returns false is tried again and one that returns true gives way to the next.
    // This is how the test acts while the dialog holds the thread.
    testsupport::ModalScript script;
    script.Add([&] { return Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld) != nullptr; });
    script.Add([&] {
        Upload(Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld), CBlkTrdCxlUpld::kUpload, first);
        return true;
    });
    // Of the eleven lines two are good, so two requests at the host mean the upload has done its
    // sending.
    script.Add([&] { return Requests(5440).size() >= 2; });
    script.Add([&] {
        CBlkTrdCxlUpld* d = Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld);
        // Read before Cancel is clicked, because the dialog is gone afterwards.
        status = d->GetStatusText();
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), CBlkTrdCxlUpld::kCancel), BM_CLICK, 0, 0);
        return true;
    });
    // Must come before the key press, which does not return until the script has closed the
    // dialog.
    script.Start();
    PressKey('H', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(script.Done()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(status, "2 Success, 9 Error");
    EXPECT_EQ(Requests(5440), (std::vector<std::string>{Fill(b[0]), Fill(s[0])}));
    // Pads on the right to a fixed width. The number must not be longer than the width, as the
    // subtraction is unsigned.
    auto column = [](const std::string& fill, size_t width) { return fill + std::string(width - fill.size(), ' '); };
    const std::string rest = ",FUTCUR,USDINR    ," + expiry + ",-1          ,XX,";
    EXPECT_EQ(ReadUserFile("cancel1.out"),
              column(std::to_string(b[0]), 9) + rest + "1 ,1001 , S        \r\n" +
                  column(std::to_string(s[0]), 9) + rest + "2 ,1001 , S        \r\n" +
                  "0        " + rest + "1 ,1001 ,ERR #27002\r\n" +
                  column(std::to_string(b[1]), 9) + rest + "3 ,1001 ,ERR #27004\r\n" +
                  column(std::to_string(b[1]), 9) + rest + "1 ,0    ,ERR #27005\r\n" +
                  column(std::to_string(b[1]), 9) + rest + "1 ,     ,ERR #27008\r\n" +
                  column(std::to_string(b[1]), 9) + ",FUT1UR,USDINR    ," + expiry + ",-1          ,XX,1 ,1001 ,ERR #27009\r\n" +
                  column(std::to_string(b[1]), 9) + ",FUTCUR,USDINR    ,31FEB2024,-1          ,XX,1 ,1001 ,ERR #27010\r\n" +
                  column(std::to_string(b[1]), 9) + ",FUTCUR,USDINR    ," + expiry + ",82.5        ,XX,1 ,1001 ,ERR #27011\r\n" +
                  column(std::to_string(b[1]), 9) + ",FUTCUR,USDINR    ," + expiry + ",-1          ,CE,1 ,1001 ,ERR #27012\r\n" +
                  column(std::to_string(b[1]), 9) + ",FUTCUR,USD INR   ," + expiry + ",-1          ,XX,1 ,1001 ,ERR #27013\r\n");

    // The allowance used up: the five lines wait, then leave in file order over the host's invitations.
    std::string second;
    // The first line repeats b[0], already sent from the first file. The upload sends it again, so
    // it appears twice in the request list below.
    for (int i = 0; i < 5; ++i) second += Line(b[i], 1) + "\r\n";
    const std::string secondPath = WriteUserFile("cancel2.csv", second);
    std::string queuedStatus, queuedOut, drained;
    int queued = 0;
    testsupport::ModalScript drain;
    drain.Add([&] { return Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld) != nullptr; });
    drain.Add([&] {
        Sim("invite 0");
        return true;
    });
    drain.Add([&] { return Allowance() == 0; });
    drain.Add([&] {
        CBlkTrdCxlUpld* d = Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld);
        Upload(d, CBlkTrdCxlUpld::kUpload, secondPath);
        // Status, count and results file are read in the step that uploads, before anything is
        // pumped, so no invitation can shorten the queue in between.
        queuedStatus = d->GetStatusText();
        queued = d->QueuedCount();
        queuedOut = ReadUserFile("cancel2.out");
        Sim("invite 2");
        return true;
    });
    drain.Add([&] {
        drained = Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld)->GetStatusText();
        return drained == "5 Success, 0 Error";
    });
    drain.Add([&] {
        CBlkTrdCxlUpld* d = Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld);
        Save(d->GetSafeHwnd(), "bulk_cancel_upload.png");
        // Held back again, then left with Esc and Yes.
        Sim("invite 0");
        return true;
    });
    drain.Add([&] { return Allowance() == 0; });
    drain.Add([&] {
        CBlkTrdCxlUpld* d = Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld);
        // The lines end in a bare line feed this time, and with no allowance both are still queued
        // when Esc is pressed, which brings up the question about unsent trades.
        Upload(d, CBlkTrdCxlUpld::kUpload, WriteUserFile("cancel3.csv", Line(b[3], 1) + "\n" + Line(b[4], 1) + "\n"));
        PressEscape(d->GetSafeHwnd());
        return true;
    });
    drain.Start();
    PressKey('H', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(drain.Done()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(queuedStatus, "File Upload in progress...");
    EXPECT_EQ(queued, 5);
    // A result record is 75 bytes: 63 of columns, a status of 10 and the line end. Record 2 has
    // its status at 2 * 75 + 63 = 213. The queued lines are already marked S before they are sent.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queuedOut.substr(size_t(i) * 75 + 63, 10), " S        ") << i;
    EXPECT_EQ(drained, "5 Success, 0 Error");
    // The first file's two requests, then the second file's five in file order. Another b[3] or
    // b[4] at the end would mean that the abandoned third file had reached the host.
    EXPECT_EQ(Requests(5440), (std::vector<std::string>{Fill(b[0]), Fill(s[0]), Fill(b[0]), Fill(b[1]), Fill(b[2]),
                                                        Fill(b[3]), Fill(b[4])}));
    const std::vector<std::string> boxes = platform::MessageBoxService::Instance().Texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(),
              "There are some trades still to be sent to the host for cancellation.\nDo you still wish to abort the "
              "operation?");
    const std::string third = ReadUserFile("cancel3.out");
    EXPECT_EQ(third.substr(63, 10), "NOT SENT  ");
    EXPECT_EQ(third.substr(75 + 63, 10), "NOT SENT  ");
    EXPECT_EQ(Dialog<CBlkTrdCxlUpld>(kKindBlkTrdCxlUpld), nullptr);

    // The modification, over the clients stored before the terminal started.
    EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
    // The last script left the allowance at 0. It is raised here, and the first step below waits
    // for it, so that the good line is sent at once and not queued.
    Sim("invite 10");
    // The account is typed as acc1 but stored as ACC1, and the request is expected to carry the
    // stored form.
    const std::string modPath = WriteUserFile("modify.csv", Line(s[0], 2, ",acc1") + "\r\n" + Line(b[0], 1, ",BARRED") +
                                                                "\r\n" + Line(b[1], 1, ",NOPAN") + "\r\n" +
                                                                Line(b[2], 1, ",AC-1") + "\r\n");
    std::string modStatus, lastRequest;
    testsupport::ModalScript modify;
    modify.Add([&] { return Dialog<BlkTrdModUpld>(kKindBlkTrdModUpld) != nullptr && Allowance() > 0; });
    modify.Add([&] {
        Upload(Dialog<BlkTrdModUpld>(kKindBlkTrdModUpld), BlkTrdModUpld::kUpload, modPath);
        return true;
    });
    modify.Add([&] { return Requests(5445).size() == 1; });
    modify.Add([&] {
        BlkTrdModUpld* d = Dialog<BlkTrdModUpld>(kKindBlkTrdModUpld);
        modStatus = d->GetStatusText();
        lastRequest = sim.Command("last-request 5445");
        Save(d->GetSafeHwnd(), "bulk_modify_upload.png");
        ::SendMessage(::GetDlgItem(d->GetSafeHwnd(), BlkTrdModUpld::kCancel), BM_CLICK, 0, 0);
        return true;
    });
    modify.Start();
    PressKey('B', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(modify.Done()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(modStatus, "1 Success, 3 Error");
    EXPECT_EQ(Requests(5445), (std::vector<std::string>{Fill(s[0])}));
    std::vector<std::string> results;
    const std::string modOut = ReadUserFile("modify.out");
    // These records have an account column of 10 and its comma more than the cancellation's, so
    // the status moves from 63 to 74 and the length from 75 to 86. The bound skips an incomplete
    // last record.
    for (size_t at = 0; at + 86 <= modOut.size(); at += 86) results.push_back(modOut.substr(at + 74, 10));
    EXPECT_EQ(results, (std::vector<std::string>{" S        ", "ERR #27003", "ERR #27007", "ERR #27006"}));
    // The line names just the account; participant, PAN and broker match the stored client. The
    // buy side stays empty because the sell side made the request.
    for (const char* field : {"requesting_side=2", "sell_broker=DEM01", "sell_account=ACC1", "sell_participant=PART01",
                              "sell_pan=ABCDE1234F", "buy_account=\"\" ", "user=1001", "buy_broker=\"\""})
        EXPECT_NE(lastRequest.find(field), std::string::npos) << field << " in " << lastRequest;
    // Covers the whole run: the simulator must have counted no fault in anything the terminal
    // sent.
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
}

}  // namespace
