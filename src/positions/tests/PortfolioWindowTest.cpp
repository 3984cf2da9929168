// The portfolio monitor window: rows, totals and status texts of a load, the
// empty opening, sorting, column widths kept in the registry, the scenario
// pane's copies, Select All, Clear All, hiding the pane, the file commands
// and an inquiry user.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/CAppRegistry.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "positions/CPortfolioMonitorDlg.h"
#include "positions/PortfolioScenarioDialogs.h"
#include "platform/display/Keys.h"
#include "positions/tests/PortfolioFixture.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace pmtest {
namespace {

using D = CPortfolioMonitorDlg;

// The number of entries of a dialog's combo box.
int ComboCount(const CWnd& dialog, UINT id) {
  return static_cast<int>(::SendMessage(::GetDlgItem(dialog.m_hWnd, static_cast<int>(id)), CB_GETCOUNT, 0, 0));
}

// Drives the real dialog with the messages a user's actions would cause and reads back the texts
// its controls show. The helpers pump the queue after each action, so posted work is done before a
// test looks at the result.
class PortfolioWindow : public PortfolioBench {
 public:
  void SetUp() override {
    // Comes first because it redirects the registry to the test's own folder; the values written
    // below would otherwise land in the folder used before.
    PortfolioBench::SetUp();
    platform::fw::CommonDialogService::Instance().Clear();
    // TearDown destroys this frame's window and does not delete the object, the MFC rule for a
    // frame made with new.
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 800)));
    session.SetMainFrame(main);
    CAppRegistry registry;
    // Empty widths mean no saved layout, and "1" below opens the window with the scenario pane
    // shown.
    for (const char* name : {"PMListColumns", "SBListColumns"}) registry.SetUserValue(name, "", 1);
    registry.SetUserValue("ShowHideSB", "1", 1);
  }
  void TearDown() override {
    // The dialog is a child of the frame and uses the session, so it goes before the frame, and
    // both go before the base class takes the session apart.
    CloseWindow();
    if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
    PumpPending();
    platform::fw::CommonDialogService::Instance().Clear();
    PortfolioBench::TearDown();
  }
  // January: 3 bought at 83.50 and 1 sold at 83.60 for a client. February: 2 sold at 83.60 on own
  // account. Call: 4 bought at 0.90. Bought quantities add up to 7 and sold ones to 3. The costs
  // cover futures alone, so the option row has none.
  void SeedMoneyTable() {
    AddCost("FUTCUR", 0.0, 0.03, 0.01, 0.02);
    AddTrade({kJan, 1, 3, 835'000'000, 1, "CL01", "CL01"});
    AddTrade({kJan, 2, 1, 836'000'000, 1, "CL01", "CL01"});
    AddTrade({kFeb, 2, 2, 836'000'000, 2, "DEM01", "DEM01"});
    AddTrade({kCall, 1, 4, 9'000'000, 1, "CL01", "CL01"});
    AddLtp(kJan, 836'150'000);
    AddLtp(kFeb, 835'000'000);
    AddLtp(kCall, 9'000'000);
    AddAsset(kUsdAsset, 836'000'000, 300);
  }
  // The dialog loads its rows as it opens, so trades, prices and user rights must be in place
  // before this call.
  void Open() {
    dialog = new D(main);
    ASSERT_TRUE(dialog->Create(D::IDD, main));
    dialog->ShowWindow(SW_SHOW);
    PumpPending();
  }
  // Can be called twice or with nothing open. After Exit the window may be gone while the object
  // still waits for its delete, hence the two separate tests.
  void CloseWindow() {
    if (dialog) {
      if (::IsWindow(dialog->m_hWnd)) dialog->DestroyWindow();
      delete dialog;
      dialog = nullptr;
    }
    PumpPending();
  }
  // The command goes straight to the dialog and not through the button, so it arrives even when
  // the button is disabled. FileCommandsAndTheirTexts relies on this to get the texts of an empty
  // window.
  void Press(UINT id) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    PumpPending();
  }
  void Choose(UINT combo, int index) {
    ::SendMessage(::GetDlgItem(dialog->m_hWnd, static_cast<int>(combo)), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent by itself, so the change is announced by hand.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), 0);
    PumpPending();
  }
  void ClickColumn(UINT list, int column) {
    NMLISTVIEW n{};
    n.hdr.hwndFrom = dialog->GetDlgItem(static_cast<int>(list))->GetSafeHwnd();
    n.hdr.idFrom = list;
    n.hdr.code = LVN_COLUMNCLICK;
    // A click on a header belongs to no row, which the list control reports as -1; the column
    // travels in iSubItem.
    n.iItem = -1;
    n.iSubItem = column;
    dialog->SendMessage(WM_NOTIFY, list, reinterpret_cast<LPARAM>(&n));
    PumpPending();
  }
  void Check(int item, bool on) {
    // State image 2 is a ticked box and 1 an empty one. Setting it raises the same item change as
    // a click on the box.
    dialog->PositionsList().SetItemState(item, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
    PumpPending();
  }
  // The scenario list has no counterpart to the first column of the positions, so its indexes are
  // one lower: the last price is column 17 above and 16 below, the days to expiry 24 and 23. Texts
  // come back with their padding.
  std::string Cell(int item, int column, bool scenario = false) {
    return (scenario ? dialog->ScenarioList() : dialog->PositionsList()).GetItemText(item, column);
  }
  std::vector<std::string> Column(int column, bool scenario = false) {
    std::vector<std::string> out;
    CKXListCtrl& list = scenario ? dialog->ScenarioList() : dialog->PositionsList();
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, column));
    return out;
  }
  // The order is that of the dialog's id arrays: bought quantity at index 0, net quantity at index
  // 4.
  std::vector<std::string> Totals(bool scenario = false) {
    std::vector<std::string> out;
    for (UINT id : scenario ? D::kScenarioTotals : D::kPositionTotals) out.push_back(dialog->ItemText(id));
    return out;
  }
  bool Enabled(UINT id) { return dialog->GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
  void SavePicture(const std::string& name) {
    // Painting has to be finished before the picture is composed, or it would show an older state.
    // The picture is written for viewing and not compared with anything.
    dialog->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(dialog->GetSafeHwnd());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
  }
  // Queues the answer to the next file dialog, so it must be called before the command that opens
  // it.
  static void Answer(bool ok, const std::string& path) {
    platform::fw::CommonDialogAnswer a;
    a.ok = ok;
    a.path = path;
    platform::fw::CommonDialogService::Instance().PushAnswer(a);
  }

  // The frame outlives the dialog; a test may close and reopen the dialog several times under the
  // same frame.
  CMDIFrameWnd* main = nullptr;
  D* dialog = nullptr;
};

