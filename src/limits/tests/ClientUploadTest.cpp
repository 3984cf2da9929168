// The client upload's checks and result lines, and the saved list uploaded
// back into the client master.
#include <fstream>
#include <sstream>

#include "ClientFixture.h"
#include "localdb/FamilyShared.h"
#include "platform/sys/FileSystem.h"

namespace {

using namespace limitstest;
using limits::SplitUploadLine;

// Binary mode keeps the "\r\n" line ends as they are on disk, so the tests can compare whole files
// byte for byte. A file that cannot be opened reads as "", the same as an empty one.
std::string ReadBytes(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode again, so that the "\r\n" in the literals is written as it stands. The file is
// complete only when the stream closes at the end of this function, before the upload reads it.
void WriteBytes(const std::string& nativePath, const std::string& bytes) {
    std::ofstream out(nativePath, std::ios::binary);
    out << bytes;
}

class ClientUpload : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        AddClient("EXIST1", "KNOWN");
        // The same account under the CM market's member. Without it the EXIST1 row of the checks
        // would give 811 on the CD market only.
        AddClient("EXIST1", "KNOWN", "", "PAN_EXEMPT", "CMM01");
        ASSERT_TRUE(platform::CreateFolderTree("L:\\up"));
    }
};

// One upload line with the code expected on each market. The debarred list's test uses the same
// type for its own table.
struct CheckCase {
    const char* line;
    int cm, cd;  // the code on the CM and on the CD market (0: accepted)
};
// Several rows hold more than one error, to fix the order of the checks: "ACCOUNT,,," also lacks a
// name, yet 810 for the account comes before 1536 for the name. "A1,NAME" has no PAN field at all
// and reads like an empty one, 18238. The account may fill ten characters, so the eleven of
// ABCDEFGHIJK are refused, while a name that is too long is cut and accepted.
const CheckCase kChecks[] = {
    {"", 1535, 548},                                       // an empty line is a line without comma
    {"A1", 1535, 548},
    {"A1,NAME,,PAN_EXEMPT,,X", 1535, 548},                 // five commas
    {"ACCOUNT,,,", 810, 810},                              // the first failing check wins
    {"ACCOUNT,NAME,,PAN_EXEMPT", 810, 810},
    {"DEM01,NAME,,PAN_EXEMPT", 0, 810},                    // the market's own member id
    {"CMM01,NAME,,PAN_EXEMPT", 810, 0},
    {"A B,NAME,,PAN_EXEMPT", 16450, 810},
    {"ABCDEFGHIJK,NAME,,PAN_EXEMPT", 16450, 810},
    {",NAME,,PAN_EXEMPT", 16450, 810},
    {"A1,,,PAN_EXEMPT", 1536, 812},
    {"A1,NAME X,,PAN_EXEMPT", 1536, 1536},
    {"A1,ABCDEFGHIJKLMNOPQRSTUVWXYZABCD,,PAN_EXEMPT", 0, 0},  // 30 letters: cut to 25
    {"A1,NAME,ABCDEFGHIJKLM,PAN_EXEMPT", 542, 542},
    {"A1,NAME,,", 18238, 18238},
    {"A1,NAME", 18238, 18238},
    {"A1,NAME,,ABCDE1234", 16578, 16578},
    {"A1,NAME,,ABCDE-234F", 16578, 16578},
    {"a1,name,,pan_exempt", 0, 0},
    {"A1   ,NAME  ,,ABCDE1234F  ", 0, 0},
    {"A1,NAME,,1234ABCDEF,ignored", 0, 0},
    {"EXIST1,NAME,,PAN_EXEMPT", 811, 811},
    {"A1,NAME,PART01,PAN_EXEMPT", 542, 0},                  // a CD participant only
    {"A1,NAME,NOSUCH,PAN_EXEMPT", 542, 542},
};

TEST_F(ClientUpload, EveryCheckGivesItsCodeOnEachMarket) {
    for (const CheckCase& c : kChecks)
        for (int market : {0, 1}) {
            // The line is split anew for each market, so nothing the check of one market does to
            // the fields can reach the check of the next.
            limits::UploadFields f = SplitUploadLine(c.line);
            // Market 0 is CM and market 1 is CD; the message names both, since one row is checked
            // twice.
            EXPECT_EQ(limits::ValidateUploadRecord(f, Context(market)), market == 0 ? c.cm : c.cd)
                << "'" << c.line << "' market " << market;
        }
}

