// The limit upload run line by line against a recording page: each line's
// result in the rewritten file, the host's pace, Stop, the host's stop
// error, replies that are not the line's, and files that never start.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "limits/CLimitUpload.h"
#include "common/TransactionCodes.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

using limits::CLimitUpload;
using limits::LimitFile;

// Stands in for the dialog page and records what the upload asks of it. Nothing is sent or posted
// for real, so a test decides when progress messages and replies arrive.
class RecordingPage : public limits::ILimitUploadPage {
public:
    void SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& r) override { sent.push_back(r); }
    // Counted and not acted on, so that the next step runs from Pump and not from inside the
    // upload's own call.
    void PostUploadProgress() override { ++posts; }
    void ShowUploadStatus(const std::string& text) override { status = text; }
    void FocusFileName() override { focused = true; }
    // Each call is kept in order, so {true, false} proves one start and one end with no repeats.
    void SetUploadRunning(bool on) override { running.push_back(on); }
    std::string MemberId() override { return "DEM01"; }

    std::vector<limits::LIMIT_UPLOAD_RECORD> sent;
    int posts = 0;
    std::string status;
    bool focused = false;
    std::vector<bool> running;
};

// The files on drive L, a temporary folder, with CR LF line ends as a
// dealer's editor writes them; the tests read and write them with LF.
class LimitUpload : public ::testing::Test {
protected:
    // Maps drive L to the temporary folder, so that the upload can be given dealer-style paths.
    // The map is shared by the process, which is why TearDown resets it.
    void SetUp() override { platform::SetDriveMap({{'L', folder.path}}); }
    void TearDown() override { platform::ResetDriveMap(); }
    std::string Write(const char* name, const std::string& bytes) {
        std::string crlf;
        for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before its path is returned.
        std::ofstream(folder.path + "/" + name, std::ios::binary) << crlf;
        return std::string("L:\\") + name;
    }
    static std::string Read(const std::string& path) {
        std::string native;
        platform::ResolvePath(path, native);
        std::ifstream in(native, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str(), lf;
        // Drops a CR where an LF follows it. A stray CR elsewhere is kept and would make the
        // comparison fail.
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
        return lf;
    }
    // The page's posted progress messages, taken as its message loop would.
    void Pump() {
        // Handling one message may post the next, so the count is read again each time round. The
        // loop ends when the upload waits for the host, or has ended, and posts nothing more.
        while (page.posts > 0) {
            --page.posts;
            upload.OnUploadProgress();
        }
    }
    // Builds a reply with its code at byte 10 and its error at byte 12, and returns whether the
    // upload took it. Pumping before the return means that the next line has already been sent, or
    // the upload has ended, when the caller looks.
    bool Reply(int16_t code, int16_t error) {
        uint8_t bytes[208] = {};
        std::memcpy(bytes + 10, &code, 2);
        std::memcpy(bytes + 12, &error, 2);
        const bool taken = upload.OnUploadReply(HostMessage{bytes, sizeof bytes});
        Pump();
        return taken;
    }

    // The order of these members matters: the upload keeps using the page it is given, so the page
    // must be built before it and destroyed after it.
    testsupport::TempFolder folder{"limitupload"};
    RecordingPage page;
    // Either of the two codes counts as the answer to a sent user line.
    CLimitUpload upload{LimitFile::kUsers, page, {TC_USER_LIMIT_MSG, TC_USER_LIMIT_SET_REPLY_2}};
};

TEST_F(LimitUpload, EachLineGetsItsResultAndTheHostSetsThePace) {
    // Seven lines: three good ones, an empty one, and three that the upload refuses itself, for
    // another member, an extra field and too many decimals. The last has no line end.
    const std::string path = Write("users.csv",
                                   "DEM01,1,2001,1,2,3,4\n"
                                   "\n"
                                   "OTH01,1,2002,1,2,3,4\n"
                                   "DEM01,1,2003,unlimited,2,3,4,extra\n"
                                   "DEM01,1,2004,12.345,2,3,4\n"
                                   "DEM01,1,2005,1,2,3,4\n"
                                   "DEM01,1,2006,1,2,3,4");
    upload.OnUpload(path);
    EXPECT_EQ(page.running, std::vector<bool>{true});
    Pump();
    ASSERT_EQ(page.sent.size(), 1u);  // one line at a time
    EXPECT_EQ(page.sent[0].user_id, 2001);
    // The progress text counts lines in the file, the empty one included, while the closing text
    // counts records and leaves it out: 7 lines but 6 records.
    EXPECT_EQ(page.status, "1 of 7 lines processed. Request sent to host. Waiting for response.");
    // A reply that is not the line's leaves it waiting.
    EXPECT_FALSE(Reply(TC_USER_LIMIT_REPLY, 0));
    EXPECT_TRUE(upload.AwaitingReply());
    EXPECT_EQ(page.sent.size(), 1u);

    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, 0));
    ASSERT_EQ(page.sent.size(), 2u);  // the three refused lines went by without the host
    EXPECT_EQ(page.sent[1].user_id, 2005);
    // An ordinary host error fails its line and the upload goes on: 2005 gets 16052 in the file
    // and 2006 is sent next.
    EXPECT_TRUE(Reply(TC_USER_LIMIT_SET_REPLY_2, ERR_FUNCTION_NOT_AVAILABLE));
    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, 0));
    EXPECT_FALSE(upload.Running());
    EXPECT_EQ(page.running, (std::vector<bool>{true, false}));
    // Successful are 2001 and 2006; failed are the three refused here and 2005, refused by the
    // host.
    EXPECT_EQ(page.status, "Upload process finished. See file for details. (6 Records Processed: 2 Successful: 4 Failed)");
    EXPECT_EQ(Read(path),
              "DEM01,1,2001,1,2,3,4,Success\n"
              "\n"
              "OTH01,1,2002,1,2,3,4,16041\n"
              "DEM01,1,2003,unlimited,2,3,4,33300\n"
              "DEM01,1,2004,12.345,2,3,4,30020\n"
              "DEM01,1,2005,1,2,3,4,16052\n"
              "DEM01,1,2006,1,2,3,4,Success");
}