TEST_F(PortfolioWindow, ALoadShowsRowsTotalsAndTheirFormats) {
  SeedMoneyTable();
  Open();
  // Four trades give three rows, because the two in the January future fall into one.
  ASSERT_EQ(dialog->PositionsList().GetItemCount(), 3);
  // Key order: 01FEB2027, 27JAN2027, then the option.
  EXPECT_EQ(Column(3), (std::vector<std::string>{"01FEB2027", "27JAN2027", "27JAN2027"}));
  EXPECT_EQ(Cell(1, 4), "");  // a future shows no strike and no option type
  EXPECT_EQ(Cell(1, 5), "");
  EXPECT_EQ(Cell(2, 4), "83.5000");
  EXPECT_EQ(Cell(2, 5), "CE");
  EXPECT_EQ(Cell(1, 7), "83.5000");
  // 3 x 83.50 x 1000 = 250,500, which is 2.505 lakh. It shows as 2.50 since the nearest double
  // lies just under 2.505.
  EXPECT_EQ(Cell(1, 8), "     2.50");
  EXPECT_EQ(Cell(1, 13), "    -1.67");
  // Cost at client rates: 0.01 percent of 2.505 plus 0.02 percent of 0.836 is about 0.0004 lakh.
  EXPECT_EQ(Cell(1, 15), "   0.0004");
  EXPECT_EQ(Cell(1, 16), "     0.00");
  EXPECT_EQ(Cell(1, 17), "83.6150");
  EXPECT_EQ(Cell(1, 24), "29");
  // Just a found volatility is checked, not its size; 0 would mean the search had no solution.
  EXPECT_NE(Cell(2, 18), "0.0000");  // the option's implied volatility
  // Bought 2.505 + 0.036 = 2.541 lakh and sold 0.836 + 1.672 = 2.508. The net quantity is 7 - 3 =
  // 4. At last prices the rows are worth 1.6723 - 1.67 + 0.036, or 0.04. The cost is 0.0004 for
  // January and 0.03 percent of 1.672, about 0.0005, for February.
  EXPECT_EQ(Totals(), (std::vector<std::string>{"7", "     2.54", "3", "     2.51", "4", "    -0.04", "     0.04",
                                                "   0.0009", "     0.00"}));
  EXPECT_TRUE(Enabled(D::kSquareOff));
  EXPECT_EQ(dialog->ItemText(D::kTmCode), "DEM01");
  EXPECT_EQ(dialog->ItemText(D::kUser), "1001");
  // Two rows into the scenario builder for the picture.
  Check(1, true);
  Check(2, true);
  EXPECT_EQ(dialog->ScenarioList().GetItemCount(), 2);
  SavePicture("portfolio_monitor.png");
}

