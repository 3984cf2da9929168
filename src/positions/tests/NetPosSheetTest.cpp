// The net position sheet over a local database: the dealer's own rows in
// every scope to the paisa, the criteria and the routes by user and member
// type, the host inquiry's pages, the printed and saved reports, the upload.
#include "NetPosSheetFixture.h"

#include <fstream>
#include <sstream>

#include "app/CAppRegistry.h"
#include "positions/PositionUpload.h"
#include "positions/TextIds.h"
#include "test-support/TempFolder.h"

namespace {

using namespace npstest;
using V = std::vector<std::string>;

// The text widths are part of the expectation: a future's heading stops at the expiry, while an
// option's goes on with strike and type, so tests add the trailing blanks themselves.
const std::string kJanLine = "FUTCUR USDINR     27JAN2027";
const std::string kOptLine = "OPTCUR USDINR     27JAN2027   83.5000     CE";
const std::string kIrtLine = "FUTIRT NSE91      27JAN2027";
const std::string kEurLine = "FUTCUR EURINR     27JAN2027";

class NetPosDealerTest : public NetPosSheetTest {};

// Buy and sell words of a row: quantity, lakhs, average; then net quantity and lakhs.
struct RowWant {
  std::string contract;
  V buy;
  V sell;
};

// Finds rows by contract, not by position. The line count comes first: four lines a contract
// (heading, buy, sell, rule), so a row that want doesn't name fails the test although RowOf is
// never asked for it.
void ExpectRows(NetPosSheetTest& t, const std::vector<RowWant>& want) {
  ASSERT_EQ(t.page->LineCount(), int(4 * want.size()));
  for (const RowWant& w : want) {
    SCOPED_TRACE(w.contract);
    const V row = t.RowOf(w.contract);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(NetPosSheetTest::Words(row[1]), w.buy);
    EXPECT_EQ(NetPosSheetTest::Words(row[2]), w.sell);
    // The rule under a row is two characters longer than the sell line, so a change to that line's
    // width moves it too.
    EXPECT_EQ(row[3], std::string(row[2].size() + 2, '_'));
  }
}

TEST_F(NetPosDealerTest, OwnRowsOfEveryScopeToThePaisa) {
  SeedDealerDay();
  Open();
  // ALL: the Jan future adds the carried 5 at 83,450.25 to today's buys:
  // 2 x 83.5 x 1000 + 83.5025 x 1000 + 417,251.25 = 667,753.75; sold 250,800;
  // the interest-rate future is valued at its bill price 98.875; EURINR is carried only.
  ExpectRows(*this, {{kJanLine, {"8", "6.68", "83.4692"}, {"3", "2.51", "83.6000", "5", "-4.17"}},
                     {kOptLine, {"4", "0.01", "0.2500"}, {"0", "0.00", "0.0000", "4", "-0.01"}},
                     {kIrtLine, {"4", "7.91", "98.8750"}, {"0", "0.00", "0.0000", "4", "-7.91"}},
                     {kEurLine, {"0", "0.00", "0.0000"}, {"2", "1.80", "90.1005", "-2", "1.80"}}});
  const V lines = Lines();
  EXPECT_EQ(lines[0].rfind(kEurLine + "   ", 0), 0u);  // ordered by symbol: EURINR, NSE91, USDINR
  EXPECT_EQ(lines[4].rfind(kIrtLine, 0), 0u);
  // Totals run over all four contracts: 8 + 4 + 4 bought, 3 + 2 sold. In rupees the buys are
  // 667,753.75 + 1,000 + 791,000 = 1,459,753.75, shown as 14.60 lakhs, and the sales 250,800 +
  // 180,201 = 431,001, shown as 4.31.
  EXPECT_EQ(Words(page->ItemText(P::kTotalQty)), (V{"16", "5"}));
  EXPECT_EQ(Words(page->ItemText(P::kTotalValue)), (V{"14.60", "4.31"}));
  EXPECT_EQ(page->ItemText(P::kTotalNet), "   -10.29");  // -1,028,752.75: away from zero, as the rows
  SavePicture("netpos_dealer.png");

  Press(IDOK);  // a second refresh gives the same rows
  EXPECT_EQ(Lines(), lines);

  // PROPRIETARY: the own-account 'P' trade and the 'R' trade, no carried positions.
  ChooseScope(1);
  // Two at 83.5 x 1000 are 167,000 rupees, 1.67 lakhs. Net value is sold minus bought, so a pure
  // buy shows a negative amount beside its positive net quantity.
  ExpectRows(*this, {{kJanLine, {"2", "1.67", "83.5000"}, {"0", "0.00", "0.0000", "2", "-1.67"}},
                     {kIrtLine, {"4", "7.91", "98.8750"}, {"0", "0.00", "0.0000", "4", "-7.91"}}});
  // ALL CLIENTS: client trades with every client's carried positions.
  ChooseScope(2);
  // The six are today's one at 83.5025 and the carried five: 500,753.75 rupees over 6 x 1000 gives
  // 83.4590. With the two of the proprietary scope they make the eight seen under ALL.
  ExpectRows(*this, {{kJanLine, {"6", "5.01", "83.4590"}, {"3", "2.51", "83.6000", "3", "-2.50"}},
                     {kOptLine, {"4", "0.01", "0.2500"}, {"0", "0.00", "0.0000", "4", "-0.01"}},
                     {kEurLine, {"0", "0.00", "0.0000"}, {"2", "1.80", "90.1005", "-2", "1.80"}}});
  // A/C NO: one client's trades and carried positions, chosen and refreshed.
  ChooseScope(3);
  // No account is entered yet, so the previous scope's rows must be gone and nothing may take
  // their place.
  EXPECT_EQ(page->LineCount(), 0);
  page->SetText(P::kAccount, "CL01");
  Press(IDOK);
  // CL01 has the six bought but none of the three sold, so the Jan net is the full -5.01.
  ExpectRows(*this, {{kJanLine, {"6", "5.01", "83.4590"}, {"0", "0.00", "0.0000", "6", "-5.01"}},
                     {kOptLine, {"4", "0.01", "0.2500"}, {"0", "0.00", "0.0000", "4", "-0.01"}}});
  // An account that is not found must also clear CL01's rows, or they would be read as the new
  // account's.
  page->SetText(P::kAccount, "NOSUCH");
  Press(IDOK);
  EXPECT_EQ(Status(), Str(kTextAccountNotFound));
  EXPECT_EQ(page->LineCount(), 0);
}

TEST_F(NetPosDealerTest, ACarriedPositionJoinsItsTradedContractWhateverTheExpiryTime) {
  // The master data's expiry time need not be the usual time of day: the
  // trade's own contract fields find its carried position.
  ldb_security_info c = contracts.at(kJan);
  // The copy keeps the Jan contract's other fields; token, symbol and expiry change, which makes
  // it a contract of its own, one hour off the plain DayTime value.
  c.token = 7006;
  Put(c.symbol, "JPYINR");
  c.expiry_date = DayTime("27JAN2027") + 3600;
  ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
  // The contract goes into the database, the session's maps and the fixture's own map, all before
  // the trade and the carried position that name token 7006.
  session.GetUtility().AddContractToMaps(c);
  contracts[c.token] = c;
  AddTrade({7006, 1, 1, 5'000'000, 2});
  AddCarried(7006, "CL01", 2, 0, 500.0);
  Open();
  ASSERT_EQ(page->LineCount(), 4);
  // 1,500 rupees are 0.015 lakhs, which rounds up to 0.02; over 3 x 1000 the average is 0.5000.
  EXPECT_EQ(Words(Lines()[1]), (V{"3", "0.02", "0.5000"}));  // 500 + 1,000 rupees in one row
}

TEST_F(NetPosDealerTest, EmptyDatabaseAndEmptyReports) {
  Open();
  EXPECT_EQ(Status(), Str(kTextDatabaseEmpty));
  EXPECT_EQ(page->LineCount(), 0);
  // Print and Save look at the rows before asking for anything: no dialog answer is queued here,
  // and the dialog log must still be empty at the end.
  Press(CNetPosSheet::kPrintButton);
  EXPECT_EQ(Status(), Str(kTextNothingToPrint));
  Press(CNetPosSheet::kSaveButton);
  EXPECT_EQ(Status(), Str(kTextNothingToSave));
  EXPECT_TRUE(platform::fw::CommonDialogService::Instance().Log().empty());  // no Save dialog
}

TEST_F(NetPosDealerTest, ButtonsActOnlyWhileTheDerivativesMarketIsCurrent) {
  SeedDealerDay();
  Open();
  session.SetCurrentMarket(0);
  // Emptying the list first makes a refused refresh visible: with the rows left in place, a
  // refresh that ran would show the same 16 lines.
  page->ClearList();
  Press(IDOK);
  EXPECT_EQ(page->LineCount(), 0);  // Refresh did nothing
  session.SetCurrentMarket(1);
  Press(IDOK);
  EXPECT_EQ(page->LineCount(), 16);
}

// ---- Criteria and routes ----------------------------------------------------------------------

struct RouteCase {
  const char* name;
  int16_t userType;
  int16_t memberType;
  bool hostFlag;
  // -1 keeps the scope the sheet opens with.
  int scope;  // chosen before the entries
  const char* tm;
  const char* branch;
  const char* dealer;
  // A member-level inquiry needs two: the first press shows the period choice, the second sends
  // the request.
  int refreshes;
  // What the last refresh did: a status text id, or one of the routes.
  unsigned message;
  // Looked at only when message is 0; a case with a text returns before the switch.
  enum Route { kNone, kLocal, kHost, kMember, kRadios } route;
};

class NetPosRouteTest : public NetPosSheetTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(NetPosRouteTest, ValidatesAndRoutes) {
  const RouteCase& c = GetParam();
  SeedDealerDay();
  // The session is set up before Open because the sheet already acts on the user type while
  // opening, as the inquiry user's disabled sheet shows.
  CMarketSession& cd = session.GetMarketSession(1);
  cd.m_UserType = c.userType;
  cd.m_UserCategory = c.memberType;
  cd.m_SystemFlag80 = c.hostFlag ? 1 : 0;
  Open();
  if (c.scope >= 0) ChooseScope(c.scope);
  // Whatever opening or choosing the scope may have sent is dropped, so the counts below belong to
  // the refreshes alone.
  link.sent.clear();
  page->SetText(P::kTm, c.tm);
  page->SetText(P::kBranch, c.branch);
  page->SetText(P::kDealer, c.dealer);
  for (int i = 0; i < c.refreshes; ++i) Press(IDOK);
  if (c.message != 0) {
    EXPECT_EQ(Status(), Str(c.message));
    // A refused entry must stop before the link: the right text together with a sent request still
    // fails.
    EXPECT_TRUE(link.sent.empty());
    return;
  }
  switch (c.route) {
    case RouteCase::kLocal:
      EXPECT_TRUE(link.sent.empty());
      // Both local routes send nothing; the member view value tells them apart, 0 for the own rows
      // and 1 for the member's.
      EXPECT_EQ(page->Engine().GetMemberView(), 0);
      EXPECT_GT(page->LineCount(), 0);
      break;
    case RouteCase::kHost:
      // One request for one press, and it stays pending because this test delivers no reply.
      ASSERT_EQ(link.sent.size(), 1u);
      EXPECT_TRUE(page->Engine().IsRequestPending());
      break;
    case RouteCase::kMember:
      EXPECT_TRUE(link.sent.empty());
      EXPECT_EQ(page->Engine().GetMemberView(), 1);
      break;
    case RouteCase::kRadios:
      EXPECT_TRUE(link.sent.empty());
      EXPECT_TRUE(page->IsShown(P::kDayNp));
      EXPECT_TRUE(page->IsShown(P::kCumulativeNp));
      EXPECT_FALSE(page->IsShown(P::kContractNp));
      break;
    case RouteCase::kNone:
      break;
  }
}

// Neighbouring rows often differ in one field, which is then what decides the route:
// manager_other_dealer_local and manager_other_dealer_host differ in hostFlag, the two
// member-level rows in refreshes. User types 5 and 6 part ways on the same entries with no host
// flag: 5 goes to the host, 6 to the local member view.
const RouteCase kRoutes[] = {
    {"dealer_own", 0, 1, false, -1, "DEM01", "7", "1001", 1, 0, RouteCase::kLocal},
    {"dealer_member_type_3", 0, 3, false, -1, "DEM01", "", "", 1, 0, RouteCase::kHost},
    {"dealer_no_member", 0, 1, false, -1, "", "7", "1001", 1, kTextEnterTradingMember, RouteCase::kNone},
    {"user_without_branch", 4, 1, false, -1, "DEM01", "", "1005", 1, kTextEnterBranch, RouteCase::kNone},
    {"branch_not_alphanumeric", 4, 1, false, -1, "DEM01", "7-", "1005", 1, kTextEnterBranch, RouteCase::kNone},
    {"user_not_alphanumeric", 4, 1, false, -1, "DEM01", "7", "10.5", 1, kTextEnterUser, RouteCase::kNone},
    {"other_member_branch", 4, 2, false, -1, "OTH01", "3", "0", 1, kTextOtherMemberBranch, RouteCase::kNone},
    {"other_dealer_account", 4, 1, false, 3, "DEM01", "7", "1005", 1, kTextOtherDealerAccount, RouteCase::kNone},
    {"manager_own", 4, 1, false, -1, "DEM01", "7", "1001", 1, 0, RouteCase::kLocal},
    {"manager_other_dealer_local", 4, 1, false, -1, "DEM01", "7", "1005", 1, 0, RouteCase::kMember},
    {"manager_other_dealer_host", 4, 1, true, -1, "DEM01", "7", "1005", 1, 0, RouteCase::kHost},
    {"manager_member_level_first", 4, 1, true, -1, "DEM01", "0", "0", 1, 0, RouteCase::kRadios},
    {"manager_member_level_then", 4, 1, true, -1, "DEM01", "0", "0", 2, 0, RouteCase::kHost},
    {"branch_manager_own_user", 5, 1, false, -1, "DEM01", "7", "1001", 1, 0, RouteCase::kLocal},
    {"branch_manager_other_user", 5, 1, false, -1, "DEM01", "7", "1005", 1, 0, RouteCase::kHost},
    {"member_viewer", 6, 1, false, -1, "DEM01", "7", "1005", 1, 0, RouteCase::kMember},
};
// GoogleTest takes letters, digits and underscores in these names and needs them unique, so the
// table's first column must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, NetPosRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetPosDealerTest, InquiryUserGetsADisabledSheetAndNoUpload) {
  session.GetMarketSession(1).m_UserType = 3;
  Open();
  EXPECT_EQ(Status(), Str(kTextNetPosNotForInquiryUser));
  // IDOK and IDCANCEL are int macros; the casts give the braced list one element type, without
  // which the loop would not compile.
  for (UINT id : {UINT(IDOK), CNetPosSheet::kPrintButton, CNetPosSheet::kSaveButton, UINT(IDCANCEL)})
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sheet->m_hWnd, int(id)))) << id;
  EXPECT_FALSE(page->IsEnabled(P::kBrowse));
  EXPECT_FALSE(page->IsEnabled(P::kUpload));
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(NetPosDealerTest, ParticipantScopeAsksForAnIdUntilOneIsTyped) {
  CMarketSession& cd = session.GetMarketSession(1);
  cd.m_UserType = 4;
  cd.m_UserCategory = 4;
  Open();
  ChooseScope(4);
  // Choosing the scope is enough to raise this text; no refresh comes between.
  EXPECT_EQ(Status(), Str(kTextParticipantBlank));
  EXPECT_TRUE(page->IsShown(P::kParticipant));
  page->SetText(P::kParticipant, "NOSUCHPART");
  Press(IDOK);
  // A typed id ends the request for one, but an unknown id is still refused.
  EXPECT_EQ(Status(), "Participant is Invalid.");
}

