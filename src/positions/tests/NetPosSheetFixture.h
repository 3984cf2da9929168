// The net position sheet's test bench: a temporary local database with two
// USDINR futures, a USDINR option, an interest-rate future and a EURINR
// future; a dealer's trades of the day and carried positions; the session of
// the derivatives market; a headless screen with a main frame; a connection
// window that records the requests; the sheet made modeless.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "localdb/tests/LdbTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Mdi.h"
#include "platform/sys/File.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "positions/CNetPosSheet.h"
#include "positions/ReportClock.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace npstest {

using dbtest::Put;
using testsupport::PumpPending;
using P = CNetPosPageFO;

inline int32_t DayTime(const char* date) {
  int16_t parts[3] = {1980, 1, 1};
  return CUtility::DateTimeTextToExchTime(parts, date, nullptr, nullptr);
}
// Contracts are seeded through this, so a stored expiry carries the utility's expiry time of day
// and not just the date.
inline int32_t ExpiryTime(const char* date) { return CUtility::AddExpiryTimeOfDay(DayTime(date)); }

constexpr int32_t kJan = 7001;  // FUTCUR USDINR 27JAN2027
constexpr int32_t kFeb = 7002;  // FUTCUR USDINR 24FEB2027
constexpr int32_t kOpt = 7003;  // OPTCUR USDINR 27JAN2027 83.5 CE
constexpr int32_t kIrt = 7004;  // FUTIRT NSE91 27JAN2027, multiplier 2000
constexpr int32_t kEur = 7005;  // FUTCUR EURINR 27JAN2027
constexpr int32_t kUser = 1001;
constexpr int16_t kBranch = 7;

// Records what the sheet sends to the host.
class FakeInteractive : public CWnd {
 public:
  // Requests arrive as window messages, so the recorder needs a real window; it is a popup of no
  // size and is not made visible.
  FakeInteractive() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
  // The window goes while this class's WindowProc is still in force; the handle check covers a
  // window already destroyed.
  ~FakeInteractive() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  std::vector<std::vector<uint8_t>> sent;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SEND_TO_HOST) {
      const CPooledMessage posted(wParam, lParam);
      // The bytes are copied because `posted` lives only for this block; a message that yields no
      // data adds nothing to `sent`.
      if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The defaults describe a trade that counts for the logged-on dealer. A test that needs one that
// does not count overrides a single field, such as orderStatus or user.
struct Trade {
  int32_t token;
  int16_t side;       // 1 buy, 2 sell
  int32_t quantity;
  int32_t price;      // host units
  int16_t proClient;  // 1 client, 2 own account
  char status = 'P';  // participant status
  const char* account = "";
  int16_t orderStatus = 11;
  int32_t user = kUser;
  int16_t branch = kBranch;
  const char* member = "DEM01";
};

// The print view, keeping the lines it was handed when the print command came.
class CapturingPrintView : public CPrintView {
 public:
  std::vector<std::string> printed;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Copied before the base class handles the command, so `printed` keeps the lines as they were
    // when it came, whatever printing does to them.
    if (message == WM_COMMAND && LOWORD(wParam) == 57607) printed = m_lines;
    return CPrintView::WindowProc(message, wParam, lParam);
  }
};