TEST_F(PortfolioWindow, TheEmptyOpeningAndTheRatesTheEngineGets) {
  Open();
  EXPECT_EQ(dialog->PositionsList().GetItemCount(), 0);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "No positions available to display.");
  // With no rows the totals are formatted zeros, unlike the scenario totals after Clear All, which
  // are blank.
  EXPECT_EQ(Totals(), (std::vector<std::string>{"0", "     0.00", "0", "     0.00", "0", "     0.00", "     0.00",
                                                "   0.0000", "     0.00"}));
  EXPECT_FALSE(Enabled(D::kSquareOff));
  EXPECT_FALSE(Enabled(D::kForeign));
  struct Case {
    const char* text;
    int32_t rate;
  };
  // The field holds percent and Rate gives hundredths of a percent as a whole number: "7.25" is
  // 725. A blank field counts as 0.
  for (const Case& c : {Case{"7.25", 725}, Case{"0.5", 50}, Case{"", 0}}) {
    dialog->SetDlgItemText(D::kDomestic, c.text);
    EXPECT_EQ(dialog->Rate(D::kDomestic), c.rate) << c.text;
  }
  // The expiry choice matters just when a future replaces the spot, so it follows the selection
  // both ways.
  Choose(D::kSpotFuture, 1);
  EXPECT_TRUE(Enabled(D::kFutureExpiry));
  Choose(D::kSpotFuture, 0);
  EXPECT_FALSE(Enabled(D::kFutureExpiry));
}

TEST_F(PortfolioWindow, ColumnClicksSortByTheContractAndFlipTheirDirection) {
  SeedMoneyTable();
  // A second strike, so that sorting by strike has options to put in order.
  AddTrade({kCall75, 1, 1, 2'000'000, 1, "CL01", "CL01"});
  Open();
  ClickColumn(D::kPositions, 4);  // strike, as a number: futures (-1) first
  EXPECT_EQ(Column(4), (std::vector<std::string>{"", "", "75.2500", "83.5000"}));
  // A second click on the same column turns the order round, and the futures with their -1 go
  // last.
  ClickColumn(D::kPositions, 4);
  EXPECT_EQ(Column(4), (std::vector<std::string>{"83.5000", "75.2500", "", ""}));
  // As text 01FEB2027 would come before 27JAN2027, so finding it last shows that the date is
  // compared.
  ClickColumn(D::kPositions, 3);  // expiry as a number: 27JAN before 01FEB
  EXPECT_EQ(Column(3).back(), "01FEB2027");
  const std::vector<std::string> before = Column(1);
  // The bought quantities do differ (3, 0, 4 and 1); they compare as equal because the sort looks
  // at the contract's fields alone.
  ClickColumn(D::kPositions, 6);  // Buy Qty: every row equal, nothing moves
  EXPECT_EQ(Column(1), before);
  // A different column starts ascending again, whatever the direction of the column before.
  ClickColumn(D::kPositions, 1);  // instrument, ascending on this first click
  EXPECT_EQ(Column(1).front(), "FUTCUR");
  ClickColumn(D::kPositions, 1);
  EXPECT_EQ(Column(1).front(), "OPTCUR");
}

TEST_F(PortfolioWindow, ColumnWidthsAndThePaneSurviveClosing) {
  Open();
  dialog->PositionsList().SetColumnWidth(2, 91);
  dialog->ScenarioList().SetColumnWidth(0, 44);
  // Hidden before Exit, so that the saved state differs from the "1" written in SetUp.
  Press(D::kShowHide);
  Press(D::kExit);
  std::string widths, sb, shown;
  CAppRegistry registry;
  registry.GetUserValue("PMListColumns", widths, 1);
  registry.GetUserValue("SBListColumns", sb, 1);
  registry.GetUserValue("ShowHideSB", shown, 1);
  // The widths as shown: the columns' own at the least (grown to their titles).
  const int least[] = {20, 60, 91, 70, 55, 30, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 55};
  std::vector<int> saved;
  std::stringstream in(widths);
  for (std::string w; std::getline(in, w, ',');) saved.push_back(std::atoi(w.c_str()));
  // One width for each column, separated by commas. A column added to or taken from the list
  // changes this count and the minimum widths above.
  ASSERT_EQ(saved.size(), 25u) << widths;
  for (size_t c = 0; c < saved.size(); ++c) EXPECT_GE(saved[c], least[c]) << c;
  // The width set by hand must come back exactly; the others may have grown to fit their titles.
  EXPECT_EQ(saved[2], 91);
  EXPECT_FALSE(sb.empty());
  EXPECT_EQ(shown, "0");
  // Deletes the old object, so the widths checked next can come just from the registry.
  CloseWindow();
  Open();
  EXPECT_EQ(dialog->PositionsList().GetColumnWidth(2), 91);
  EXPECT_GE(dialog->ScenarioList().GetColumnWidth(0), 44);
  EXPECT_FALSE(dialog->GetDlgItem(D::kScenario)->IsWindowVisible());
  EXPECT_EQ(dialog->ItemText(D::kShowHide), "S&how Scenario Builder");
  // Turns the pane on again, which shows that the button works in a window that opened with the
  // pane hidden.
  Press(D::kShowHide);
  EXPECT_TRUE(D::ScenarioShown());
}