// The fields are looked at after the validation, in the form in which a client would be added: "a1
// " becomes "A1", and the thirty letters of the name end at Y, the twenty-fifth.
TEST_F(ClientUpload, FieldsAreTakenUpperCaseTrimmedAndCut) {
    limits::UploadFields f = SplitUploadLine("a1 ,abcdefghijklmnopqrstuvwxyzabcd,part01,pan_exempt,rest");
    // The fourth comma only ends the PAN. What follows it, here "rest", is counted as no field and
    // does not make the line fail; a fifth comma would.
    EXPECT_EQ(f.commas, 4);
    // The fields are worth comparing only if the line was accepted, so a failure ends the test
    // here.
    ASSERT_EQ(limits::ValidateUploadRecord(f, Context()), 0);
    EXPECT_EQ(f.account, "A1");
    EXPECT_EQ(f.name, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(f.participant, "PART01");
    EXPECT_EQ(f.pan, "PAN_EXEMPT");
}

// A rejected line, its code and the line expected in the result file.
struct ResultCase {
    const char* line;
    int code;
    const char* result;
};
// The number of commas decides how the code is joined on. With fewer than four a comma is put
// before it, so "A1" gives "A1,548"; with four or more the code follows directly, which for
// "A,B,C,D,E,F" runs it into the last field.
const ResultCase kResults[] = {
    {"A1,N,,P,", 811, "A1,N,,P,811"},  // four commas: the code right after
    {"A1,N,,P", 811, "A1,N,,P,811"},   // fewer: a comma first, so both read the same
    {"A1", 548, "A1,548"},
    {"", 548, ",548"},
    {"A,B,C,D,E,F", 548, "A,B,C,D,E,F548"},  // five commas: no comma added
};

TEST_F(ClientUpload, RejectedLinesCarryTheirCodeInTheResultLine) {
    for (const ResultCase& c : kResults)
        EXPECT_EQ(limits::RejectedResultLine(c.line, SplitUploadLine(c.line), c.code), c.result) << c.line;
    // Only the last extension is replaced: the dot in "clients.v2" stays part of the name.
    EXPECT_EQ(limits::ResultFileName("L:\\up\\clients.v2.txt"), "L:\\up\\clients.v2.out");
}

// Runs a whole file through the upload on the CD market, with accepted and rejected lines mixed,
// and checks the result file, the counts and the client master together.
TEST_F(ClientUpload, TheResultFileHoldsAddedLinesAsTheyAreAndRejectedOnesWithTheirCode) {
    // C1 and C3 are good. C2 has no PAN and gets 18238, and the empty third line gets 548 for its
    // missing commas. C3 ends in a fourth comma, which must come back unchanged.
    WriteBytes(Native("L:\\up\\new.csv"), "C1,FIRST,PART01,ABCDE1234F\r\nC2,SECOND\r\n\r\nC3,THIRD,,PAN_EXEMPT,\r\n");
    const limits::UploadOutcome out = limits::UploadClientFile("L:\\up\\new.csv", Context());
    EXPECT_EQ(out.kind, limits::UploadOutcome::kDone);
    // The empty line counts as a line and has its own line in the result, so the result file keeps
    // the upload's line order.
    EXPECT_EQ(out.lines, 4);
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(out.resultPath, "L:\\up\\new.out");
    EXPECT_EQ(ReadBytes(Native("L:\\up\\new.out")),
              "C1,FIRST,PART01,ABCDE1234F\r\nC2,SECOND,18238\r\n,548\r\nC3,THIRD,,PAN_EXEMPT,\r\n");
    // No partial file may stay behind next to the finished result.
    EXPECT_FALSE(platform::FileExists("L:\\up\\new.out.part"));
    // The rejected C2 is absent, and EXIST1 from the set-up is untouched.
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"C1", "C3", "EXIST1"}));
}