// ---- The member view --------------------------------------------------------------------------

TEST_F(NetPosDealerTest, CumulativeMemberViewWithCarriedContracts) {
  CMarketSession& cd = session.GetMarketSession(1);
  cd.m_UserType = 4;
  AddTrade({kJan, 1, 2, 835'000'000, 2});
  // A sale by another user of the same member must count, since branch and user 0 ask for the
  // member as a whole; without it the net would be 2.
  AddTrade({.token = kJan, .side = 2, .quantity = 1, .price = 836'000'000, .proClient = 1, .account = "CL09",
            .user = 1005});
  // Another member's trade must stay out: its seven would turn the net of 1 into 8.
  AddTrade({.token = kJan, .side = 1, .quantity = 7, .price = 836'000'000, .proClient = 2, .member = "OTH01"});
  // Stores one carried position of a member. The bought value goes in as text, and both calls show
  // that decimals are optional.
  auto carried = [this](int32_t token, const char* owner, int16_t proClient, int32_t bought, const char* value) {
    ldb_opnp_pro_info r{};
    r.token = token;
    Put(r.text_4, owner);
    r.value_18 = proClient;
    r.bought_quantity = bought;
    Put(r.bought_value, value);
    ASSERT_EQ(Add(1, REC_USR_OPNP_PRO, r), 0);
  };
  carried(kFeb, "DEM01", 2, 3, "250000.0000");  // no trade today: a placeholder gives it its lines
  carried(kEur, "OTH01", 2, 9, "810000");       // another member's
  Open();
  page->SetText(P::kBranch, "0");
  page->SetText(P::kDealer, "0");
  Press(IDOK);  // the day or cumulative choice appears
  EXPECT_TRUE(page->IsShown(P::kCumulativeNp));
  // The period must be chosen before the second press, which turns it into period 2.
  page->Check(P::kDayNp, false);
  page->Check(P::kCumulativeNp, true);
  Press(IDOK);
  EXPECT_EQ(page->Engine().GetMemberView(), 1);
  EXPECT_EQ(page->Engine().GetPeriod(), 2);
  const V lines = Lines();
  // This view takes three lines a contract: heading, net line, rule. Six lines are therefore Jan
  // and Feb, with no place for the other member's EURINR.
  ASSERT_EQ(lines.size(), 6u);
  // Bought 167,000 - sold 83,600, shown negated as in the dealer's own view.
  EXPECT_EQ(lines[0], kJanLine + "   ");
  EXPECT_EQ(lines[1], std::string(65, ' ') + "        1" + "   " + "    -0.83");
  // The rule is a fixed 150 characters here, unlike in the dealer's and the host's rows, where it
  // follows the length of the line above.
  EXPECT_EQ(lines[2], std::string(150, '_'));
  EXPECT_EQ(lines[3].rfind("FUTCUR USDINR     24FEB2027", 0), 0u);
  // Nothing was sold against the 250,000 rupees carried, so they come out as -2.50.
  EXPECT_EQ(Words(lines[4]), (V{"3", "-2.50"}));
  EXPECT_FALSE(page->IsShown(P::kTotalNet));
  SavePicture("netpos_member.png");
}