TEST_F(PortfolioWindow, ChecksCopyRowsAndHidingThePaneShrinksTheWindow) {
  SeedMoneyTable();
  Open();
  // Ticks every row, and each tick copies its row to the scenario list.
  Press(D::kSelectAll);
  ASSERT_EQ(dialog->ScenarioList().GetItemCount(), 3);
  EXPECT_EQ(Cell(1, 1, true), "USDINR");
  EXPECT_EQ(Cell(1, 16, true), "83.6150");
  EXPECT_EQ(Totals(true)[0], "7");
  // Taking a tick away removes that row's copy, so three become two.
  Check(0, false);
  EXPECT_EQ(dialog->ScenarioList().GetItemCount(), 2);
  Press(D::kClearAll);
  EXPECT_EQ(dialog->ScenarioList().GetItemCount(), 0);
  EXPECT_EQ(Totals(true)[0], "");  // emptied, not zero

  // Sizes are compared in screen coordinates. The buttons below the pane must move up by exactly
  // the height the window loses, or they would end up outside it.
  CRect shown, exitShown;
  dialog->GetWindowRect(&shown);
  dialog->GetDlgItem(D::kExit)->GetWindowRect(&exitShown);
  Press(D::kShowHide);
  CRect hidden, exitHidden;
  dialog->GetWindowRect(&hidden);
  dialog->GetDlgItem(D::kExit)->GetWindowRect(&exitHidden);
  EXPECT_EQ(shown.Height() - hidden.Height(), 220);
  EXPECT_EQ(exitShown.top - exitHidden.top, 220);
  EXPECT_FALSE(dialog->GetDlgItem(D::kAddContracts)->IsWindowVisible());
  SavePicture("portfolio_no_builder.png");
  // Showing the pane again has to give the full height back, with nothing lost on the way.
  Press(D::kShowHide);
  dialog->GetWindowRect(&hidden);
  EXPECT_EQ(hidden.Height(), shown.Height());
}

TEST_F(PortfolioWindow, FileCommandsAndTheirTexts) {
  Open();
  // The window is empty here, so the command must stop at its status text before it asks for a
  // file; no answer has been queued.
  Press(D::kSave);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "No Positions to Save.");
  Press(D::kSquareOff);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "No Positions to Square Off.");
  CloseWindow();
  SeedMoneyTable();
  Open();
  Press(D::kSquareOff);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "No positions selected for Square Off.");
  // Square Off works on ticked rows. With rows present and none ticked it gave a different text
  // from the one for an empty window.
  Check(0, true);
  std::filesystem::create_directories(testsupport::OutputPath("pmwindow"));
  Answer(true, "D:\\square.txt");
  Press(D::kSquareOff);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "Square Off completed successfully.");
  // Save asks a question first. With No it must end there; with Yes further down it goes on to the
  // file dialog, which is why that run also queues a path.
  platform::MessageBoxService::Instance().PushAnswer(IDNO);
  Press(D::kSave);
  EXPECT_TRUE(platform::fw::CommonDialogService::Instance().ScriptLeft() == 0);
  platform::MessageBoxService::Instance().PushAnswer(IDYES);
  Answer(true, "D:\\day.txt");
  Press(D::kSave);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "Net Position data saved successfully.");
  // Reads the file that the step before has just saved, so these two steps cannot change places.
  Answer(true, "D:\\day.txt");
  Press(D::kUpload);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "Net Position data uploaded successfully.");
  // No earlier step wrote day.doc, and the upload has to report the failure in the status line.
  Answer(true, "D:\\day.doc");
  Press(D::kUpload);
  EXPECT_EQ(dialog->ItemText(D::kStatus), "Unable to upload file");
}