// The round trip: save the list, empty the master, upload the list, then upload it once more. It
// holds only as long as the saved line format is one that the upload accepts.
TEST_F(ClientUpload, ASavedListUploadsIntoAnEmptyMasterAndASecondTimeEveryLineExists) {
    // Removes this member's EXIST1 so that the list holds just the clients added below. The CMM01
    // record stays and must not show up in the list.
    ASSERT_EQ(db_.DeleteClient(limits::MakeClientRecord("EXIST1", "KNOWN", "", "", Context())), 0);
    // B2 is added before A1, yet the list puts A1 first, so the order comes from the account and
    // not from the adding. Its name has exactly 25 letters and fills the column.
    AddClient("B2", "ABCDEFGHIJKLMNOPQRSTUVWXY", "PART01", "ABCDE1234F");
    AddClient("A1", "FIRST");
    // Belongs to another member, so it must be missing from the saved list.
    AddClient("OTHER", "NOTMINE", "", "PAN_EXEMPT", "ELSE1");
    ASSERT_TRUE(limits::WriteClientListFile("L:\\up\\list.txt", Context()));
    const std::string list = ReadBytes(Native("L:\\up\\list.txt"));
    // The columns are padded to 10, 25, 12 and 10 characters, each followed by a comma. The comma
    // after the PAN is the fourth, so a code can later be added without another one.
    EXPECT_EQ(list,
              "A1        ,FIRST                    ,            ,PAN_EXEMPT,\r\n"
              "B2        ,ABCDEFGHIJKLMNOPQRSTUVWXY,PART01      ,ABCDE1234F,\r\n");
    // The account, with the member from the context, is enough to find the record: the name,
    // participant and PAN passed here are empty.
    for (const char* account : {"A1", "B2"})
        ASSERT_EQ(db_.DeleteClient(limits::MakeClientRecord(account, "", "", "", Context())), 0);
    // The records of ELSE1 and CMM01 are still stored; Clients() shows this member's only. The
    // upload below must start from none, or its lines would get 811.
    ASSERT_TRUE(Clients().empty());

    limits::UploadOutcome out = limits::UploadClientFile("L:\\up\\list.txt", Context());
    EXPECT_EQ(out.lines, 2);
    EXPECT_EQ(out.added, 2);
    // Accepted lines are copied as they were read, padding included, so the result equals the
    // uploaded list.
    EXPECT_EQ(ReadBytes(Native("L:\\up\\list.out")), list);
    ASSERT_EQ(Clients().size(), 2u);
    EXPECT_EQ(localdb::FieldText(Clients()[1].participant_id), "PART01");
    // The file has no column for the user; the id comes from the context of the upload.
    EXPECT_EQ(Clients()[1].user_id, kUser);

    // The same file again: both accounts now exist, so nothing is added and 811 follows the fourth
    // comma of each line directly.
    out = limits::UploadClientFile("L:\\up\\list.txt", Context());
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(ReadBytes(Native("L:\\up\\list.out")),
              "A1        ,FIRST                    ,            ,PAN_EXEMPT,811\r\n"
              "B2        ,ABCDEFGHIJKLMNOPQRSTUVWXY,PART01      ,ABCDE1234F,811\r\n");
}

// Padding only fills up a short value and never cuts a long one, so an overlong PAN pushes the
// final comma to the right instead of losing characters.
TEST_F(ClientUpload, AValueLongerThanItsWidthIsWrittenWhole) {
    ldb_client_info r = limits::MakeClientRecord("A1", "N", "", "PAN_EXEMPT", Context());
    // A single line ends in "\n" alone, whereas the saved files hold "\r\n": the carriage return
    // is added when the file is written.
    EXPECT_EQ(limits::ListFileLine(r), "A1        ,N                        ,            ,PAN_EXEMPT,\n");
    // Eleven characters in a column of ten, put straight into the record's field.
    localdb::SetText(r.pan, "PANEXEMPTX1");
    // The PAN begins at position 50: 10 + 25 + 12 characters and the three commas before it.
    EXPECT_EQ(limits::ListFileLine(r).substr(50), "PANEXEMPTX1,\n");
}

