// The conversion of short comma-separated order files: a row per error code,
// the converted file's name and bytes, fields at their limit and one over,
// the boxes, and the files a failed conversion leaves.
#include "OfflineFixture.h"
#include "platform/window/MessageBox.h"

namespace {

using namespace offtest;

// The twelve fields of a good own-account future.
struct ShortFields {
    // By index: 0 buy/sell, 1 instrument, 2 symbol, 3 expiry, 4 strike, 5 option type, 6 price, 7
    // quantity, 8 pro/cli, 9 participant, 10 account, 11 COL. The edits below use these positions.
    std::vector<std::string> f{"1", "FUTCUR", "USDINR", kExpiry, "", "", "80.5", "10", "1", "", "", "0"};
    // Joins with eleven commas and adds no line end, so each test chooses its own.
    std::string Text() const {
        std::string s;
        for (size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + f[i];
        return s;
    }
};

class OfflineConvert : public OfflineTest {
protected:
    // Converts one line; the converted line, or empty when none was written.
    std::string ConvertOne(const std::string& line, int& result) {
        // Overwrites the input of the pass before, so the file holds exactly this line.
        PutDisk("orders.txt", line + "\r\n");
        int count = -1;
        result = offline->ConvertOrderFile(Path("orders.txt"), count);
        return Disk("orders_conv.txt");
    }
    // The result takes the last 12 bytes before the line end: 219 + 12 + 2 = 233, the length of a
    // converted line.
    static std::string ResultOf(const std::string& converted) { return converted.substr(219, 12); }
};

TEST_F(OfflineConvert, EachFieldsErrors) {
    struct Case {
        const char* name;
        std::function<void(ShortFields&)> edit;
        int32_t code;
    };
    const std::string member5 = "DEM01";
    // A field one over its limit has its own code, except pro/cli, where 12 is simply a wrong
    // value (22009). Limits can be shorter than the converted column: a price may have 12
    // characters in a column of 13. Rows for CLI lines fill in the other client fields, so that
    // only the one under test is wrong.
    const Case cases[] = {
        {"good", [](ShortFields&) {}, 0},
        {"buy/sell missing", [](ShortFields& s) { s.f[0] = ""; }, 22000},
        {"instrument missing", [](ShortFields& s) { s.f[1] = " "; }, 22001},
        {"symbol missing", [](ShortFields& s) { s.f[2] = ""; }, 22002},
        {"expiry missing", [](ShortFields& s) { s.f[3] = ""; }, 22003},
        {"option without strike", [](ShortFields& s) { s.f[1] = "OPTCUR"; s.f[5] = "CE"; }, 22004},
        {"option without type", [](ShortFields& s) { s.f[1] = "OPTCUR"; s.f[4] = "74.5"; }, 22005},
        {"option", [](ShortFields& s) { s.f[1] = "OPTCUR"; s.f[4] = "74.5"; s.f[5] = "CE"; }, 0},
        {"price missing", [](ShortFields& s) { s.f[6] = ""; }, 22006},
        {"quantity missing", [](ShortFields& s) { s.f[7] = ""; }, 22007},
        {"pro/cli missing", [](ShortFields& s) { s.f[8] = ""; }, 22008},
        {"pro/cli 3", [](ShortFields& s) { s.f[8] = "3"; }, 22009},
        {"pro/cli too long", [](ShortFields& s) { s.f[8] = "12"; }, 22009},
        {"PRO with an account", [](ShortFields& s) { s.f[10] = "ACC1"; }, 22010},
        {"CLI without an account", [](ShortFields& s) { s.f[8] = "2"; s.f[9] = "PART01"; }, 22011},
        {"buy/sell too long", [](ShortFields& s) { s.f[0] = "12"; }, 22014},
        {"instrument too long", [](ShortFields& s) { s.f[1] = "FUTCURR"; }, 22015},
        {"symbol too long", [](ShortFields& s) { s.f[2] = "USDINRUSDIN"; }, 22016},
        {"expiry too long", [](ShortFields& s) { s.f[3] = "26DEC20266"; }, 22017},
        {"strike too long", [](ShortFields& s) { s.f[4] = "123456789012"; }, 22018},
        {"option type too long", [](ShortFields& s) { s.f[5] = "CEE"; }, 22019},
        {"price too long", [](ShortFields& s) { s.f[6] = "1234567890123"; }, 22020},
        {"quantity too long", [](ShortFields& s) { s.f[7] = "1234567890"; }, 22021},
        {"participant too long", [](ShortFields& s) { s.f[8] = "2"; s.f[9] = "PARTICIPANT01"; s.f[10] = "ACC1"; }, 22022},
        {"account too long", [](ShortFields& s) { s.f[8] = "2"; s.f[9] = "PART01"; s.f[10] = "ACCOUNT0001"; }, 22023},
        {"CLI without a participant", [](ShortFields& s) { s.f[8] = "2"; s.f[10] = "ACC1"; }, 22024},
        {"COL missing", [](ShortFields& s) { s.f[11] = ""; }, 22025},
        {"COL too long", [](ShortFields& s) { s.f[11] = "01"; }, 22026},
        {"every field at its limit",
         [](ShortFields& s) {
             // Only presence and length are checked here: a future with a strike and an option
             // type and a symbol that is no currency pair still converts.
             s.f = {"1", "FUTCUR", "USDINRUSDI", "26DEC2026", "12345678901", "CE", "123456789012", "123456789",
                    "2", "PARTICIPANT0", "ACCOUNT001", "1"};
         },
         0},
        {"first error only", [](ShortFields& s) { s.f[0] = ""; s.f[6] = ""; }, 22000},
    };
    for (const Case& c : cases) {
        ShortFields s;
        c.edit(s);
        int result = -1;
        const std::string converted = ConvertOne(s.Text(), result);
        // A bad field doesn't fail the conversion; the error is in the line's mark, not in the
        // result.
        EXPECT_EQ(result, kOfflnOk) << c.name;
        // Stops the test on a short line, because substr would throw when 219 lies past its end.
        ASSERT_EQ(converted.size(), 233u) << c.name;
        const std::string mark = c.code == 0 ? "" : "ERR #" + std::to_string(c.code);
        // The mark is padded to the full field: ERR #22000 has 10 characters and gets two blanks,
        // a good line twelve.
        EXPECT_EQ(ResultOf(converted), mark + std::string(12 - mark.size(), ' ')) << c.name;
    }
}

TEST_F(OfflineConvert, LinesAsAWhole) {
    struct Case {
        const char* line;
        int32_t code;
    };
    // Commas are counted before any field is looked at: ten give 22012 and twelve 22013. Eleven
    // commas with nothing between them count as an empty line, not as a missing buy/sell (22000).
    const Case cases[] = {
        {"", 22012},
        {",,,,,,,,,,,", 22012},
        {"1,FUTCUR,USDINR,26DEC2026,,,80.5,10,1,,", 22012},      // ten commas
        {"1,FUTCUR,USDINR,26DEC2026,,,80.5,10,1,,,0,", 22013},   // twelve
        {" 1 , FUTCUR ,USDINR, 26DEC2026 ,,, 80.5 ,10,1,,, 0 ", 0},  // fields trimmed
    };
    for (const Case& c : cases) {
        int result = -1;
        const std::string converted = ConvertOne(c.line, result);
        EXPECT_EQ(result, kOfflnOk) << c.line;
        ASSERT_EQ(converted.size(), 233u) << c.line;  // a refused line still has its output line
        const std::string mark = c.code == 0 ? "" : "ERR #" + std::to_string(c.code);
        EXPECT_EQ(ResultOf(converted), mark + std::string(12 - mark.size(), ' ')) << c.line;
    }
}

TEST_F(OfflineConvert, ConvertedFileAndBoxes) {
    auto& boxes = platform::MessageBoxService::Instance();
    ShortFields pro, client, refused;
    pro.f[9] = "SOMEONE";  // a PRO line takes the member id whatever it says
    client.f = {"2", "OPTCUR", "USDINR", kExpiry, "74.5", "CE", "MKT", "5", "2", "PART01", "ACC1", "1"};
    refused.f[8] = "2";
    refused.f[10] = "ACC1";  // no participant
    // Three kinds of line end in one file: a bare line feed, a carriage return with line feed, and
    // none on the last line.
    PutDisk("orders.txt", pro.Text() + "\n" + client.Text() + "\r\n" + refused.Text());
    int count = -1;
    ASSERT_EQ(offline->ConvertOrderFile(Path("orders.txt"), count), kOfflnOk);
    // The refused line counts too, as it also gets an output line.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(offline->FileName(), Path("orders.txt"));
    EXPECT_EQ(offline->ErrorCode(), 22024);
    // One box for the whole file, however the other lines went.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error in some of Record Fields"});
    const std::string converted = Disk("orders_conv.txt");
    ASSERT_EQ(converted.size(), 3u * 233u);
    // Fields are padded to fixed widths and the columns a short line doesn't have get set values
    // or blanks. DEM01 stands where the input said SOMEONE.
    EXPECT_EQ(converted.substr(0, 233),
              "1            ,O,U,1 ,0,1 ,FUTCUR,USDINR    ,26DEC2026 ,            ,  ,1 ,           ,  ,         ,"
              "80.5         ,             ,10       ,         ,DEM01       ,1 ,          ,                        ,"
              "0 ,                ,            \r\n");
    EXPECT_EQ(converted.substr(233, 233),
              "1            ,O,U,1 ,0,2 ,OPTCUR,USDINR    ,26DEC2026 ,74.5        ,CE,1 ,           ,  ,         ,"
              "MKT          ,             ,5        ,         ,PART01      ,2 ,ACC1      ,                        ,"
              "1 ,                ,            \r\n");
    // The third line starts at 2 * 233 = 466.
    EXPECT_EQ(ResultOf(converted.substr(466)), "ERR #22024  ");
    // The input keeps its lines, each with a line end.
    EXPECT_EQ(Disk("orders.txt"), pro.Text() + "\r\n" + client.Text() + "\r\n" + refused.Text() + "\r\n");
    // The converted file loads as an order file; its marks are not kept.
    std::vector<OFFLN_DISPLAY> loaded;
    // Clears the list first, so that Line(2) counts from the converted file alone.
    offline->RemoveAllOrders();
    ASSERT_EQ(offline->LoadOrderFile(Path("orders_conv.txt"), loaded), kOfflnOk);
    EXPECT_EQ(TrimmedField(offline->Line(2)->ResultText), "");

    // Without this the text from the first conversion would still be in the list compared below.
    boxes.Clear();
    // Two dots in the name: only the last extension is split off, which gives a.b_conv.txt.
    PutDisk("a.b.txt", pro.Text() + "\r\n");
    ASSERT_EQ(offline->ConvertOrderFile(Path("a.b.txt"), count), kOfflnOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Disk("a.b_conv.txt").size(), 233u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File Conversion complete"});
}

TEST_F(OfflineConvert, RefusedFilesWriteNothing) {
    int count = -1;
    EXPECT_EQ(offline->ConvertOrderFile(Path("absent.txt"), count), kOfflnCannotOpen);
    // The content is a good line, so the extension alone causes the refusal.
    PutDisk("orders.csv", ShortFields{}.Text());
    EXPECT_EQ(offline->ConvertOrderFile(Path("orders.csv"), count), kOfflnNotTextFile);
    EXPECT_FALSE(std::filesystem::exists(Native("orders_conv.txt")));
    EXPECT_EQ(Disk("orders.csv"), ShortFields{}.Text());
    EXPECT_EQ(offline->FileName(), "");

    // A rewrite of the input that fails leaves the input as it was and no converted file.
    struct FailSecond : offline::COfflnFileWriter {
        int calls = 0;
        bool Write(platform::CrtFile* file, const void* data, size_t n) override {
            // The second write returns false before the base class is called, so nothing of it
            // reaches the disk; the first and any later ones go through.
            return ++calls != 2 && COfflnFileWriter::Write(file, data, n);
        }
    } writer;
    const std::string input = ShortFields{}.Text();  // no line end: the rewrite would add one
    PutDisk("orders.txt", input);
    offline->SetFileWriter(&writer);
    EXPECT_EQ(offline->ConvertOrderFile(Path("orders.txt"), count), kOfflnCannotOpen);
    // The writer is a local object, so it is taken out again before it goes out of scope.
    offline->SetFileWriter(nullptr);
    // No lines are reported, even though the only line was good.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Disk("orders.txt"), input);
    EXPECT_FALSE(std::filesystem::exists(Native("orders_conv.txt")));
    // None of the three refusals shows a box; the caller learns of them from the result alone.
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

}  // namespace