// Each line has 21 characters with its LF, and 29 once ",Success" is added. The ids run from 2001
// to 2010, all four digits long, so the tests can find a line by multiplying.
std::string TenLines() {
    std::string lines;
    for (int i = 1; i <= 10; ++i) lines += "DEM01,1," + std::to_string(2000 + i) + ",1,2,3,4\n";
    return lines;
}

TEST_F(LimitUpload, StopAfterThreeLinesWritesTheirResultsAndLeavesTheRest) {
    const std::string path = Write("ten.txt", TenLines());
    upload.OnUpload(path);
    Pump();
    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, 0));
    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, 0));
    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, 0));
    // The same call that starts an upload stops it while one is running.
    upload.OnUpload(path);  // the button reads "Stop"
    EXPECT_FALSE(upload.Running());
    // The fourth line was sent and counts, its answer never came.
    EXPECT_EQ(page.status, "Upload process stopped. See file for details. (4 Records Processed: 4 Successful: 0 Failed)");
    const std::string text = Read(path);
    // Three finished lines take 3 * 29 = 87 characters in the rewritten file.
    EXPECT_EQ(text.substr(0, 3 * 29), "DEM01,1,2001,1,2,3,4,Success\nDEM01,1,2002,1,2,3,4,Success\n"
                                      "DEM01,1,2003,1,2,3,4,Success\n");
    // From there on the file must equal the original after its first 3 * 21 = 63 characters, so
    // the fourth line has no result although it was sent and counted.
    EXPECT_EQ(text.substr(3 * 29), TenLines().substr(3 * 21));
}

TEST_F(LimitUpload, TheHostsStopErrorEndsTheUploadAsStopped) {
    const std::string path = Write("ten.csv", TenLines());
    upload.OnUpload(path);
    Pump();
    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, 0));
    // Unlike other errors, this one ends the upload. Its line still gets the code as its result
    // and counts as failed.
    EXPECT_TRUE(Reply(TC_USER_LIMIT_MSG, ERR_UPLOAD_STOPPED));
    EXPECT_FALSE(upload.Running());
    EXPECT_EQ(page.sent.size(), 2u);
    EXPECT_EQ(page.status, "Upload process stopped. See file for details. (2 Records Processed: 1 Successful: 1 Failed)");
    // The second line starts at 29 and has 27 characters: 20 of its own, 6 for ",16488" and the
    // LF.
    EXPECT_EQ(Read(path).substr(29, 27), "DEM01,1,2002,1,2,3,4,16488\n");
}

TEST_F(LimitUpload, AFileThatCannotStartSaysWhy) {
    // An empty file is the exception here: it starts, finishes at once with zero records and stays
    // empty.
    const std::string empty = Write("empty.csv", "");
    upload.OnUpload(empty);
    Pump();
    EXPECT_EQ(page.status, "Upload process finished. See file for details. (0 Records Processed: 0 Successful: 0 Failed)");
    EXPECT_EQ(Read(empty), "");

    struct Case {
        std::string path, status;
        bool focused;
    };
    // The focus goes back to the file name for a wrong extension, but not for a missing name or
    // file.
    const Case cases[] = {
        {"", "Filename not specified.", false},
        {"L:\\none.csv", "Failed to load file.", false},
        {Write("limits.dat", "DEM01,1,2001,1,2,3,4\n"), "Only .txt or .csv are allowed to upload.", true},
    };
    for (const Case& c : cases) {
        page.focused = false;
        upload.OnUpload(c.path);
        EXPECT_EQ(page.status, c.status) << c.path;
        EXPECT_EQ(page.focused, c.focused) << c.path;
        EXPECT_FALSE(upload.Running());
    }
    // The one pair comes from the empty file; the three refused files never reported a start.
    EXPECT_EQ(page.running, (std::vector<bool>{true, false}));
}

TEST_F(LimitUpload, ABranchFileTakesSixFieldsAndItsOwnReply) {
    // The fixture's Pump and Reply are tied to the user upload, so this test has its own page and
    // upload and spells out their loops.
    RecordingPage branchPage;
    CLimitUpload branches(LimitFile::kBranches, branchPage, {TC_BRANCH_LIMIT_MSG});
    // The first two lines are refused without the host, one for a field too many and one for a
    // field too few, so the third is the one sent.
    const std::string path = Write("branches.csv", "DEM01,7,1,2,3,4,5\nDEM01,7,1,2,3\nDEM01,7,1,2,3,4\n");
    branches.OnUpload(path);
    while (branchPage.posts > 0) {
        --branchPage.posts;
        branches.OnUploadProgress();
    }
    ASSERT_EQ(branchPage.sent.size(), 1u);
    EXPECT_EQ(branchPage.sent[0].branch_id, 7);
    // A branch reply has 136 bytes, where a user reply has 208.
    uint8_t reply[136] = {};
    const int16_t code = TC_BRANCH_LIMIT_MSG;
    std::memcpy(reply + 10, &code, 2);
    EXPECT_TRUE(branches.OnUploadReply(HostMessage{reply, sizeof reply}));
    while (branchPage.posts > 0) {
        --branchPage.posts;
        branches.OnUploadProgress();
    }
    EXPECT_EQ(Read(path), "DEM01,7,1,2,3,4,33300\nDEM01,7,1,2,3,,30026\nDEM01,7,1,2,3,4,Success\n");
}

}  // namespace