// Tells two failures apart: a file with no content still gets a result file, whereas one that
// cannot be opened leaves neither a result nor a partial file.
TEST_F(ClientUpload, ABlankFileLeavesAnEmptyResultAndAnUnreadableOneNothing) {
    WriteBytes(Native("L:\\up\\blank.txt"), "");
    limits::UploadOutcome out = limits::UploadClientFile("L:\\up\\blank.txt", Context());
    EXPECT_EQ(out.kind, limits::UploadOutcome::kBlankFile);
    EXPECT_EQ(ReadBytes(Native("L:\\up\\blank.out")), "");

    out = limits::UploadClientFile("L:\\up\\missing.txt", Context());
    EXPECT_EQ(out.kind, limits::UploadOutcome::kCannotOpenUpload);
    EXPECT_FALSE(platform::FileExists("L:\\up\\missing.out"));
    EXPECT_FALSE(platform::FileExists("L:\\up\\missing.out.part"));
}

// The member id becomes part of the path, so one that is empty, too long or has path characters in
// it gives "" instead of a name. A caller must test for that before it writes.
TEST_F(ClientUpload, AMemberIdThatCannotNameAFileGivesNoBackupName) {
    EXPECT_EQ(limits::BackupFileName("L:\\B", "DEM01"), "L:\\B\\CLDEM01.dat");
    for (const char* bad : {"", "..\\X", "TOOLONG", "A/B"}) EXPECT_EQ(limits::BackupFileName("L:\\B", bad), "") << bad;
}

// The debarred list's column of the checks: no empty-PAN check, a PAN of up
// to twelve letters and digits, and 811 for an account already debarred
// (one the client master holds is not).
class DebarredUpload : public ClientUpload {
protected:
    // DEB1 is added after the base set-up and for the CD member only, which is why it gives 811 on
    // market 1 and is accepted on market 0.
    void SetUp() override {
        ClientUpload::SetUp();
        ASSERT_EQ(db_.AddDebarredClient(limits::MakeClientRecord("DEB1", "BARRED", "", "", Debarred())), 0);
    }
    // The table in the context is all that differs from a client upload. The same validation,
    // upload and list functions take their rules and their target from it.
    limits::ClientContext Debarred(int market = 1) {
        limits::ClientContext c = Context(market);
        c.table = &limits::DebarredClientTable();
        return c;
    }
    // Reads the CD member's debarred clients, so a test can compare this table while Accounts()
    // shows the client master.
    std::vector<std::string> DebarredAccounts() {
        std::vector<ldb_client_info> out;
        limits::ReadMemberClients(Debarred(), out);
        std::vector<std::string> accounts;
        for (const ldb_client_info& r : out) accounts.push_back(localdb::FieldText(r.account_number));
        return accounts;
    }
};

TEST_F(DebarredUpload, EveryCheckGivesTheDebarredListsCode) {
    // Where the rows differ from the client master's: "A1,NAME" passes without a PAN, and the nine
    // characters of ABCDE1234 are enough. Twelve letters pass and thirteen give 16578.
    // "pan_exempt" is short enough but fails on its underscore.
    const CheckCase checks[] = {
        {"A1", 1535, 548},
        {"ACCOUNT,NAME,,", 810, 810},
        {"A B,NAME,,", 16450, 810},
        {"A1,,,", 1536, 812},
        {"A1,NAME,ABCDEFGHIJKLM,", 542, 542},
        {"A1,NAME,,", 0, 0},  // no PAN is asked for
        {"A1,NAME", 0, 0},
        {"A1,NAME,,ABCDE1234", 0, 0},
        {"A1,NAME,,ABCDEFGHIJKL", 0, 0},
        {"A1,NAME,,ABCDEFGHIJKLM", 16578, 16578},
        {"A1,NAME,,pan_exempt", 16578, 16578},
        {"A1,NAME,,ABCDE-234F", 16578, 16578},
        {"EXIST1,NAME,,", 0, 0},  // in the client master, not debarred
        {"DEB1,NAME,,", 0, 811},  // debarred for the CD member only
        {"A1,NAME,NOSUCH,", 542, 542},
    };
    for (const CheckCase& c : checks)
        for (int market : {0, 1}) {
            // Split once per market here too, so the two checks stay independent.
            limits::UploadFields f = SplitUploadLine(c.line);
            EXPECT_EQ(limits::ValidateUploadRecord(f, Debarred(market)), market == 0 ? c.cm : c.cd)
                << "'" << c.line << "' market " << market;
        }
}

