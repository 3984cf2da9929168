// The master-file upload over a recording fake of the database: parsing into
// slots, header and delete-flag checks with their texts, asset lines, spread
// sequence numbers and the run that the status dialog follows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "localdb/tests/SampleContract.h"
#include "localdb/upload/CUploadLDB.h"
#include "localdb/upload/MasterLineParser.h"
#include "localdb/upload/MasterLineReader.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/sys/Paths.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"
#include "tools/mastergen/MasterGen.h"

namespace {

using masterline::Decimal;
using masterline::Text;

// Each call lands in one list in the order it came, so a test can check both what the uploader
// handed over and when. The answers are plain fields that a test sets before the upload; with the
// defaults, -2 from the lookups and 0 from the writers, a load runs through to the end.
struct FakeTarget : MasterUploadTarget {
    struct Call {
        std::string what;
        int32_t value;
        std::string line;
    };
    std::vector<Call> calls;
    std::vector<AssetLine> assets;
    int readResult = -2;
    int writeResult = 0;
    int assetResult = 0;
    // The index counts all recorded calls, lookups and clears included. -1 matches no call.
    int failAt = -1;  // index of the writer call that fails

    int ReadParticipant(int32_t market, const char id[16]) override {
        // The id is read up to its zero, so the uploader must hand over a terminated text within
        // the 16 bytes.
        calls.push_back({"readp", market, std::string(id)});
        return readResult;
    }
    int ReadContract(int32_t token) override {
        calls.push_back({"readc", token, {}});
        return readResult;
    }
    // Must be called after the writer has pushed its own call, since the last index is then the
    // index of that call. With a lookup at 0 and its update at 1, failAt = 1 makes the update
    // answer -9.
    int Write() { return int(calls.size()) - 1 == failAt ? -9 : writeResult; }
    int UpdateParticipant(int32_t, const char id[16], PARTICIPANT_FILE_LINE* line, int lookup,
                          platform::CrtFile* log) override {
        // The whole struct is kept as raw bytes with its length, so blanks and zeros in the slots
        // survive. The value recorded here is the lookup answer, while the contract and spread
        // writers record the token or sequence number.
        calls.push_back({"updp", lookup, std::string(reinterpret_cast<char*>(line), sizeof *line)});
        // Goes into the log the uploader passes in, which lets a test see that the target's lines
        // and the uploader's own end up in the same file.
        if (log) platform::FPuts((std::string(id) + " Added to LDB.\n").c_str(), log);
        return Write();
    }
    int UpdateContract(int32_t token, CONTRACT_FILE_LINE* line, int, platform::CrtFile*) override {
        calls.push_back({"updc", token, std::string(line->bytes, sizeof line->bytes)});
        return Write();
    }
    int WriteAsset(const AssetLine& asset) override {
        // Kept in a list of its own because a Call has no room for the parsed fields. The answer
        // comes from assetResult and not from Write(), so a test can fail the asset record and the
        // contract record separately.
        assets.push_back(asset);
        calls.push_back({"asset", asset.token, {}});
        return assetResult;
    }
    // Clearing is recorded like a write, so a test can see that it comes before the first added
    // line, or that it did not happen at all.
    void ClearSpreads() override { calls.push_back({"clears", 0, {}}); }
    int AddSpread(SPDCONTRACT_FILE_LINE* line, int32_t seq) override {
        calls.push_back({"spread", seq, std::string(line->bytes, sizeof line->bytes)});
        return Write();
    }
    void ClearCrossCurrency() override { calls.push_back({"clearx", 0, {}}); }
    int AddCrossCurrency(CROSSCURR_FILE_LINE* line, int32_t seq) override {
        calls.push_back({"cross", seq, std::string(line->bytes, sizeof line->bytes)});
        return Write();
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
};

// The clock counts milliseconds, hence the factor. The log texts carry the date, and the tests
// expect 12/18/25. The instant is exactly midnight, so an offset west of UTC would turn it into
// the day before; SetUp therefore sets the offset to 0.
platform::PinnedWallClock g_fixedClock(1766016000LL * 1000);  // 2025-12-18 00:00:00 UTC

// Gives each test an empty folder that the uploader sees as drive Q, so "Q:\cd_contract.txt" and
// dir + "/cd_contract.txt" are the same file. Drive map, clock offset, clock and message boxes are
// shared by the whole process and are set up anew before each test.
class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempFolder("s2b-upload");
        ASSERT_FALSE(dir.empty());
        platform::SetDriveMap({{'Q', dir}});
        platform::SetExchangeUtcOffset(0);
        platform::SetClock(&g_fixedClock);
        // The box service is a single instance, so texts left by an earlier test would otherwise
        // show up in Boxes().
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // The clock and the mapping are taken out before the folder goes, so that Q does not point
        // at a deleted folder in a later test.
        platform::SetClock(nullptr);
        platform::ResetDriveMap();
        testsupport::RemoveFolder(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps CR LF and 0x1A exactly as the test spells them. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before an
        // upload opens it.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // A missing file gives an empty string and no failure. A check that some text is absent would
    // then pass too, so it needs a check beside it that finds a text.
    std::string Read(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // CRs are dropped so the expected texts can be written with plain newlines. Tests that compare
    // the log let the uploader go out of scope first, so the file is read after its destructor has
    // run.
    std::string Log() {
        std::string s = Read("QCDldbUpdate.out"), out;
        for (char c : s)
            if (c != '\r') out += c;
        return out;
    }
    std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    std::string dir;
};

using uploadtest::SampleContract;

// ---- Parsing ---------------------------------------------------------------

TEST(MasterLineParse, ContractColumnsLandInTheirSlots) {
    auto cols = mastergen::ContractColumns(SampleContract(1234));
    CONTRACT_FILE_LINE l;
    ASSERT_EQ(CUploadLDB::ParseContractLine(mastergen::JoinLine(cols, "N"), &l), 1);
    // Slots are given as offset and width. The token takes bytes 0 to 6 and the next number starts
    // at 7, so a wrong width in the parser would shift the slots behind it.
    EXPECT_EQ(Decimal(l.bytes, 0, 7), 1234);
    EXPECT_EQ(Decimal(l.bytes, 7, 7), 1);
    EXPECT_EQ(Text(l.bytes, 14, 7), "FUTCUR");
    EXPECT_EQ(Text(l.bytes, 21, 11), "CUR0001");   // the copy the record receives
    EXPECT_EQ(Text(l.bytes, 503, 11), "CUR0001");  // the last slot
    EXPECT_EQ(Text(l.bytes, 32, 3), "XX");
    EXPECT_EQ(Decimal(l.bytes, 38, 11), 1200000000);
    EXPECT_EQ(Decimal(l.bytes, 49, 11), -1);
    EXPECT_EQ(l.bytes[63], '4');
    EXPECT_EQ(l.bytes[82], '1');
    EXPECT_EQ(Decimal(l.bytes, 353, 11), 1100000000);
    EXPECT_EQ(Decimal(l.bytes, 393, 7), 1000);
    // cols is zero-based, so this is the 68th column, the last before the tail. Its slot ends at
    // 491 + 11 = 502, where the delete flag sits, and the second copy of the symbol follows at
    // 503.
    EXPECT_EQ(Text(l.bytes, 491, 11), cols[67]);
    EXPECT_EQ(l.bytes[472], '\0');  // column 64 is never carried
    EXPECT_EQ(l.bytes[502], 'N');
}

TEST(MasterLineParse, EdgeCasesOfLines) {
    CONTRACT_FILE_LINE l;
    // No separator: skipped, buffer blank.
    EXPECT_EQ(CUploadLDB::ParseContractLine("no separator here", &l), 0);
    // 514 is the start of the last slot, 503, plus its width of 11. A refused line still blanks
    // the whole buffer, so nothing of an earlier line stays in it.
    EXPECT_EQ(std::string(l.bytes, 514), std::string(514, ' '));
    // Ending right after the 68th separator: the flag is a zero (refused later).
    auto cols = mastergen::ContractColumns(SampleContract(1001));
    ASSERT_EQ(CUploadLDB::ParseContractLine(mastergen::JoinLine(cols, ""), &l), 1);
    // A zero means the tail was reached and was empty. This differs from the blank flag of a line
    // that ends too early, although the parser answers 1 for both.
    EXPECT_EQ(l.bytes[502], '\0');
    // Only 40 columns: later slots and the flag stay blank.
    cols.resize(40);
    ASSERT_EQ(CUploadLDB::ParseContractLine(mastergen::JoinLine(cols, ""), &l), 1);
    EXPECT_EQ(l.bytes[502], ' ');
    EXPECT_EQ(std::string(l.bytes + 400, 13), std::string(13, ' '));
    // Over-long columns are cut to the slot.
    cols = mastergen::ContractColumns(SampleContract(1001));
    cols[2] = "INSTRUMENTLONG";
    cols[3] = "SYMBOLTOOLONGFORSLOT";
    cols[53] = std::string(80, 'Z');
    ASSERT_EQ(CUploadLDB::ParseContractLine(mastergen::JoinLine(cols, "Y"), &l), 1);
    // A slot of 7 yields at most 6 characters and one of 11 at most 10, which is how the record
    // fields get their terminated texts. The 80 Z's are cut to 25 in the slot of 26 at 413, and
    // 413 + 26 = 439 must still hold the following column.
    EXPECT_EQ(Text(l.bytes, 14, 7), "INSTRU");
    EXPECT_EQ(Text(l.bytes, 503, 11), "SYMBOLTOOL");
    EXPECT_EQ(Text(l.bytes, 21, 11), "SYMBOLTOOL");
    EXPECT_EQ(Text(l.bytes, 413, 26), std::string(25, 'Z'));
    EXPECT_EQ(l.bytes[439], '0');  // the next slot is its own column
    EXPECT_EQ(l.bytes[502], 'Y');
}

// The numbers of a line are read in place: they must give what strtol and
// strtod give for the field's text (bounded by its width and its zero).
TEST(MasterLineParse, NumbersReadAsTheCLibraryReadsThem) {
    struct Case {
        std::string field;
        int width;
    };
    // Fields with an inner zero pass their length, because a plain literal would end at that zero.
    // Their literals are split since "\034" would be read as one octal character instead of a zero
    // followed by 34.
    const Case cases[] = {
        {"42", 7},           {"  42", 7},          {"\t\n\v\f\r5", 7}, {"+7", 7},
        {"-12", 7},          {"12ab", 7},          {"", 7},             {"   ", 7},
        {"-", 7},            {"+-3", 7},           {"1 2", 7},          {std::string("12\0" "34", 5), 5},
        {std::string("  \0" "5", 4), 4}, {std::string("-\0" "5", 3), 3},
        {"123456", 3},       {"9999999999", 11},   {"-9999999999", 11}, {"99999999999999999999", 21},
        {"-9223372036854775808", 21}, {"-9223372036854775809", 21}, {"9223372036854775807", 21},
        {"0000000000042", 13}, {"1.5e3", 7},       {" -0.25", 7},       {"1e999", 7},
        {"inf", 7},          {"0x1A", 7},          {".5", 7},
        {"-0", 7},           {"+.5", 7},           {"-.5e1", 7},        {"1.", 7},
        {"1e+", 7},          {" +0X1A", 7},        {"00x1", 7},         {"-0x1p4", 7},
        {"0.1", 7},          {"1e-400", 7},        {"2.2250738585072011e-308", 24},
        {"123456789012345678901234", 24},          {"9.999999999999999e22", 21},
        {"\t-7.25e-2xyz", 13},
        {"999999999999999999", 18}, {"-999999999999999999", 19}, {"9999999999999999999", 19},
        {"9223372036854775808", 19}, {" 000000000000000000012", 22},
    };
    for (const Case& c : cases) {
        // The blanks stand for the rest of a slot and keep reads inside the buffer when the width
        // exceeds the field, as with "42" in a width of 7.
        std::string buf = c.field + std::string(32, ' ');
        // The library functions know no width, so they get a copy cut at the width or at the first
        // zero. "123456" with width 3 becomes "123", and "12", zero, "34" with width 5 becomes
        // "12".
        const std::string text(buf.data(), strnlen(buf.data(), size_t(c.width)));
        SCOPED_TRACE("[" + text + "]");
        // The cast to 32 bits is part of the expected result. With a 64-bit long, 9999999999
        // becomes 1410065407, and the 20-digit number is first clamped to the largest long and
        // then becomes -1.
        EXPECT_EQ(Decimal(buf.data(), 0, c.width), static_cast<int32_t>(strtol(text.c_str(), nullptr, 10)));
        const double want = strtod(text.c_str(), nullptr);
        // Compared exactly and not within a tolerance, so the in-place reader must round to the
        // same double as strtod. 1e999 gives infinity on both sides, which compares equal.
        EXPECT_EQ(masterline::Real(buf.data(), 0, c.width), want);
        // -0.0 and 0.0 compare equal, so the sign of "-0" needs a check of its own.
        EXPECT_EQ(std::signbit(masterline::Real(buf.data(), 0, c.width)), std::signbit(want));
    }
}

// A line's texts copied straight into a record field are the texts the
// string reads give, cut and zero-filled as CopyField cuts them.
TEST(MasterLineParse, TextsCopiedInPlaceAsTheStringReadsGiveThem) {
    const std::string fields[] = {"AB   C ", "  lead", "ABCDEFGHIJ", "tail   ", "", "   ",
                                  std::string("ab\0cd  ", 7), "a b c d e f"};
    for (const std::string& field : fields) {
        // The two leading characters make the offset count: a copy that ignored it would pick up
        // the x's. The 16 blanks keep the widest read, 2 + 11 bytes, inside the buffer even for
        // the empty field.
        const std::string buf = "xx" + field + std::string(16, ' ');
        for (int width : {1, 3, 7, 11})
            for (size_t size : {size_t(1), size_t(3), size_t(5), size_t(12)}) {
                SCOPED_TRACE("[" + field + "] width " + std::to_string(width) + " size " + std::to_string(size));
                char want[12], got[12];
                // A byte that the in-place copy fails to fill stays 'z' and shows in the
                // comparison, which covers the full size and not just the text up to its zero.
                std::memset(got, 'z', sizeof got);
                masterline::CopyField(want, size, Text(buf.data(), 2, width));
                masterline::CopyText(got, size, buf.data(), 2, width);
                EXPECT_EQ(std::string(got, size), std::string(want, size));
                masterline::CopyField(want, size, masterline::TextTrimmed(buf.data(), 2, width));
                masterline::CopyTextTrimmed(got, size, buf.data(), 2, width);
                EXPECT_EQ(std::string(got, size), std::string(want, size));
                masterline::CopyField(want, size, masterline::TextNoBlanks(buf.data(), 2, width));
                masterline::CopyTextNoBlanks(got, size, buf.data(), 2, width);
                EXPECT_EQ(std::string(got, size), std::string(want, size));
            }
    }
}

// Lines come as the file's text mode would give them, across the reader's
// blocks, with CR LF, lone CRs, a last line without its end and 0x1A.
TEST_F(UploadTest, MasterLinesReadAsTextModeGivesThem) {
    auto lines = [this](const std::string& text) {
        Write("lines.txt", text);
        // Opened as binary, so the line-end and 0x1A handling under test is the reader's own and
        // not the C library's. The reader takes over the file and is gone when the lambda returns,
        // so the next call can rewrite the same name.
        MasterLineReader reader(platform::CrtFilePtr(platform::FOpen("Q:\\lines.txt", "rb")));
        std::vector<std::string> out;
        // A view owns no characters, so each line is copied into a string before Next is called
        // again.
        std::string_view l;
        while (reader.Next(l)) out.emplace_back(l);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(lines(""), V{});
    // A line end alone makes one empty line, while the empty file above makes none.
    EXPECT_EQ(lines("\n"), V{""});
    EXPECT_EQ(lines("a|b\r\nc|d\n\ne"), (V{"a|b", "c|d", "", "e"}));
    EXPECT_EQ(lines("a\r\r\nb\rc\r\n"), (V{"a", "b\rc"}));  // one CR more is dropped, a lone one stays
    EXPECT_EQ(lines("a\r\r"), (V{"a\r"}));                  // at the end only the one more
    // The text before 0x1A still arrives as a line although no line end follows it; "c" behind it
    // does not.
    EXPECT_EQ(lines("a\nb\x1A\nc\n"), (V{"a", "b"}));         // 0x1A ends the file
    EXPECT_EQ(lines("a\r\x1A"), (V{"a"}));
    // Many lines, one longer than a block: each arrives whole and in order.
    std::string text;
    V want;
    for (int i = 0; i < 30000; ++i) {
        want.push_back(std::to_string(i) + "|" + std::string(size_t(i % 37), 'x'));
        if (i == 12345) want.back() += std::string(200000, 'L');
        text += want.back() + (i % 2 ? "\r\n" : "\n");
    }
    EXPECT_EQ(lines(text), want);
}

TEST(MasterLineParse, ParticipantSpreadAndCombinationSlots) {
    PARTICIPANT_FILE_LINE p;
    // Every field here but the one-letter ones is longer than its slot. The id keeps 12 characters
    // and the name 25, while the time fills all 10 bytes without a terminator. Its remaining four
    // digits must not spill into the spare bytes.
    ASSERT_EQ(CUploadLDB::ParseParticipantLine("MEMBER0000012345|A very long participant name here|A|N|12345678901234", &p), 1);
    EXPECT_EQ(Text(p.participant_id, 0, 13), "MEMBER000001");
    EXPECT_EQ(Text(p.participant_name, 0, 26), "A very long participant n");
    EXPECT_EQ(p.status, 'A');
    EXPECT_EQ(p.delete_flag, 'N');
    EXPECT_EQ(std::string(p.update_time, 10), "1234567890");
    EXPECT_EQ(std::string(p.spare, 5), "     ");

    auto a = SampleContract(1001), b = SampleContract(1002);
    // The second leg expires 30 days after the first, 1202592000 against 1200000000. Different
    // values show if the parser swaps the slots of the two legs.
    b.expiry = 1202592000;
    SPDCONTRACT_FILE_LINE s;
    ASSERT_EQ(CUploadLDB::ParseSpdContractLine(mastergen::JoinLine(mastergen::SpreadColumns(a, b), "N"), &s), 1);
    EXPECT_EQ(Decimal(s.bytes, 0, 7), 1001);
    EXPECT_EQ(Decimal(s.bytes, 7, 7), 1002);
    EXPECT_EQ(Text(s.bytes, 21, 11), "CUR0001");
    EXPECT_EQ(Decimal(s.bytes, 35, 11), 1200000000);
    EXPECT_EQ(Decimal(s.bytes, 89, 11), 1202592000);
    EXPECT_EQ(Decimal(s.bytes, 121, 11), 1700);
    EXPECT_EQ(Decimal(s.bytes, 228, 10), 2700);
    EXPECT_EQ(s.bytes[238], '1');
    EXPECT_EQ(s.bytes[239], 'N');

    CROSSCURR_FILE_LINE x;
    auto cols = mastergen::CombinationColumns(5001, a, b);
    cols[3] = "SYMBOLFARTOOLONG";
    // The tail of a combination line is a symbol and not a delete flag. It fills its 11 bytes
    // completely with no zero behind it, so it is compared by length below, while the symbol from
    // cols[3] is cut to 10.
    ASSERT_EQ(CUploadLDB::ParseCrossCurrContractLine(mastergen::JoinLine(cols, "CROSSSYMBOLLONG"), &x), 1);
    EXPECT_EQ(Decimal(x.bytes, 0, 7), 5001);
    EXPECT_EQ(Text(x.bytes, 21, 11), "SYMBOLFART");
    EXPECT_EQ(Decimal(x.bytes, 75, 11), 1202592000);
    EXPECT_EQ(std::string(x.bytes + 100, 11), "CROSSSYMBOL");
}

// ---- Loading ---------------------------------------------------------------

TEST_F(UploadTest, GeneratedFilesLoadEveryLine) {
    mastergen::Options o;
    o.assets = 3;
    o.contracts = 20;
    o.spreads = 4;
    o.combinations = 2;
    o.participants = 5;
    std::string error;
    ASSERT_TRUE(mastergen::WriteMasterFiles(dir, o, error)) << error;
    FakeTarget t;
    {
        CUploadLDB up(t, 'Q');
        EXPECT_EQ(up.UploadParticipantFile(1), 1);
        EXPECT_EQ(up.UploadContractFile(), 1);
        EXPECT_EQ(up.UploadSpdContractFile(), 1);
        EXPECT_EQ(up.UploadCrossCurrContractFile(), 1);
    }
    EXPECT_EQ(t.Count("updp"), 5);
    EXPECT_EQ(t.Count("asset"), 3);
    // 20 contracts plus the 3 assets: an asset line is written as an asset record and as a
    // contract too.
    EXPECT_EQ(t.Count("updc"), 23);
    EXPECT_EQ(t.Count("spread"), 4);
    EXPECT_EQ(t.Count("cross"), 2);
    EXPECT_EQ(t.assets[0].interestRateDate, 0);
    EXPECT_EQ(t.assets[0].priceMultiplier, 1000);  // column 52
    EXPECT_EQ(t.assets[0].pricePrecision, 4);      // column 10
    EXPECT_EQ(t.assets[0].updateTime, 1100000000);
    EXPECT_STREQ(t.assets[0].name, "CUR0001");
    EXPECT_TRUE(Boxes().empty());
    std::string log = Log();
    std::string stars(61, '*');
    EXPECT_NE(log.find("\n CD Participant Updation Started at on 12/18/25\n" + stars + "\n"), std::string::npos);
    EXPECT_NE(log.find("MEMB00000001 Added to LDB.\n"), std::string::npos);
    // The contract heading follows the participant block directly, so several uploads by one
    // uploader append to one log in call order.
    EXPECT_NE(log.find("\n" + stars + "\nUPDATION OF CD PARTICIPANT FILE COMPLETED SUCCESSFULLY. 12/18/25\n" + stars +
                       "\n\nContract"),
              std::string::npos);
    EXPECT_NE(log.find("UPDATION OF CONTRACT FILE COMPLETED SUCCESSFULLY. 12/18/25\n" + stars + "\nProgram Over\n"),
              std::string::npos);
    for (const auto& c : t.calls)
        if (c.what == "readp") {
            // The market passed to UploadParticipantFile must reach each lookup unchanged.
            EXPECT_EQ(c.value, 1);
        }
}

TEST_F(UploadTest, HeaderMustBeTheEditionTag) {
    // One tag differs in its last letter, one in case, and one is too short. Further text after
    // the right tag is accepted, as the last part of the test shows.
    const char* bad[] = {"VRANCM contract master", "vrancd", "VRAN"};
    for (const char* h : bad) {
        Write("cd_contract.txt", std::string(h) + "\r\n1001|1|X|Y|N\r\n");
        platform::MessageBoxService::Instance().Clear();
        FakeTarget t;
        {
            CUploadLDB up(t, 'Q');
            EXPECT_EQ(up.UploadContractFile(), 0) << h;
        }
        // The header is checked before the target is touched, so a wrong file causes neither a
        // lookup nor a write.
        EXPECT_TRUE(t.calls.empty());
        EXPECT_EQ(Log(), "\nQ:\\cd_contract.txt file is not for VRANCD \nProgram Aborted 12/18/25") << h;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid or corrupt contract.txt File"});
    }
    Write("cd_contract.txt", "VRANCD|anything\r\n");
    FakeTarget t;
    CUploadLDB up(t, 'Q');
    // A file holding nothing but a valid header counts as loaded.
    EXPECT_EQ(up.UploadContractFile(), 1);
}

TEST_F(UploadTest, MissingAndEmptyFilesGiveTheirTexts) {
    FakeTarget t;
    {
        CUploadLDB up(t, 'Q');
        EXPECT_EQ(up.UploadParticipantFile(1), 0);
        EXPECT_EQ(up.UploadSpdContractFile(), 0);
    }
    EXPECT_EQ(Log(),
              "\nCould not open participant file \nQ:\\cd_participant.txtProgram Aborted 12/18/25"
              "\nCould not open cd_spd_contract.txt file \nQ:\\cd_spd_contract.txtProgram Aborted12/18/25");
    // Only the participant file raises a box. The missing spread file is just logged, which fits
    // the full run, where that file may be absent.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to Open participant File Q:\\cd_participant.txt"});
    Write("cd_comb_contract.txt", "");
    platform::MessageBoxService::Instance().Clear();
    {
        CUploadLDB up(t, 'Q');
        EXPECT_EQ(up.UploadCrossCurrContractFile(), 0);
    }
    // Each upload starts a new log.
    EXPECT_EQ(Log(), "\n Invalid or corrupt cd_crosscurr_contract.txt File Q:\\cd_comb_contract.txt");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid or corrupt cd_crosscurr_contract.txt"});
    // The old combinations are cleared only after the header has been accepted, so an empty file
    // does not cost the target its records.
    EXPECT_EQ(t.Count("clearx"), 0);
}

TEST_F(UploadTest, BadDeleteFlagStopsTheFile) {
    auto line = [](int32_t token, const std::string& tail) {
        return mastergen::JoinLine(mastergen::ContractColumns(SampleContract(token)), tail);
    };
    Write("cd_contract.txt", "VRANCD\r\n" + line(1001, "N") + "\r\n" + line(1002, "") + "\r\n" + line(1003, "N") + "\r\n");
    Write("cd_participant.txt", "VRANCD\r\nMEMB1|Name|A|X|100\r\nMEMB2|Name|A|N|100\r\n");
    Write("cd_spd_contract.txt", "VRANCD\r\n" +
                                     mastergen::JoinLine(mastergen::SpreadColumns(SampleContract(1001), SampleContract(1002)), "Q") + "\r\n");
    FakeTarget t;
    {
        CUploadLDB up(t, 'Q');
        EXPECT_EQ(up.UploadContractFile(), 0);
        // A refused file ends its own upload only; the same uploader goes on with the next file,
        // and the log and boxes collect the texts of all three.
        EXPECT_EQ(up.UploadParticipantFile(1), 0);
        EXPECT_EQ(up.UploadSpdContractFile(), 0);
    }
    EXPECT_EQ(t.Count("updc"), 1);  // the line before the bad one stays written
    EXPECT_EQ(t.Count("updp"), 0);
    EXPECT_EQ(t.Count("spread"), 0);
    std::string log = Log();
    EXPECT_NE(log.find("1002\n Invalid character in Delete flag field. Program Aborted\n"), std::string::npos);
    EXPECT_NE(log.find("MEMB1\n Invalid character in Delete flag field for ID "), std::string::npos);
    EXPECT_EQ(log.find("COMPLETED"), std::string::npos);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Invalid Character in Delete flag in Security file ",
                                                 "Invalid Character in Delete flag in Participant file ",
                                                 "Invalid Character in Delete flag in Spread Contract file "}));
}

TEST_F(UploadTest, AssetLinesLoadOnlyWithColumn24Two) {
    auto asset = SampleContract(26);
    auto cols = mastergen::ContractColumns(asset);
    // cols counts from zero, so column 24 is cols[23], column 14 is cols[13] and column 29 is
    // cols[28].
    cols[23] = "1";
    std::string skipped = mastergen::JoinLine(cols, "N");
    cols[23] = "2";
    cols[4] = "ZZ";
    cols[13] = "726";          // a bond's coupon, percent times 100
    cols[28] = "1735689600";   // its maturity, exchange time
    Write("cd_contract.txt", "VRANCD\r\n" + skipped + "\r\n" + mastergen::JoinLine(cols, "N") + "\r\n");
    FakeTarget t;
    CUploadLDB up(t, 'Q');
    EXPECT_EQ(up.UploadContractFile(), 1);
    ASSERT_EQ(t.Count("asset"), 1);
    ASSERT_EQ(t.Count("updc"), 1);
    EXPECT_EQ(t.assets[0].token, 26);
    // The coupon is passed on as it stands in the file: 726 for 7.26 percent, with no division by
    // 100.
    EXPECT_DOUBLE_EQ(t.assets[0].interestRateValue, 726.0);  // column 14
    EXPECT_EQ(t.assets[0].interestRateDate, 1735689600);     // column 29
    for (const auto& c : t.calls)
        if (c.what == "updc") {
            // Slot 32 is filled from cols[4], which held "ZZ". The contract record carries "GS"
            // instead, so the uploader replaces the text before it calls the update.
            EXPECT_EQ(Text(c.line.data(), 32, 3), "GS");
        }
}

// Asset records make a batch commit over two files; their batch ends with
// them, so the contracts after them go in batches of their own.
TEST_F(UploadTest, TheAssetLinesEndTheirBatch) {
    // Writes one letter per call into a string: B and E for the batch ends, a for an asset, c for
    // a contract. The order of batches and writes can then be compared at a glance.
    struct BatchTarget : FakeTarget {
        std::string events;
        int BeginBatch() override { return events += 'B', 0; }
        int EndBatch() override { return events += 'E', endResult; }
        int WriteAsset(const AssetLine& a) override { return events += 'a', FakeTarget::WriteAsset(a); }
        int UpdateContract(int32_t token, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) override {
            events += 'c';
            return FakeTarget::UpdateContract(token, line, lookup, log);
        }
        int endResult = 0;
    };
    std::string text = "VRANCD\r\n";
    for (int32_t token : {26, 27, 1001, 1002, 1003}) {
        auto cols = mastergen::ContractColumns(SampleContract(token));
        // Set on all five lines, yet the 1001 to 1003 lines give no 'a' below. Column 24 alone
        // therefore does not make a line an asset.
        cols[23] = "2";
        text += mastergen::JoinLine(cols, "N") + "\r\n";
    }
    Write("cd_contract.txt", text);
    {
        BatchTarget t;
        CUploadLDB up(t, 'Q');
        EXPECT_EQ(up.UploadContractFile(), 1);
        // Tokens 26 and 27 each write an asset and a contract in the first batch. Token 1001 is
        // the first without an asset record, so that batch ends before it and a second one takes
        // the three contracts.
        EXPECT_EQ(t.events, "BacacEBcccE");
    }
    // The asset batch not committing stops the file with the writers' texts.
    BatchTarget t;
    t.endResult = -1;
    CUploadLDB up(t, 'Q');
    EXPECT_EQ(up.UploadContractFile(), 0);
    // No second B: once the commit fails, the contracts behind the assets are not tried.
    EXPECT_EQ(t.events, "BacacE");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error in Updating the Database"});
}

TEST_F(UploadTest, WriterFailuresStopWithTheirTexts) {
    mastergen::Options o;
    o.assets = 2;
    o.contracts = 6;
    std::string error;
    ASSERT_TRUE(mastergen::WriteMasterFiles(dir, o, error));
    // Holds the answers the fake gives, the number of calls made until the stop, and the expected
    // texts. A null box means that no message box may appear.
    struct Case { int read, asset; int expectCalls; const char* log; const char* box; };
    const Case cases[] = {
        {-3, 0, 2, "\nError in Positioning.Could not open Contrct File.Program Aborted.", nullptr},
        {-2, -3, 1, "Error in Updating the  Database of Contract for Asset Record.Program Aborted.",
         "Error in Updating the Database for Asset Record"},
    };
    for (const Case& c : cases) {
        platform::MessageBoxService::Instance().Clear();
        FakeTarget t;
        t.readResult = c.read;
        t.assetResult = c.asset;
        {
            CUploadLDB up(t, 'Q');
            EXPECT_EQ(up.UploadContractFile(), 0);
        }
        // The generated file starts with an asset. A lookup answering -3 stops after the asset
        // write and that lookup, two calls; a failing asset write stops at once, one call.
        EXPECT_EQ(int(t.calls.size()), c.expectCalls);
        EXPECT_NE(Log().find(c.log), std::string::npos) << c.log;
        EXPECT_EQ(Boxes().size(), c.box ? 1u : 0u);
    }
    // A writer's every non-zero answer is a record it did not write: the
    // file stops with its texts instead of reporting the file loaded.
    for (int written : {-1, -2}) {
        FakeTarget t;
        t.writeResult = written;
        {
            CUploadLDB up(t, 'Q');
            EXPECT_EQ(up.UploadParticipantFile(1), 0);
            EXPECT_EQ(up.UploadContractFile(), 0) << written;
            EXPECT_EQ(up.UploadSpdContractFile(), 0) << written;
            EXPECT_EQ(up.UploadCrossCurrContractFile(), 0) << written;
        }
        const std::string log = Log();
        EXPECT_NE(log.find("Error in Updating the  Database of Participant.Program Aborted."), std::string::npos);
        EXPECT_NE(log.find("Error in Updating the  Database of Contract.Program Aborted."), std::string::npos);
        EXPECT_EQ(log.find("COMPLETED SUCCESSFULLY"), std::string::npos) << written;
    }
    FakeTarget t;
    t.assetResult = -2;  // an asset record that was not written
    {
        CUploadLDB up(t, 'Q');
        EXPECT_EQ(up.UploadContractFile(), 0);
    }
    EXPECT_NE(Log().find("Error in Updating the  Database of Contract for Asset Record.Program Aborted."),
              std::string::npos);
}

TEST_F(UploadTest, SpreadSequenceSkipsLinesWithoutSeparators) {
    auto a = SampleContract(1001), b = SampleContract(1002);
    std::string l = mastergen::JoinLine(mastergen::SpreadColumns(a, b), "N");
    std::string y = mastergen::JoinLine(mastergen::SpreadColumns(a, b), "Y");
    // Three lines carry data, and the one without a separator and the empty one lie between them.
    // Those two must not use up a sequence number, while the line flagged Y gets one like any
    // other.
    Write("cd_spd_contract.txt", "VRANCD\r\n" + l + "\r\nnothing\r\n\r\n" + y + "\r\n" + l + "\r\n");
    FakeTarget t;
    CUploadLDB up(t, 'Q');
    EXPECT_EQ(up.UploadSpdContractFile(), 1);
    // The clear comes first and the three added lines follow. This is an ASSERT because the checks
    // below index into the list.
    ASSERT_EQ(t.calls.size(), 4u);
    EXPECT_EQ(t.calls[0].what, "clears");
    EXPECT_EQ(t.calls[1].value, 1);
    EXPECT_EQ(t.calls[2].value, 2);
    EXPECT_EQ(t.calls[3].value, 3);
}

// Puts all dialog calls into one list, so the order between file states, marks and progress steps
// is checked too. The letters p, c, s and x carry a file's state, and the capitals mark it as
// uploaded.
struct RecordingUi : UploadProgress {
    std::vector<std::string> events;
    void SetStatusText(const char* t) override { events.push_back(std::string("status:") + t); }
    void SetParticipantFileState(int s) override { events.push_back("p" + std::to_string(s)); }
    void SetContractFileState(int s) override { events.push_back("c" + std::to_string(s)); }
    void SetSpdContractFileState(int s) override { events.push_back("s" + std::to_string(s)); }
    void SetCombContractFileState(int s) override { events.push_back("x" + std::to_string(s)); }
    void MarkParticipantUploaded() override { events.push_back("P"); }
    void MarkContractUploaded() override { events.push_back("C"); }
    void MarkSpdContractUploaded() override { events.push_back("S"); }
    void MarkCrossCurrUploaded() override { events.push_back("X"); }
    void SetProgressRange(int, int) override {}
    void StepProgress() override { events.push_back("+"); }
    void SetProgress(int p) override { events.push_back("=" + std::to_string(p)); }
    void EnableOk() override { events.push_back("ok"); }
    void CloseAsOk() override { events.push_back("close"); }
};

TEST_F(UploadTest, RunSucceedsWithoutTheSpreadFile) {
    mastergen::Options o;
    o.contracts = 4;
    std::string error;
    ASSERT_TRUE(mastergen::WriteMasterFiles(dir, o, error));
    ASSERT_EQ(remove((dir + "/cd_spd_contract.txt").c_str()), 0);
    FakeTarget t;
    RecordingUi ui;
    int closed = 0;
    std::string logon;
    // The callbacks only count or store what they are given, and the first one lets the run go on.
    // They capture locals by reference and serve both runs, so closed keeps counting across them.
    MasterUploadSteps steps{[] { return true; }, [&] { ++closed; }, [&](const char* s) { logon = s; }};
    EXPECT_EQ(RunMasterUpload(t, 'Q', ui, steps), 1);
    // A loaded file gives state 100 and the missing spread file 101. The run still returns 1 and
    // closes the dialog, but the S mark is left out.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"status:Uploading....Please  Wait", "p100", "c100", "s101", "x100",
                                                   "+", "P", "+", "C", "+", "X", "+",
                                                   "status:Upload Completed Successfully", "ok", "close"}));
    EXPECT_EQ(logon, "Upload Completed Successfully");
    EXPECT_EQ(closed, 1);
    EXPECT_NE(Log().find("\nCould not open cd_spd_contract.txt file \n"), std::string::npos);

    ASSERT_EQ(remove((dir + "/cd_participant.txt").c_str()), 0);
    RecordingUi ui2;
    EXPECT_EQ(RunMasterUpload(t, 'Q', ui2, steps), 0);
    // Without participants the contract file is still loaded, but the spread and combination files
    // are not tried. No mark is set and the dialog stays open with OK enabled.
    EXPECT_EQ(ui2.events, (std::vector<std::string>{"status:Uploading....Please  Wait", "p101", "+", "c100", "+",
                                                    "status:Upload Failed.", "ok", "=4"}));
    // The second callback runs after a failed upload as well, taking the count from 1 to 2.
    EXPECT_EQ(closed, 2);
}

}  // namespace
