// The portfolio monitor's files: saved positions upload back as they were,
// every line is checked before anything is stored, the upload replaces the
// stored positions whole even when it is killed half way, and the square-off
// file's fixed lines.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/sys/Paths.h"
#include "positions/tests/PortfolioFixture.h"
#include "test-support/OutputPath.h"

namespace pmtest {
namespace {

// Exercises the text files the portfolio monitor writes and reads, on real files in a test folder.
// Native and the two byte helpers resolve a drive-letter path to a local one and keep line ends as
// they are, so contents can be compared byte for byte. An upload reads lines of fourteen columns,
// reports on them in a file of the same name ending in .out, and replaces the stored positions
// when no line failed. One test kills an upload in a child process, and the last one compares
// square-off orders with lines built by Golden.
std::string Native(const std::string& path) {
  std::string native;
  EXPECT_TRUE(platform::ResolvePath(path, native)) << path;
  return native;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(Native(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes when the function returns, so the file is complete before an upload opens it.
void WriteBytes(const std::string& path, const std::string& text) {
  std::ofstream out(Native(path), std::ios::binary);
  out << text;
}

class PortfolioFiles : public PortfolioBench {
 public:
  void SetUp() override {
    PortfolioBench::SetUp();
    std::filesystem::create_directories(Native(folder));
  }
  std::string Path(const std::string& name) const { return folder + "\\" + name; }
  // Trades alike in contract, client type and account share a line: 3 lots at 83.5 and 2 at 83.55
  // make 5 lots for 417,600 rupees, or 4.1760 lakhs.
  void SeedDay() {
    AddTrade({kJan, 1, 3, 835'000'000, 1, "CL01", "CL01"});
    AddTrade({kJan, 1, 2, 835'500'000, 1, "CL01", "CL01"});  // adds into the same line
    AddTrade({kJan, 2, 1, 836'000'000, 1, "CL02", "CL02"});  // another account: a line of its own
    AddTrade({kCall, 1, 4, 2'500'000, 2, "DEM01", "DEM01"});
  }
  // A good line with one column replaced.
  static std::string Line(int column = -1, const std::string& value = "") {
    // The two values are in lakhs: 3 lots for 2.5050 are 250,500 rupees. Columns count from 0, so
    // column 9 is the user and column 12 the account.
    std::vector<std::string> f = {"FUTCUR", "USDINR", "27JAN2027", "-1.0000", "XX", "3", "2.5050", "1",
                                  "0.8360", "1001",   "7",         "CLI",     "CL01", "CL01"};
    if (column >= 0) f[static_cast<size_t>(column)] = value;
    std::string line;
    for (size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line;
  }
  std::string folder = "D:\\pmfiles";
};

TEST_F(PortfolioFiles, SavedPositionsUploadBackIntoTheSameRows) {
  SeedDay();
  // The 10 stored January lots worth 8.35 lakhs join the day's 5 worth 4.1760, which gives the 15
  // and 12.5260 in the file. The February record belongs to user 2002 in branch 3 but is written
  // under 1001 and 7; with its own user the upload below would turn it down with 2206.
  db_.WriteNetPosition({Stored(kJan, contracts, 10, 8.35, 0, 0, 1, "CL01", kUser, kBranch, "CL01"),
                        Stored(kFeb, contracts, 0, 0, 2, 1.672, 2, "DEM01", 2002, 3, "DEM01")});
  const std::string saved = Path("day.txt");
  ASSERT_EQ(engine.SavePositions(saved), 1);
  EXPECT_EQ(ReadBytes(saved),
            "FUTCUR,USDINR,01FEB2027,-1.0000,XX,0,0.0000,2,1.6720,1001,7,PRO,DEM01,DEM01\r\n"
            "FUTCUR,USDINR,27JAN2027,-1.0000,XX,15,12.5260,0,0.0000,1001,7,CLI,CL01,CL01\r\n"
            "FUTCUR,USDINR,27JAN2027,-1.0000,XX,0,0.0000,1,0.8360,1001,7,CLI,CL02,CL02\r\n"
            "OPTCUR,USDINR,27JAN2027,83.5000,CE,4,0.0100,0,0.0000,1001,7,PRO,DEM01,DEM01\r\n");
  ASSERT_EQ(engine.UploadPositions(saved), 0);
  // A good line comes back with an empty result column, hence the trailing comma.
  const std::string firstOut = "FUTCUR,USDINR,01FEB2027,-1.0000,XX,0,0.0000,2,1.6720,1001,7,PRO,DEM01,DEM01,\r\n";
  EXPECT_EQ(ReadBytes(Path("day.out")).substr(0, firstOut.size()), firstOut);
  const std::vector<ldb_netpos_info> stored = StoredPositions();
  ASSERT_EQ(stored.size(), 4u);
  std::map<std::string, ldb_netpos_info> byKey;
  db_.GetAllCummulativeNetPositionData(byKey);
  // The key joins the contract's texts, the strike in host units, 2 for proprietary, the account
  // and the participant. The file's 83.5000 has to come back as 835,000,000 for this lookup to
  // succeed.
  const ldb_netpos_info& option = byKey.at("OPTCURUSDINR27JAN2027835000000CE2DEM01DEM01");
  EXPECT_EQ(option.strike_price, 835'000'000);
  EXPECT_EQ(option.buy_qty, 4);
  EXPECT_EQ(option.user_id, kUser);

  // Another user's file fails on every line and stores nothing.
  session.GetMarketSession(1).m_UserId = 1002;
  EXPECT_EQ(engine.UploadPositions(saved), -4);
  std::istringstream out(ReadBytes(Path("day.out")));
  int lines = 0;
  for (std::string line; std::getline(out, line); ++lines) EXPECT_NE(line.find(",Err#2206\r"), std::string::npos);
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(StoredPositions().size(), 4u);
}

TEST_F(PortfolioFiles, EachLineErrorIsTheFirstCheckThatFails) {
  struct Case {
    std::string line;
    int code;  // 0: good
  };
  // The codes follow the columns from left to right: 2201 the contract, 2202 to 2205 quantities
  // and values, 2206 and 2207 user and branch, 2208 to 2210 client type, account and participant.
  // Surplus columns give 2200. Length counts too: a fifth decimal or an eleven-digit quantity
  // fails.
  const Case cases[] = {
      {Line(), 0},
      {Line() + ",extra", 2200},
      {Line(0, "FUTCURX"), 2201},
      {Line(2, "28JAN2027"), 2201},
      {"FUTCUR,USDINR,27JAN2027,-1,XX", 2202},  // padded: the first empty column decides
      {Line(5, "12345678901"), 2202},
      {Line(6, "2.50501"), 2203},
      {Line(6, "12345678.5"), 2203},
      {Line(7, "x"), 2204},
      {Line(8, "abc"), 2205},
      {Line(9, "1002"), 2206},
      {Line(10, "07"), 2207},
      {Line(11, "OWN"), 2208},
      {Line(11, "Cli"), 0},
      {Line(11, "pro"), 2209},  // a proprietary line's account must be the member's
      {Line(12, "CL 01"), 2209},
      {Line(12, "CL-01"), 2209},
      {Line(12, "ACCOUNT"), 2209},
      {Line(12, "DEM01"), 2209},
      {Line(12, "CL01234567890"), 2209},
      {Line(13, ""), 2210},
      {Line(13, "P-1"), 2210},
      {"FUTCUR,USDINR,27JAN2027,-1,XX,1,0.8350,0,0,1001,7,PRO,DEM01,DEM02", 2210},
      {"FUTCUR,USDINR,27JAN2027,-1,XX,1,0.8350,0,0,1001,7,PRO,DEM01,DEM01", 0},
      {"OPTCUR,USDINR,27JAN2027,83.5,CE,1,0.8350,0,0,1001,7,CLI,C1,C1", 0},
      {"OPTCUR,USDINR,27JAN2027,83.4,CE,1,0.8350,0,0,1001,7,CLI,C1,C1", 2201},
      // 70.0007 x 10^8 / 10 lies below 700007000 in binary: read to the nearest host unit.
      {"OPTCUR,USDINR,27JAN2027,70.0007,CE,1,0.8350,0,0,1001,7,CLI,C1,C1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> fields;
    std::string field;
    // The added comma closes the last field and keeps it even when it is empty.
    for (char ch : c.line + ",") {
      if (ch == ',') {
        fields.push_back(field);
        field.clear();
      } else {
        field += ch;
      }
    }
    ldb_netpos_info record{};
    int code = 0;
    EXPECT_EQ(engine.ParsePositionLine(fields, record, code), c.code == 0 ? 1 : 0);
    if (c.code != 0) {
      EXPECT_EQ(code, c.code);
    }
  }
}

TEST_F(PortfolioFiles, ResultsAndTheOutFile) {
  db_.WriteNetPosition({Stored(kJan, contracts, 1, 0.835, 0, 0, 1, "OLD1")});
  WriteBytes(Path("bad.txt"), Line() + "\r\n\r\n" + Line(9, "1002") + "\r\nFUTCUR,USDINR\r\n" + Line() + ",x,y\r\n");
  EXPECT_EQ(engine.UploadPositions(Path("bad.txt")), -4);
  // The blank line leaves no trace. The short line is padded to fourteen columns before its code,
  // and in the overlong line the code takes the place of the fifteenth column while the one after
  // it stays.
  EXPECT_EQ(ReadBytes(Path("bad.out")), Line() + ",\r\n" + Line(9, "1002") + ",Err#2206\r\n" +
                                            "FUTCUR,USDINR,,,,,,,,,,,,,Err#2201\r\n" + Line() + ",Err#2200,y\r\n");
  ASSERT_EQ(StoredPositions().size(), 1u);  // untouched

  WriteBytes(Path("empty.csv"), "\r\n");
  WriteBytes(Path("day.doc"), Line() + "\r\n");
  EXPECT_EQ(engine.UploadPositions(Path("empty.csv")), -2);
  EXPECT_EQ(engine.UploadPositions(Path("day.doc")), -6);
  EXPECT_EQ(engine.UploadPositions(Path("absent.txt")), -1);
  // Bare line feeds are taken as well as the carriage return pairs used above.
  WriteBytes(Path("good.csv"), Line() + "\n" + Line(12, "CL02") + "\n");
  ASSERT_EQ(engine.UploadPositions(Path("good.csv")), 0);
  const std::vector<ldb_netpos_info> stored = StoredPositions();
  ASSERT_EQ(stored.size(), 2u);  // the old account's position is gone
  EXPECT_NEAR(stored[0].buy_value, 2.505, 1e-12);
  EXPECT_EQ(stored[0].expiry_date, ExpiryTime("27JAN2027"));
  EXPECT_EQ(std::string(stored[1].account_number), "CL02");

  // A result file that cannot be created is said in a box.
  std::filesystem::create_directory(Native(Path("locked.out")));
  WriteBytes(Path("locked.txt"), Line() + "\n");
  EXPECT_EQ(engine.UploadPositions(Path("locked.txt")), -3);
  EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back().rfind("Can not open the out file ", 0), 0u);
}

TEST_F(PortfolioFiles, AnUploadKilledAtAnyPointLeavesTheOldPositionsOrAllTheNew) {
  db_.WriteNetPosition({Stored(kJan, contracts, 1, 0.835, 0, 0, 1, "OLD1"),
                        Stored(kFeb, contracts, 2, 1.67, 0, 0, 1, "OLD2")});
  std::string text;
  // Ten thousand lines stretch the upload so that a kill can land inside it, and their number
  // tells the new set from the two old records.
  for (int i = 0; i < 10'000; ++i) text += Line(12, "C" + std::to_string(i)) + "\n";
  WriteBytes(Path("big.txt"), text);
  // The fixed seed repeats the same delays, though not the exact point in the upload where a kill
  // lands.
  std::mt19937 rng(8271);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    // Through the pipe the child reports that it is about to upload, so the random delay runs from
    // there and not from the fork.
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      char go = 1;
      if (write(fds[1], &go, 1) != 1) _exit(4);
      // _exit skips the static destructors and the test framework's closing steps, which are the
      // parent's to run.
      _exit(engine.UploadPositions(Path("big.txt")) == 0 ? 0 : 3);
    }
    // With the parent's write end closed, the read below ends at once if the child dies before
    // writing, instead of waiting forever.
    close(fds[1]);
    char go = 0;
    ASSERT_EQ(read(fds[0], &go, 1), 1);
    close(fds[0]);
    // The last round runs to its end.
    if (round < 7) usleep(std::uniform_int_distribution<int>(0, 150'000)(rng));
    if (round < 7) kill(pid, SIGKILL);
    int status = 0;
    // Returns once the child is gone, so it no longer uses the database when that is reopened
    // below.
    waitpid(pid, &status, 0);
    if (round == 7) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    // Reopened so that the check sees what the child left behind and not what the parent had open
    // before the fork.
    db_.CloseDatabase(1, nullptr);
    OpenUser(1);
    const std::vector<ldb_netpos_info> stored = StoredPositions();
    SCOPED_TRACE("round " + std::to_string(round));
    if (stored.size() == 10'000u) {
      ++sawNew;
      EXPECT_EQ(std::string(stored.front().account_number), "C0");
      // Back to the old ones for the next round.
      ASSERT_EQ(db_.ReplaceNetPositions({Stored(kJan, contracts, 1, 0.835, 0, 0, 1, "OLD1"),
                                         Stored(kFeb, contracts, 2, 1.67, 0, 0, 1, "OLD2")}),
                0);
    } else {
      ++sawOld;
      // Any count other than 10,000 has to be exactly the two old records, so a partly written set
      // fails here.
      ASSERT_EQ(stored.size(), 2u);
      EXPECT_EQ(std::string(stored[0].account_number), "OLD1");
    }
  }
  // The last round runs to its end and so yields a new set; the old set has to survive at least
  // one of the seven kills.
  EXPECT_GE(sawNew, 1);
  EXPECT_GE(sawOld, 1);
}

// ---- Square-off ------------------------------------------------------------------------------

class PortfolioSquareOff : public PortfolioFiles {
 public:
  static ST_NET_POS_DATA Row(const char* inst, const char* expiry, const char* strike, const char* opt) {
    ST_NET_POS_DATA r;
    r.InstType = inst;
    r.Symbol = "USDINR";
    r.Expiry = expiry;
    r.Strike = strike;
    r.OptType = opt;
    return r;
  }
};

std::string Golden(const std::string& side, const std::string& inst, const std::string& expiry,
                   const std::string& strike, const std::string& opt, const std::string& duration,
                   const std::string& qty, const std::string& participant, const std::string& code,
                   const std::string& account) {
  // Pads a text to its column. The subtraction is unsigned and would wrap for a longer text, so
  // what is passed in has to fit.
  auto f = [](const std::string& t, size_t w) { return t + std::string(w - t.size(), ' '); };
  return f("1", 13) + ",O,U," + f("1", 2) + ",0," + f(side, 2) + "," + f(inst, 6) + "," + f("USDINR", 10) + "," +
         f(expiry, 10) + "," + f(strike, 12) + "," + f(opt, 2) + "," + f(duration, 2) + "," + f("", 11) + "," +
         f("", 2) + "," + f("", 9) + "," + f("MKT", 13) + "," + f("", 13) + "," + f(qty, 9) + "," + f("", 9) + "," +
         f(participant, 12) + "," + f(code, 2) + "," + f(account, 10) + "," + f("", 24) + "," + f("0", 2) + "," +
         f("", 16) + "," + f("", 12) + "\r\n";
}

TEST_F(PortfolioSquareOff, OpenGroupsBecomeMarketOrderLines) {
  AddTrade({kJan, 2, 25, 836'000'000, 1, "CL01", "CL01"});
  AddTrade({kFeb, 1, 25, 835'000'000, 2, "DEM01", "DEM01"});
  // This group nets 4 bought against 10 sold, which leaves 6 lots to buy back.
  AddTrade({kCall75, 2, 10, 2'000'000, 1, "CL02", "CL02"});
  AddTrade({kCall75, 1, 4, 2'000'000, 1, "CL02", "CL02"});
  AddTrade({.token = kJan, .side = 1, .quantity = 7, .price = 836'000'000, .proClient = 1, .account = "CL09",
            .participant = "CL09", .branch = 9});  // another branch never counts
  // Listed in another order than the file has them: its lines put 01FEB2027 before 27JAN2027, as
  // the position keys sort.
  const std::vector<ST_NET_POS_DATA> rows = {Row("FUTCUR", "27JAN2027", "", "XX"),
                                             Row("FUTCUR", "01FEB2027", "", "XX"),
                                             Row("OPTCUR", "27JAN2027", "75.2500", "CE")};
  const std::string path = Path("square.txt");
  ASSERT_EQ(engine.WriteSquareOff(rows, path, Filter(0), 1), 0);
  const std::string text = ReadBytes(path);
  ASSERT_EQ(text.size(), 3 * 233u);
  // A bought position is closed by side 2 and a sold one by side 1. The owner code runs opposite
  // to the trades' proClient: proprietary is 2 there and 1 here, a client 1 there and 2 here. A
  // proprietary line leaves the account blank, and a future leaves strike and option type blank.
  EXPECT_EQ(text.substr(0, 233), Golden("2", "FUTCUR", "01FEB2027", "", "", "5", "25", "DEM01", "1", ""));
  EXPECT_EQ(text.substr(233, 233), Golden("1", "FUTCUR", "27JAN2027", "", "", "5", "25", "CL01", "2", "CL01"));
  EXPECT_EQ(text.substr(466), Golden("1", "OPTCUR", "27JAN2027", "75.2500", "CE", "5", "6", "CL02", "2", "CL02"));

  // February was traded for the house alone, so a client view finds nothing to close. The file is
  // emptied all the same, and the three lines written before do not survive.
  ASSERT_EQ(engine.WriteSquareOff({rows[1]}, path, Filter(2), 0), 2);  // only clients: nothing open
  EXPECT_EQ(ReadBytes(path), "");
  ASSERT_EQ(engine.WriteSquareOff({rows[1]}, path, Filter(1), 0), 0);
  // Offset 71 is the duration column. A last argument of 0 gives 1 here, where the 1 passed above
  // gave 5.
  EXPECT_EQ(ReadBytes(path).substr(71, 2), "1 ");  // a day order
  EXPECT_EQ(engine.WriteSquareOff({}, path, Filter(0), 0), 3);
  EXPECT_EQ(engine.WriteSquareOff(rows, "D:\\no\\such\\folder\\x.txt", Filter(0), 0), 1);

  // A text wider than its field gives no line.
  ST_NET_POS_DATA wide = Row("FUTCUR", "27JAN2027", "", "");
  // Eleven characters for a ten-wide column. Cutting the text could name a different contract and
  // pushing the columns along would break the fixed layout, so the result is empty.
  wide.Symbol = "USDINRWIDER";
  wide.NetQty = 3;
  ldb_netpos_info group{};
  group.pro_client = 1;
  EXPECT_EQ(CPortfolioMonitor::FormatSquareOffLine(wide, group, 0), "");
  wide.Symbol = "USDINR";
  EXPECT_EQ(CPortfolioMonitor::FormatSquareOffLine(wide, group, 0).size(), 233u);
}

}  // namespace
}  // namespace pmtest