// A list saved from the client master must be readable as a debarred upload, although the two
// tables give the PAN columns of different width.
TEST_F(DebarredUpload, AClientMasterListUploadsAsDebarredClientsAndASecondTimeEveryLineExists) {
    AddClient("B2", "SECOND", "PART01", "ABCDE1234F");
    AddClient("C3", "THIRD", "", "1234567890");
    // EXIST1 has PAN_EXEMPT, the default that AddClient gives, and the debarred checks would
    // refuse that line with 16578.
    ASSERT_EQ(db_.DeleteClient(limits::MakeClientRecord("EXIST1", "", "", "", Context())), 0);
    ASSERT_TRUE(limits::WriteClientListFile("L:\\up\\clients.txt", Context()));
    const std::string list = ReadBytes(Native("L:\\up\\clients.txt"));
    ASSERT_EQ(list,
              "B2        ,SECOND                   ,PART01      ,ABCDE1234F,\r\n"
              "C3        ,THIRD                    ,            ,1234567890,\r\n");

    // The set-up has already added a debarred client, so the flag is cleared to show that the
    // upload itself sets it again.
    g_DebarredClientsPresent = 0;
    limits::UploadOutcome out = limits::UploadClientFile("L:\\up\\clients.txt", Debarred());
    EXPECT_EQ(out.lines, 2);
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(ReadBytes(Native("L:\\up\\clients.out")), list);
    EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
    // The uploaded accounts join DEB1 from the set-up; the upload adds to the list and does not
    // replace it.
    EXPECT_EQ(DebarredAccounts(), (std::vector<std::string>{"B2", "C3", "DEB1"}));
    EXPECT_EQ(Accounts(), (std::vector<std::string>{"B2", "C3"}));  // the client master as it was

    out = limits::UploadClientFile("L:\\up\\clients.txt", Debarred());
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(ReadBytes(Native("L:\\up\\clients.out")),
              "B2        ,SECOND                   ,PART01      ,ABCDE1234F,811\r\n"
              "C3        ,THIRD                    ,            ,1234567890,811\r\n");

    // The debarred list's own saved list has room for a twelve-character PAN.
    ASSERT_EQ(db_.ModifyDebarredClientDB(limits::MakeClientRecord("C3", "THIRD", "", "ABCDEFGHIJKL", Debarred())), 0);
    // Same writer, other table: the PAN column is now twelve wide, so ABCDE1234F gets two blanks
    // and the missing PAN of DEB1 becomes twelve.
    ASSERT_TRUE(limits::WriteClientListFile("L:\\up\\debarred.txt", Debarred()));
    EXPECT_EQ(ReadBytes(Native("L:\\up\\debarred.txt")),
              "B2        ,SECOND                   ,PART01      ,ABCDE1234F  ,\r\n"
              "C3        ,THIRD                    ,            ,ABCDEFGHIJKL,\r\n"
              "DEB1      ,BARRED                   ,            ,            ,\r\n");
}

TEST_F(DebarredUpload, PanExemptInAnUploadLineIsRefusedWithItsCode) {
    // E1 has three commas, so its result gets a comma and then the code, with the PAN still in
    // lower case as uploaded. E2 has no PAN, which is accepted here.
    WriteBytes(Native("L:\\up\\exempt.csv"), "E1,EXEMPTED,,pan_exempt\r\nE2,PLAIN,,\r\n");
    const limits::UploadOutcome out = limits::UploadClientFile("L:\\up\\exempt.csv", Debarred());
    EXPECT_EQ(out.lines, 2);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(ReadBytes(Native("L:\\up\\exempt.out")), "E1,EXEMPTED,,pan_exempt,16578\r\nE2,PLAIN,,\r\n");
    EXPECT_EQ(DebarredAccounts(), (std::vector<std::string>{"DEB1", "E2"}));
}

}  // namespace