TEST_F(PortfolioWindow, AnInquiryUserKeepsTheViewsButCannotUpload) {
  // Set before Open, so that the dialog finds these rights when it builds its views and buttons.
  session.GetMarketSession(1).m_UserType = 3;
  session.GetMarketSession(1).m_UserCategory = 4;
  Open();
  EXPECT_FALSE(Enabled(D::kUpload));
  EXPECT_EQ(ComboCount(*dialog, D::kView), 4);  // with PARTICIPANT
  // The fourth entry is the participant view, which exchanges the label and brings up the
  // participant field.
  Choose(D::kView, 3);
  EXPECT_EQ(dialog->ItemText(D::kAccountLabel), "Participant ID");
  EXPECT_TRUE(dialog->GetDlgItem(D::kParticipant)->IsWindowVisible());
  CloseWindow();
  session.GetMarketSession(1).m_UserCategory = 5;
  Open();
  // This category gets no views at all, and the criteria then carry -1, the combo box's value for
  // no selection.
  EXPECT_EQ(ComboCount(*dialog, D::kView), 0);
  EXPECT_EQ(dialog->Criteria().View, -1);
}

}  // namespace
}  // namespace pmtest

namespace pmtest {
namespace {

// Builds one host page: 42 bytes of header, then 16 for each record, made of token, net quantity
// and value. Two records make 42 + 32 = 74 bytes.
std::vector<uint8_t> ParticipantPage(const std::vector<std::tuple<int32_t, int32_t, double>>& records) {
  std::vector<uint8_t> r(42 + 16 * records.size(), 0);
  const int16_t code = 1772;
  // The code is copied in the machine's own byte order, while the count and the records are
  // big-endian. Treating them alike would make the page unreadable.
  std::memcpy(r.data() + 10, &code, 2);
  wire::PutBe16(r.data() + 40, uint16_t(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    uint8_t* at = r.data() + 42 + 16 * i;
    wire::PutBe32(at, uint32_t(std::get<0>(records[i])));
    wire::PutBe32(at + 4, uint32_t(std::get<1>(records[i])));
    uint64_t bits;
    const double v = std::get<2>(records[i]);
    // The double is taken as raw bits and written as two big-endian halves, the high one first,
    // which gives eight big-endian bytes.
    std::memcpy(&bits, &v, 8);
    wire::PutBe32(at + 8, uint32_t(bits >> 32));
    wire::PutBe32(at + 12, uint32_t(bits));
  }
  return r;
}

// Adds nothing to the window fixture; the name puts these tests in a group of their own.
class PortfolioScenario : public PortfolioWindow {};

TEST_F(PortfolioScenario, ACopyOfAContractAlreadyThereAsksBeforeOverwriting) {
  // The rights are set before Open because the participant view must be in the list when the
  // dialog is built.
  session.GetMarketSession(1).m_UserType = 4;
  session.GetMarketSession(1).m_UserCategory = 4;
  session.GetMarketSession(1).m_SystemFlag80 = 1;
  AddLtp(kJan, 836'150'000);
  Open();
  Choose(D::kView, 3);
  dialog->SetDlgItemText(D::kParticipant, "PART1");
  // The rows of this view come from the host page posted below, not from trades in the database,
  // which this test leaves empty.
  Press(D::kGet);
  // The host lists one contract twice over two pages.
  const auto page = ParticipantPage({{kJan, 2, -1.67e12}, {kJan, 5, -4.2e12}});
  ASSERT_EQ(session.GetUtility().PostPooledMessage(dialog, WM_HOST_DATA, 1, page.data(), page.size()), 1);
  PumpPending();
  // The repeated contract stays as two rows in the positions list; the clash arises when both are
  // copied.
  ASSERT_EQ(dialog->PositionsList().GetItemCount(), 2);
  EXPECT_EQ(Cell(0, 12), "2");
  // The page carries the value in ten millionths with the opposite sign: -1.67e12 / 1e7 is
  // -167,000, shown as 1.67 lakh.
  EXPECT_EQ(Cell(0, 13), "     1.67");
  EXPECT_EQ(Cell(0, 14), "     1.67");  // 2 x 83.6150 x 1000 in lakhs
  Check(0, true);
  ASSERT_EQ(dialog->ScenarioList().GetItemCount(), 1);
  // The box is answered from a queue, so the answer has to be there before the tick that raises
  // the question.
  platform::MessageBoxService::Instance().PushAnswer(IDNO);
  Check(1, true);
  EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(),
            "FUTCUR USDINR 27JAN2027  \nAlready Exist, Overwrite Values?");
  EXPECT_EQ(Cell(0, 11, true), "2");  // kept
  // The list reports a change of state and not a repeat, so the tick is removed before it is set
  // again.
  Check(1, false);
  platform::MessageBoxService::Instance().PushAnswer(IDYES);
  Check(1, true);
  EXPECT_EQ(Cell(0, 11, true), "5");
  // 5 and not 7: the second copy replaces the first and is not added to it.
  EXPECT_EQ(Totals(true)[4], "5");
}

class PortfolioScenarioDialogs : public PortfolioWindow {};

TEST_F(PortfolioScenarioDialogs, TheAddContractDialogFindsFuturesAndOptions) {
  CPortfolioMonitorAddContSB add(main);
  // Opened without a modal loop, so the test can fill the fields, call Add itself and read the
  // members afterwards.
  ASSERT_TRUE(add.Create(CPortfolioMonitorAddContSB::IDD, main));
  add.ShowWindow(SW_SHOW);
  PumpPending();
  auto picture = platform::display::Compose(add.GetSafeHwnd());  // as it opens
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->SavePng(testsupport::OutputPath("portfolio_add_contract.png")));
  ASSERT_EQ(ComboCount(add, CPortfolioMonitorAddContSB::kInstrument), 2);  // FUTCUR, OPTCUR
  // The first instrument is a future, which has no strike to enter.
  EXPECT_FALSE(add.GetDlgItem(CPortfolioMonitorAddContSB::kStrike)->IsWindowEnabled());
  add.SetDlgItemText(CPortfolioMonitorAddContSB::kSymbol, "USDINR");
  // No contract expires on this day, so the lookup must fail and the token stay 0, the sign that
  // nothing was chosen.
  add.SetDlgItemText(CPortfolioMonitorAddContSB::kExpiry, "28JAN2027");
  add.Add();
  EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(), "Invalid Contract");
  EXPECT_EQ(add.m_nToken, 0);
  add.SetDlgItemText(CPortfolioMonitorAddContSB::kExpiry, "27JAN2027");
  add.Add();
  EXPECT_EQ(add.m_nToken, kJan);
  // The strike is returned in host units as text: -1 for the future here, and 752500000 for the
  // 75.25 entered below.
  EXPECT_EQ(add.m_strStrike, "-1");
  EXPECT_EQ(add.m_strOptType, "XX");