// ---- The host inquiry -------------------------------------------------------------------------

class NetPosHostTest : public NetPosSheetTest {
 protected:
  // A corporate manager asking for the whole member while the host serves positions.
  void OpenMemberLevel() {
    // Leaves exactly one unanswered request in link.sent, so tests can count from there: sent[0]
    // asks for the first page and later entries are follow-ups.
    CMarketSession& cd = session.GetMarketSession(1);
    cd.m_UserType = 4;
    cd.m_UserCategory = 2;
    cd.m_SystemFlag80 = 1;
    Open();
    page->SetText(P::kBranch, "0");
    page->SetText(P::kDealer, "0");
    Press(IDOK);  // the day or cumulative choice appears
    // Cleared between the presses, so the request counted below is the second press's.
    link.sent.clear();
    Press(IDOK);
    ASSERT_EQ(link.sent.size(), 1u);
  }
};

// The connection posts a 1772 to the handles registered for the sheet's kind:
// the sheet's own window must be among them once it is up.
TEST_F(NetPosHostTest, TheConnectionFindsTheSheetsWindow) {
  OpenMemberLevel();
  // Comparing the whole list also catches a further handle registered for the same kind.
  EXPECT_EQ(session.g_WindowList.Handles(kKindNetPosSheet), std::vector<HWND>{sheet->m_hWnd});
}