// A test seeds the database with AddTrade, AddCarried or SeedDealerDay, opens the sheet, drives it
// with the Press and ChooseScope helpers, and feeds host replies through Deliver. Results are read
// from Status, Lines, `link.sent` and `printView->printed`.
class NetPosSheetTest : public ldbtest::LdbTest {
 public:
  // Runs once for the suite: the display has to be up before the first window, and the control
  // classes registered before a sheet uses them.
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    platform::controls::RegisterControls();
  }
  void SetUp() override {
    ldbtest::LdbTest::SetUp();
    OpenCommon();
    OpenUser(1);
    // Both services are single instances that outlive a test, so they are emptied here and again
    // in TearDown to keep one test's dialogs out of the next.
    platform::MessageBoxService::Instance().Clear();
    platform::fw::CommonDialogService::Instance().Clear();
    SeedContracts();
    // The session only points at the fixture's database; TearDown clears the pointer before the
    // base class runs its own TearDown.
    session.m_pDatabase = &db_;
    CMarketSession& cd = session.GetMarketSession(1);
    cd.m_LoggedOn.store(1);
    // User and branch equal the defaults in Trade, so trades added without overrides belong to
    // this dealer.
    cd.m_UserId = kUser;
    cd.m_UserTraderNumber = kBranch;
    // Six bytes: the five letters and the closing NUL.
    std::memcpy(cd.m_MemberId, "DEM01", 6);
    cd.m_UserType = 0;
    cd.m_UserCategory = 1;
    session.SetCurrentMarket(1);
    // A fixed clock makes the report heading the same on each run.
    positions::SetReportClock([] { return positions::ReportClockTexts{"10:15:00", "29DEC2026"}; });
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)));
    session.SetMainFrame(main);
    // What the sheet sends to market 1 goes to the recorder, registered with the test's own
    // thread.
    session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
    printView = new CapturingPrintView;
    ASSERT_TRUE(printView->CreatePrintWindow(main));
    session.m_pPrintView = printView;
  }
  void TearDown() override {
    // The sheet closes first, while the session, database, frame and print view it may use still
    // exist; the pump below then runs what is still queued before the database pointer goes.
    Close();
    session.m_pPrintView = nullptr;
    session.SetConnectionWindow(1, nullptr, 0);
    if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
    PumpPending();
    positions::SetReportClock(nullptr);
    session.m_pDatabase = nullptr;
    platform::MessageBoxService::Instance().Clear();
    platform::fw::CommonDialogService::Instance().Clear();
    ldbtest::LdbTest::TearDown();
  }

  // Each contract is stored in the common database and in the session utility's maps, because the
  // catalog draws on both, and in `contracts`, from which AddTrade fills its rows.
  void SeedContracts() {
    for (const auto& [name, code] : std::vector<std::pair<const char*, int16_t>>{
             {"FUTCUR", 250}, {"FUTIRT", 260}, {"OPTCUR", 1050}}) {
      ldb_instrument_info r{};
      Put(r.instrument_name, name);
      r.instrument_id = code;
      ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
    }
    // Futures use strike -1 and option type XX; the option's 835'000'000 is 83.5 rupees in host
    // units. Fields not set here stay zero.
    auto contract = [](int32_t token, const char* instrument, const char* symbol, const char* expiry, int32_t strike,
                       const char* option, int32_t multiplier) {
      ldb_security_info c{};
      c.token = token;
      Put(c.instrument_name, instrument);
      Put(c.symbol, symbol);
      Put(c.series, "XX");
      c.expiry_date = ExpiryTime(expiry);
      c.strike_price = strike;
      Put(c.option_type, option);
      c.price_precision = 4;
      c.price_multiplier = multiplier;
      return c;
    };
    for (const ldb_security_info& c :
         {contract(kJan, "FUTCUR", "USDINR", "27JAN2027", -1, "XX", 1000),
          contract(kFeb, "FUTCUR", "USDINR", "24FEB2027", -1, "XX", 1000),
          contract(kOpt, "OPTCUR", "USDINR", "27JAN2027", 835'000'000, "CE", 1000),
          contract(kIrt, "FUTIRT", "NSE91", "27JAN2027", -1, "XX", 2000),
          contract(kEur, "FUTCUR", "EURINR", "27JAN2027", -1, "XX", 1000)}) {
      ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
      session.GetUtility().AddContractToMaps(c);
      contracts[c.token] = c;
    }
  }

  // Writes one complete fill: the order quantity and the fill quantity are the same, and the
  // position is always opening. The token must be one SeedContracts stored, as at() throws for
  // others.
  void AddTrade(const Trade& t) {
    const ldb_security_info& c = contracts.at(t.token);
    ldb_order_info r{};
    r.status = t.orderStatus;
    r.row_kind = 2;
    // The counter rises here and is used again for fill_number below, so this line must come
    // first. The first trade gets order 1001 and fill 1, and no two rows of a test share a number.
    r.order_number = 1000 + double(++fills);
    std::memcpy(r.instrument_name, c.instrument_name, sizeof r.instrument_name);
    std::memcpy(r.symbol, c.symbol, sizeof r.symbol);
    Put(r.series, "XX");
    r.expiry_date = c.expiry_date;
    r.strike_price = c.strike_price;
    std::memcpy(r.option_type, c.option_type, sizeof r.option_type);
    r.quantity = t.quantity;
    r.fill_quantity = t.quantity;
    r.fill_price = t.price;
    r.fill_number = fills;
    r.buy_sell = t.side;
    r.pro_client = t.proClient;
    Put(r.account_number, t.account);
    Put(r.broker_id, t.member);
    r.open_close = 'O';
    r.giveup_state = t.status;
    r.user_id = t.user;
    r.branch_number = t.branch;
    ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0);
  }

  // Only the opening quantities are set; the other quantities stay zero. The price is a plain
  // double, unlike a trade's whole host units.
  void AddCarried(int32_t token, const char* account, int32_t boughtToOpen, int32_t soldToOpen, double price) {
    ldb_opnp_info r{};
    Put(r.account_number, account);
    r.bought_to_open = boughtToOpen;
    r.sold_to_open = soldToOpen;
    r.market_price = price;
    r.token = token;
    ASSERT_EQ(Add(1, REC_USR_OPNP, r), 0);
  }

  // The dealer's day: pro, client, 'R' and 'P' trades, an account, a
  // status-17 trade and another user's trade that never count, and carried
  // positions on a traded and an untraded contract.
  void SeedDealerDay() {
    // The Jan trades that count buy 2 + 1 and sell 3. In rupees that is 2 x 83,500 + 83,502.50 =
    // 250,502.50 bought and 3 x 83,600 = 250,800 sold, so quantity is flat and the values differ
    // by 297.50.
    AddTrade({kJan, 1, 2, 835'000'000, 2});
    AddTrade({kJan, 1, 1, 835'025'000, 1, 'P', "CL01"});
    AddTrade({kJan, 2, 3, 836'000'000, 1, 'P', "CL02"});
    AddTrade({kOpt, 1, 4, 2'500'000, 1, 'P', "CL01"});
    // The only contract with multiplier 2000; a computation using 1000 throughout would show half
    // its value.
    AddTrade({kIrt, 1, 4, 955'000'000, 2, 'R'});
    // Quantities 9 and 5 make a wrong count plain: Jan's 3 bought would become 12 or 8.
    AddTrade({.token = kJan, .side = 1, .quantity = 9, .price = 835'000'000, .proClient = 2, .orderStatus = 17});
    AddTrade({.token = kJan, .side = 1, .quantity = 5, .price = 835'000'000, .proClient = 2, .user = 1002});
    AddCarried(kJan, "CL01", 5, 0, 83'450.25);
    // EURINR has no trade of the day, so a row for it can come only from this carried position.
    AddCarried(kEur, "CL02", 0, 2, 90'100.5);
  }

  // The page is fetched only after creation and a pump, when the sheet's queued start-up messages
  // have run.
  void Open() {
    sheet = new CNetPosSheet("Net Position", main, 0);
    ASSERT_TRUE(sheet->Create(main));
    PumpPending();
    page = sheet->Page();
  }
  void Close() {
    if (sheet) {
      // A test may have closed the window itself, so it is destroyed only if it still exists. The
      // object is deleted here in either case, and the cleared pointers let TearDown call Close
      // again after a test did.
      if (::IsWindow(sheet->m_hWnd)) sheet->DestroyWindow();
      delete sheet;
      sheet = nullptr;
      page = nullptr;
    }
    PumpPending();
  }
  // SendMessage returns once the handler has run; the pump then delivers whatever the handler
  // posted.
  void Press(UINT id) {
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    PumpPending();
  }
  void PressOnPage(UINT id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    PumpPending();
  }
  void ChooseScope(int index) {
    page->Select(P::kScope, index);
    // A combo box selection set by program sends no notification in Win32, so it is sent by hand,
    // after the selection, for the page to read the new choice.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(P::kScope, CBN_SELCHANGE), 0);
    PumpPending();
  }
  std::string Status() const { return page->ItemText(P::kStatus); }
  std::vector<std::string> Lines() const { return page->Lines(); }
  static std::string Str(unsigned id) { return platform::StringText(id); }

  // The words of a line.
  static std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    // The added blank ends the last word, and empty words are dropped, so "a  b" gives "a" and
    // "b".
    for (char c : line + " ") {
      if (c == ' ' || c == '\r' || c == '\n') {
        if (!w.empty()) out.push_back(w);
        w.clear();
      } else {
        w += c;
      }
    }
    return out;
  }
  // The four lines of the row whose contract line starts with `contract`.
  std::vector<std::string> RowOf(const std::string& contract) const {
    const std::vector<std::string> lines = Lines();
    for (size_t i = 0; i + 3 < lines.size(); i += 4)
      if (lines[i].rfind(contract, 0) == 0) return {lines.begin() + long(i), lines.begin() + long(i) + 4};
    return {};
  }

  bool Deliver(const std::vector<uint8_t>& r, int market = 1) {
    // The market travels in wParam. The result tells only whether the message was posted; the pump
    // is what brings it to the sheet.
    const bool ok = session.GetUtility().PostPooledMessage(sheet, WM_HOST_DATA, static_cast<WORD>(market), r.data(),
                                                           r.size()) == 1;
    PumpPending();
    return ok;
  }
  // A 1772 reply as the connection window delivers it: the header in PC
  // order, the records big-endian.
  static std::vector<uint8_t> Reply(const std::vector<std::tuple<int32_t, int32_t, double>>& records,
                                    int16_t error = 0, int count = -1) {
    // The header takes 42 bytes and each record 16, so two records make 74; bytes not written
    // below stay zero.
    std::vector<uint8_t> r(42 + 16 * records.size(), 0);
    const int16_t code = 1772;
    std::memcpy(r.data() + 10, &code, 2);
    std::memcpy(r.data() + 12, &error, 2);
    // A count of 0 or more replaces the true number, so a test can announce more or fewer records
    // than it sends.
    wire::PutBe16(r.data() + 40, uint16_t(count >= 0 ? count : int(records.size())));
    for (size_t i = 0; i < records.size(); ++i) {
      uint8_t* at = r.data() + 42 + 16 * i;
      wire::PutBe32(at, uint32_t(std::get<0>(records[i])));
      wire::PutBe32(at + 4, uint32_t(std::get<1>(records[i])));
      // The double's bits are split into two words, high word first, so all eight bytes go out
      // big-endian: 1.0 is sent as 3FF00000 and then 00000000.
      uint64_t bits;
      const double v = std::get<2>(records[i]);
      std::memcpy(&bits, &v, 8);
      wire::PutBe32(at + 8, uint32_t(bits >> 32));
      wire::PutBe32(at + 12, uint32_t(bits));
    }
    return r;
  }
  void SavePicture(const std::string& name) {
    // Painting has to finish before the picture is composed, or it would show an earlier state.
    sheet->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(sheet->GetSafeHwnd());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
  }

  CAppSession session;
  FakeInteractive link;
  CMDIFrameWnd* main = nullptr;
  CapturingPrintView* printView = nullptr;
  CNetPosSheet* sheet = nullptr;
  CNetPosPageFO* page = nullptr;
  std::map<int32_t, ldb_security_info> contracts;
  int fills = 0;
};

}  // namespace npstest