  ::SendMessage(::GetDlgItem(add.m_hWnd, CPortfolioMonitorAddContSB::kInstrument), CB_SETCURSEL, 1, 0);
  // The selection was set by message, so the dialog learns of the new instrument through this
  // notification and enables the strike.
  add.SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorAddContSB::kInstrument, CBN_SELCHANGE), 0);
  EXPECT_TRUE(add.GetDlgItem(CPortfolioMonitorAddContSB::kStrike)->IsWindowEnabled());
  add.SetDlgItemText(CPortfolioMonitorAddContSB::kSymbol, "USDINR");
  add.SetDlgItemText(CPortfolioMonitorAddContSB::kExpiry, "27JAN2027");
  add.SetDlgItemText(CPortfolioMonitorAddContSB::kStrike, "75.25");
  add.Add();
  EXPECT_EQ(add.m_nToken, kCall75);
  EXPECT_EQ(add.m_strStrike, "752500000");
  // The option type was not touched, so this is the one the dialog offers first. The put at
  // another strike plays no part.
  EXPECT_EQ(add.m_strOptType, "CE");
  if (::IsWindow(add.m_hWnd)) add.DestroyWindow();
}

TEST_F(PortfolioScenarioDialogs, TheInputDialogChecksItsFieldsInOrder) {
  // Only the bought side is filled, and the volatility is 0 next to a price, as for a row whose
  // volatility was not found.
  ST_NET_POS_DATA row;
  row.InstType = "OPTCUR";
  row.Symbol = "USDINR";
  row.BuyQty = 4;
  row.BuyAvgPrice = 0.9;
  row.LTP = 0.9;
  row.ImpliedVol = 0;
  row.DaysToExpiry = 29;
  CPortfolioMonitorInputDlg input(row, 0, 0, 0, 0, main);
  ASSERT_TRUE(input.Create(CPortfolioMonitorInputDlg::IDD, main));
  input.ShowWindow(SW_SHOW);
  PumpPending();
  using I = CPortfolioMonitorInputDlg;
  auto text = [&](UINT id) {
    std::string t;
    input.GetDlgItem(static_cast<int>(id))->GetWindowText(t);
    return t;
  };
  EXPECT_EQ(text(I::kBuyQty), "4");
  EXPECT_EQ(text(I::kBuyAvg), "0.9000");
  EXPECT_EQ(text(I::kDays), "29");
  EXPECT_EQ(text(I::kImpliedVol), "0.0000");
  // Price and volatility exclude each other, and the 0.0000 shown at the start counts as filled.
  // Blanking it lets the cases below reach their own messages.
  input.SetDlgItemText(I::kImpliedVol, "");
  struct Case {
    UINT id;
    const char* value;
    const char* message;
  };
  // The volatility case fails through a filled field, since the price is still there; the other
  // five fail through an empty one.
  const Case cases[] = {{I::kBuyQty, "", "Buy Qty field cannot be blank."},
                        {I::kBuyAvg, "", "Buy Avg. Price field cannot be blank."},
                        {I::kSellQty, "", "Sell Qty field cannot be blank."},
                        {I::kSellAvg, "", "Sell Avg. Price field cannot be blank."},
                        {I::kImpliedVol, "12.5", "Either LTP or IV field should be blank."},
                        {I::kDays, "", "Days to expiry field cannot be blank."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string before = text(c.id);
    input.SetDlgItemText(c.id, c.value);
    input.Validate();
    std::string shown;
    input.GetDlgItem(I::kMessage)->GetWindowText(shown);
    EXPECT_EQ(shown, c.message);
    // Each field gets its old text back, so that the next case has a single thing wrong and its
    // message belongs to that field.
    input.SetDlgItemText(c.id, before.c_str());
  }
  input.SetDlgItemText(I::kSellQty, "0");
  input.SetDlgItemText(I::kSellAvg, "0.0000");
  input.SetDlgItemText(I::kMessage, "");
  PumpPending();
  auto picture = platform::display::Compose(input.GetSafeHwnd());
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->SavePng(testsupport::OutputPath("portfolio_input.png")));
  // Now the other way round: volatility without price. The blank price comes back as 0, and the
  // dialog's caller works it out from the volatility.
  input.SetDlgItemText(I::kLtp, "");
  input.SetDlgItemText(I::kImpliedVol, "12.5");
  input.Validate();
  EXPECT_EQ(input.m_Result.ImpliedVol, 12.5);
  EXPECT_EQ(input.m_Result.LTP, 0);
  EXPECT_EQ(input.m_Result.BuyQty, 4);
  EXPECT_EQ(input.m_Result.DaysToExpiry, 29);
  if (::IsWindow(input.m_hWnd)) input.DestroyWindow();

  // A future's volatility is neither shown nor asked.
  row.InstType = "FUTCUR";
  // A new dialog is needed, since the row is handed over at construction.
  CPortfolioMonitorInputDlg future(row, 0, 0, 0, 0, main);
  ASSERT_TRUE(future.Create(CPortfolioMonitorInputDlg::IDD, main));
  EXPECT_FALSE(future.GetDlgItem(I::kImpliedVol)->IsWindowEnabled());
  if (::IsWindow(future.m_hWnd)) future.DestroyWindow();
}

}  // namespace
}  // namespace pmtest