TEST_F(NetPosHostTest, RequestBytesAndThreePagesShownOnceInOrder) {
  OpenMemberLevel();
  const std::vector<uint8_t>& r = link.sent[0];
  ASSERT_EQ(r.size(), 80u);
  // Code and length are copied out in the machine's own byte order, while the number fields from
  // 50 on are read as big-endian; the two must not be mixed up.
  int16_t code = 0, length = 0;
  std::memcpy(&code, r.data() + 10, 2);
  std::memcpy(&length, r.data() + 38, 2);
  EXPECT_EQ(code, 1771);
  EXPECT_EQ(length, 80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 40), 5), "DEM01");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 45), 5), "DEM01");
  EXPECT_EQ(wire::GetBe16(r.data() + 50), 2);
  EXPECT_EQ(wire::GetBe16(r.data() + 52), 0);
  // User 0 goes with branch 0 for the whole member, and the 0 at 58 asks for the list from its
  // start.
  EXPECT_EQ(wire::GetBe32(r.data() + 54), 0u);
  EXPECT_EQ(wire::GetBe32(r.data() + 58), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 62), 6), "AALLDN");  // side, scope, 'D', day
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 68), 12), std::string(12, ' '));

  ASSERT_TRUE(Deliver(Reply({{kJan, 5, 4.1695375e12}, {kOpt, 4, -1.0e10}})));
  // Host values count ten-millionths of a rupee: 4.1695375e12 is 416,953.75 rupees, shown negated
  // as -4.17, the same figure as in the dealer's own Jan row.
  EXPECT_EQ(page->LineCount(), 0);  // emptied by the first page, filled at the end
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(wire::GetBe32(link.sent[1].data() + 58), uint32_t(kOpt));  // resumes after the last record
  ASSERT_TRUE(Deliver(Reply({{kEur, -2, -1.80201e12}})));
  ASSERT_EQ(link.sent.size(), 3u);
  ASSERT_TRUE(Deliver(Reply({})));
  // An empty page ends the inquiry, so no fourth request may follow it.
  EXPECT_EQ(link.sent.size(), 3u);
  const V lines = Lines();
  // Three contracts of three lines, in the order the pages came: EURINR stays last, though the
  // dealer's own view sorts it first.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], kJanLine + "   ");
  EXPECT_EQ(lines[1], std::string(63, ' ') + "        5" + "   " + "    -4.17");
  EXPECT_EQ(lines[2], std::string(lines[1].size() + 2, '_'));
  EXPECT_EQ(lines[3], kOptLine + " ");
  EXPECT_EQ(Words(lines[4]), (V{"4", "0.01"}));
  EXPECT_EQ(Words(lines[7]), (V{"-2", "1.80"}));
  EXPECT_EQ(Status(), "End of list.");
  EXPECT_FALSE(page->IsShown(P::kTotalNet));
  SavePicture("netpos_host.png");
}

TEST_F(NetPosHostTest, UnknownTokensShortCountsAndARepeatedPageEndTheInquiry) {
  OpenMemberLevel();
  // An unknown contract is left out; the next page still resumes after the reply's last token.
  ASSERT_TRUE(Deliver(Reply({{9999, 1, 5e12}, {kJan, 5, 4.1695375e12}})));
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(wire::GetBe32(link.sent[1].data() + 58), uint32_t(kJan));
  // A count beyond the bytes that arrived reads only the records that did.
  std::vector<uint8_t> shortReply = Reply({{kOpt, 4, -1.0e10}});
  // A single 16-byte record follows a count that claims 40. The page is cut to that record, and
  // the inquiry still goes on with a further request.
  wire::PutBe16(shortReply.data() + 40, 40);
  ASSERT_TRUE(Deliver(shortReply));
  ASSERT_EQ(link.sent.size(), 3u);
  // The same page again ends the inquiry with what was laid out.
  ASSERT_TRUE(Deliver(Reply({{kOpt, 4, -1.0e10}})));
  // A repeated page brings nothing beyond the token already resumed from, so asking on could go
  // round without end.
  EXPECT_EQ(link.sent.size(), 3u);
  EXPECT_EQ(Status(), "End of list.");
  // Two contracts of three lines: Jan and the option once each, and nothing for 9999.
  EXPECT_EQ(page->LineCount(), 6);  // the repeated page is not laid out again
  EXPECT_EQ(Lines()[0], kJanLine + "   ");
}