namespace pmtest {
namespace {

// Edits scenario rows through modal dialogs. Such a dialog holds the call that opened it, so its
// input comes from a script started beforehand.
class PortfolioScenarioEdits : public PortfolioWindow {
 public:
  // The modal dialog that is up: the active window holding control `id`.
  static HWND Up(UINT id) {
    HWND active = ::GetActiveWindow();
    // Null while the dialog is not up yet, or while another window without that control is active.
    // The script steps then return false and are tried again.
    return active && ::GetDlgItem(active, static_cast<int>(id)) ? active : nullptr;
  }
  static void SetText(HWND dialog, UINT id, const char* text) { ::SetWindowText(::GetDlgItem(dialog, static_cast<int>(id)), text); }
  // Goes to the dialog itself, like Press in the base fixture, and returns after the command has
  // been handled.
  static void Click(HWND dialog, UINT id) { ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void AddTheCallAndRepriceIt(const char* expiry, int32_t token);
};

// With the call's last price 0.90 and the spot 83.60, adds the 83.5 call of
// the expiry to the scenario, then F4 with the row's
// own volatility and no price: the call is priced back to its price (the
// spot found through the contract, the years of its days to expiry), and
// the new quantity and average price make its values.
void PortfolioScenarioEdits::AddTheCallAndRepriceIt(const char* expiry, int32_t token) {
  // Asset and price must be stored before Open. The spot is found through the contract's asset,
  // and without it the option could not be valued.
  AddAsset(kUsdAsset, 836'000'000, 300);
  AddLtp(token, 9'000'000);
  Open();
  dialog->SetDlgItemText(D::kDomestic, "7.50");
  using A = CPortfolioMonitorAddContSB;
  using S = PortfolioScenarioEdits;
  testsupport::ModalScript add;
  // The step gives false until the dialog is there, then fills it in one go and returns true to
  // end.
  add.Add([&] {
    HWND up = S::Up(A::kAdd);
    if (!up) return false;
    ::SendMessage(::GetDlgItem(up, A::kInstrument), CB_SETCURSEL, 1, 0);
    ::SendMessage(up, WM_COMMAND, MAKEWPARAM(A::kInstrument, CBN_SELCHANGE), 0);
    S::SetText(up, A::kSymbol, "USDINR");
    S::SetText(up, A::kExpiry, expiry);
    S::SetText(up, A::kStrike, "83.5");
    S::Click(up, A::kAdd);
    return true;
  });
  // Started before Press, because Press does not return until the modal dialog has closed.
  add.Start();
  Press(D::kAddContracts);
  // A dialog that did not come up leaves the step undone, and the test stops here and not at a
  // confusing cell.
  ASSERT_TRUE(add.Done());
  ASSERT_EQ(dialog->ScenarioList().GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 3, true), "83.5000");
  EXPECT_EQ(Cell(0, 16, true), "0.9000");
  const double iv = std::atof(Cell(0, 17, true).c_str());
  // Rules out a blank or zero cell, both of which atof turns into 0, without fixing the size of
  // the volatility.
  EXPECT_GT(iv, 0.5);
  // Rows carry their contract's token as item data, so a row can be traced to its contract
  // whatever its place in the list.
  EXPECT_EQ(static_cast<int>(dialog->ScenarioList().GetItemData(0)), token);