TEST_F(NetPosHostTest, ErrorRepliesShowTheirTexts) {
  OpenMemberLevel();
  ASSERT_TRUE(Deliver(Reply({}, 16567)));
  EXPECT_EQ(Status(), "Branch Manager can not view Net Position of Corporate Manager");
  // An error ends the inquiry, so the refresh below starts from an idle sheet.
  EXPECT_FALSE(page->Engine().IsRequestPending());
  EXPECT_EQ(page->LineCount(), 0);
  // A reply for the other market is released and ignored.
  Press(IDOK);
  ASSERT_TRUE(Deliver(Reply({{kJan, 5, 4.1695375e12}}), 0));
  // Still pending, since the sheet's own answer has yet to come. One press was enough to send, as
  // the period choice was already made on the page.
  EXPECT_TRUE(page->Engine().IsRequestPending());
}

// ---- Reports and files ------------------------------------------------------------------------

class NetPosFilesTest : public NetPosSheetTest {
 protected:
  void SetUp() override {
    NetPosSheetTest::SetUp();
    // Drive D leads into the temporary folder, so the paths used below stay inside it. The folder
    // is a member, built with the fixture, so its path is there before SetUp runs.
    platform::SetDriveMap({{'D', drive.path}});
  }
  void TearDown() override {
    // The map is set through a free function and does not end with the fixture; without the reset
    // it would carry over into later tests.
    platform::ResetDriveMap();
    NetPosSheetTest::TearDown();
  }
  // Queues the answer for a dialog, so it must come before the press that opens it. A false ok
  // with an empty path plays a cancelled dialog.
  void Answer(bool ok, const std::string& path) {
    platform::fw::CommonDialogAnswer a;
    a.ok = ok;
    a.path = path;
    platform::fw::CommonDialogService::Instance().PushAnswer(a);
  }
  // Binary mode keeps the line ends as written, which the byte comparison needs. A file that
  // cannot be opened reads as empty text, so the caller's comparison is what fails.
  static std::string ReadWhole(const std::string& path) {
    std::string out;
    platform::CrtFilePtr f(platform::FOpen(path, "rb"));
    if (!f) return out;
    char buffer[4096];
    // Appends just the n bytes read, as the last block can be shorter than the buffer.
    for (size_t n; (n = platform::FRead(buffer, 1, sizeof buffer, f.get())) > 0;) out.append(buffer, n);
    return out;
  }
  void WriteFile(const std::string& path, const std::string& text) {
    platform::CrtFilePtr f(platform::FOpen(path, "wb"));
    ASSERT_TRUE(f);
    platform::FWrite(text.data(), 1, text.size(), f.get());
  }
  testsupport::TempFolder drive{"netpos"};
};

// Counted runs of blanks keep the column widths readable in the expected report text.
std::string B(size_t n) { return std::string(n, ' '); }

TEST_F(NetPosFilesTest, SavedReportByteForByteAndTheSaveFolder) {
  AddTrade({kJan, 1, 2, 835'000'000, 2});
  // One option sold at 0.25 x 1000 is 250 rupees, which shows as 0.00 lakhs while the average
  // still shows 0.2500.
  AddTrade({kOpt, 2, 1, 2'500'000, 2});
  Open();
  Answer(true, "D:\\reports\\np.txt");
  // The folder must exist before the press, because Save does not create it, as the failing path
  // further down shows.
  std::filesystem::create_directories(std::filesystem::path(drive.path) / "reports");
  Press(CNetPosSheet::kSaveButton);
  EXPECT_EQ(Status(), " Net Position  details saved in file successfully ");
  const std::string head = " Contract Desc.       Buy Qty       Sell Qty        Buy Value       Sell Value    Buy Avg.  "
                           "Sell Avg.          Net Qty       Net Value";
  const std::string tags = B(23) + "(All)" + B(10) + "(All)" + B(6) +
                           "   (In Lacs)       (In Lacs)      Price      Price                          (In Lacs)";
  // The file ends right after the net total, with no line break. That total is 250 - 167,000 =
  // -166,750 rupees or -1.6675 lakhs, shown as -1.67.
  const std::string want =
      "10:15:00" + B(15) + "Today's Net Position" + B(15) + "29DEC2026\r\n" + "\r\n" + "Net Position For : ALL" +
      B(10) + "TM : DEM01" + B(3) + "Branch : 7" + B(5) + "User : 1001" + B(1) + "\r\n" + "\r\n" + head + "\r\n" +
      tags + "\r\n" +
      // the future: no strike and option type
      "FUTCUR USDINR     27JAN2027   \r\n" + B(10) + B(16) + "2," + B(14) + "0," + "1.67,0.00,83.5000,0.0000," +
      B(15) + "2," + "-1.67,\r\n" +
      // the option: both
      "OPTCUR USDINR     27JAN2027   83.5000    CE\r\n" + B(10) + B(16) + "0," + B(14) + "1," +
      "0.00,0.00,0.0000,0.2500," + B(14) + "-1," + "0.00,\r\n" + "\r\n" + "Grand Totals" + B(14) + "2," + B(14) +
      "1," + B(11) + "1.67," + B(11) + "0.00," + B(41) + B(11) + "-1.67";  // the net total rounds as its row
  EXPECT_EQ(ReadWhole("D:\\reports\\np.txt"), want);
  EXPECT_EQ(page->Engine().GetSaveFolder(), "D:\\reports");

  Answer(false, "");
  Press(CNetPosSheet::kSaveButton);
  EXPECT_EQ(Status(), "File not saved ");
  // A missing folder gives the same text as a cancelled dialog and must leave the remembered
  // folder alone: the setting read below still names D:\reports.
  Answer(true, "D:\\no\\such\\folder\\np.txt");
  Press(CNetPosSheet::kSaveButton);
  EXPECT_EQ(Status(), "File not saved ");

  // The folders outlive the sheet.
  Press(IDCANCEL);
  std::string setting;
  CAppRegistry().GetUserValue("NetPosFO", setting, 1);
  // The save folder stands before the first bar. With no bar, find gives npos and substr takes the
  // whole text.
  EXPECT_EQ(setting.substr(0, setting.find('|')), "D:\\reports");
}