  // F4 edits the selected row, so a row has to be selected before the key is sent.
  dialog->ScenarioList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  using I = CPortfolioMonitorInputDlg;
  testsupport::ModalScript edit;
  edit.Add([&] {
    HWND up = S::Up(I::kDefault);
    if (!up) return false;
    S::SetText(up, I::kBuyQty, "10");
    S::SetText(up, I::kBuyAvg, "0.8000");
    // Left blank so that the volatility decides: the input dialog accepts one of the two and
    // refuses both.
    S::SetText(up, I::kLtp, "");
    S::SetText(up, I::kImpliedVol, Cell(0, 17, true).c_str());
    S::Click(up, I::kDefault);
    return true;
  });
  edit.Start();
  // The key is delivered as the notification the list would send its parent, so the list does not
  // need the keyboard focus.
  NMLVKEYDOWN key{};
  key.hdr.hwndFrom = dialog->ScenarioList().GetSafeHwnd();
  key.hdr.idFrom = D::kScenario;
  key.hdr.code = LVN_KEYDOWN;
  key.wVKey = VK_F4;
  dialog->SendMessage(WM_NOTIFY, D::kScenario, reinterpret_cast<LPARAM>(&key));
  PumpPending();
  ASSERT_TRUE(edit.Done());
  EXPECT_EQ(Cell(0, 5, true), "10");
  // The volatility passes through the text of a cell and loses its further digits on the way, so
  // the price returns close to 0.90 and not exactly.
  EXPECT_NEAR(std::atof(Cell(0, 16, true).c_str()), 0.9, 0.0002);  // priced back from its own volatility
  EXPECT_EQ(Cell(0, 7, true), "     0.08");  // 10 x 0.80 x 1000 in lakhs
  EXPECT_EQ(Cell(0, 13, true), "     0.09");  // 10 x 0.90 x 1000
  // The edited quantity replaces the 0 of the added contract, and the total follows.
  EXPECT_EQ(Totals(true)[0], "10");
}

TEST_F(PortfolioScenarioEdits, AnAddedOptionIsValuedAndF4RepricesItFromItsVolatility) {
  // 29 days to expiry, the ordinary case.
  AddTheCallAndRepriceIt("27JAN2027", kCall);
}

// Three days out, the count that the years times 365 would truncate to 2.
TEST_F(PortfolioScenarioEdits, F4RepricesWithTheWholeDaysToExpiry) {
  // The same steps on a contract three days out; a count cut to 2 would price the option for a
  // shorter time and miss the 0.90.
  AddTheCallAndRepriceIt("01JAN2027", kCall3);
  // Checked after the edit, so the count has also passed through the input dialog and back.
  EXPECT_EQ(Cell(0, 23, true), "3");
}

}  // namespace
}  // namespace pmtest