TEST_F(NetPosFilesTest, PrintedReportOfOwnRows) {
  AddTrade({kJan, 1, 2, 835'000'000, 2});
  Open();
  // The queued answer is a refusal, yet the lines reach printView, where the report is checked.
  Answer(false, "");
  Press(CNetPosSheet::kPrintButton);
  const V& got = printView->printed;
  ASSERT_GE(got.size(), 20u);
  EXPECT_EQ(got[0], B(7) + "10:15:00" + B(23) + "Today's Net Position" + B(23) + "29DEC2026");
  // The closing text is handed over second, ahead of the body, so the indexes below count it in.
  EXPECT_EQ(got[1], B(43) + "End Of Report");
  EXPECT_EQ(got[2], "");
  EXPECT_EQ(got[5], "Net Position For : ALL" + B(5) + "TM : DEM01    Branch : 7      User : 1001 ");
  EXPECT_EQ(got[8], Str(kTextHeadBuyAll));
  EXPECT_EQ(got[14], Str(kTextHeadContract));
  // The one contract takes four lines from here, as on the page, which puts the grand total at 20.
  EXPECT_EQ(got[16], kJanLine + "   ");
  EXPECT_EQ(got[20], "GRAND TOTAL");
  EXPECT_EQ(got[21], B(10) + B(11) + "        2" + B(6) + "     1.67" + B(30) + "    -1.67");
  EXPECT_EQ(got.size(), 24u);
}

TEST_F(NetPosFilesTest, UploadTexts) {
  // The loader as the program installs it answers by file: unopenable, clean, three rejected.
  std::vector<std::string> loaded;
  // The lambda refers to the local loaded, so it must not stay installed after the test; the
  // nullptr at the end takes it out.
  positions::SetPositionFileLoader([&loaded](const std::string& path) {
    loaded.push_back(path);
    if (path == "D:\\missing.csv") return -1;
    if (path == "D:\\POS.CSV") return 3;
    return 0;
  });
  Open();
  struct Case {
    std::string file;
    std::string want;
    // Whether the loader is reached: an empty name and a wrong extension are refused before it.
    bool loads;
  };
  // The capital .CSV must pass, so the extension check ignores case. The loader's result picks the
  // text: -1 for a file that would not open, 0 for success, and 3 as the count put into the
  // message.
  const Case cases[] = {
      {"", "Please Enter the File Name", false},
      {"D:\\pos.dat", "Only .txt or .csv are allowed to upload.", false},
      {"D:\\missing.csv", "Could not open specified file", true},
      {"D:\\clean.txt", "Updation completed successfully ", true},
      {"D:\\POS.CSV", "Errors in 3 record/s ,check for error codes in file D:\\POS.CSV ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    loaded.clear();
    page->SetText(P::kUploadPath, c.file);
    PressOnPage(P::kUpload);
    EXPECT_EQ(Status(), c.want);
    EXPECT_EQ(loaded.size(), c.loads ? 1u : 0u);
  }
  positions::SetPositionFileLoader(nullptr);
}

TEST_F(NetPosFilesTest, BrowsingTakesOnlyAFileThatExists) {
  Open();
  std::filesystem::create_directories(std::filesystem::path(drive.path) / "in");
  WriteFile("D:\\in\\up.txt", "x");
  // Kept to show that a pick of a missing file changes neither the path field nor the upload
  // folder.
  const std::string folder = page->Engine().GetUploadFolder();
  Answer(true, "D:\\in\\gone.txt");
  PressOnPage(P::kBrowse);
  EXPECT_EQ(Status(), "File does not exists ");
  EXPECT_EQ(page->ItemText(P::kUploadPath), "");
  EXPECT_EQ(page->Engine().GetUploadFolder(), folder);
  Answer(true, "D:\\in\\up.txt");
  PressOnPage(P::kBrowse);
  EXPECT_EQ(page->ItemText(P::kUploadPath), "D:\\in\\up.txt");
  EXPECT_EQ(page->Engine().GetUploadFolder(), "D:\\in");
}

}  // namespace
