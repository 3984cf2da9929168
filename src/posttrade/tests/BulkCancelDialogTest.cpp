// The bulk trade cancellation dialog run modally over a fake connection: the
// golden result file of a mixed file, the refusals before any line is read,
// the queue drained by invitations in file order, and both close paths.
#include <sys/stat.h>

#include "BulkTradeTestSupport.h"
#include "platform/framework/CommonDialogs.h"
#include "posttrade/CBlkTrdCxlUpld.h"

namespace {

using namespace bulktest;
using D = CBlkTrdCxlUpld;

// Builds an eight-field line that passes the dialog's checks, differing by trade number alone. The
// caller adds the line ending.
std::string Good(int trade) { return std::to_string(trade) + ",OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345"; }

// Five lines cover both line endings, a last line without one, lower-case text and three kinds of
// error. An output line is 63 characters of padded fields with their commas, 10 of result and 2 of
// line ending, 75 in all. The last line also shows fields cut to their width: account 1234567
// appears as 12345, and side 01 as "0 ".
TEST_F(BulkDialogTest, CancellationWritesTheGoldenResultFile) {
    const std::string path = Write("trades.csv",
                                   "123,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345\r\n"
                                   "124,futcur,USDINR,26JUN2024,-1,XX,2,12345\n"
                                   "0,OPTCUR,USDINR,26JUN2024,82.5,CE,1,12345\r\n"
                                   "\r\n"
                                   "125,OPTCUR,USDINR,26JUN2024,82.5,CE,01,1234567");
    D d;
    std::string status;
    Run(d, {[&] {
        Type(d, path);
        Press(d, D::kUpload);
        status = d.GetStatusText();
    }});
    EXPECT_EQ(status, "2 Success, 3 Error");
    // Lines that fail the checks get their error code in the result file and are not posted.
    EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{123, 124}));
    EXPECT_EQ(Read("trades.out"),
              "123      ,OPTCUR,USDINR    ,26JUN2024,82.5        ,CE,1 ,12345, S        \r\n"
              "124      ,FUTCUR,USDINR    ,26JUN2024,-1          ,XX,2 ,12345, S        \r\n"
              "0        ,OPTCUR,USDINR    ,26JUN2024,82.5        ,CE,1 ,12345,ERR #27002\r\n"
              "         ,      ,          ,         ,            ,  ,  ,     ,ERR #27008\r\n"
              "125      ,OPTCUR,USDINR    ,26JUN2024,82.5        ,CE,0 ,12345,ERR #27004\r\n");
    // The dialog was the kind's window while it ran, and left the entry empty.
    ASSERT_EQ(link.entries.size(), 2u);
    EXPECT_EQ(link.entries[0], (std::pair<int, CWnd*>{kKindBlkTrdCxlUpld, &d}));
    EXPECT_EQ(link.entries[1], (std::pair<int, CWnd*>{kKindBlkTrdCxlUpld, nullptr}));
}

TEST_F(BulkDialogTest, CancellationRefusalsBeforeAnyLine) {
    // The content is a valid line, so the extension alone causes the refusal.
    Write("notes.txt", Good(1) + "\n");
    Write("empty.csv", "");
    // A read-only input must still upload, which shows that the dialog needs no write access to
    // it.
    const std::string readOnly = Write("readonly.csv", Good(7) + "\n");
    ::chmod((drive.path + "/user/readonly.csv").c_str(), 0444);
    Write("blocked.csv", Good(8) + "\n");
    // A directory under the result file's name makes creating that file fail.
    std::filesystem::create_directories(drive.path + "/user/blocked.out");
    struct Case {
        std::string path, status;
    };
    const std::vector<Case> cases = {
        {"", "File path cannot be blank."},
        {"L:\\user\\missing.csv", "File does not exist."},
        {"L:\\user\\notes.txt", "Only .csv are allowed to upload."},
        {"L:\\user\\empty.csv", "No records in file."},
        {readOnly, "1 Success, 0 Error"},
        {"L:\\user\\blocked.csv", "Error in creating output file"},
    };
    D d;
    std::vector<std::string> shown;
    bool enabledAfter = false;
    // The cases share one dialog, so each status has to replace the one before it, and an earlier
    // refusal must not block a later upload.
    Run(d, {[&] {
        for (const Case& c : cases) {
            Type(d, c.path);
            Press(d, D::kUpload);
            shown.push_back(d.GetStatusText());
        }
        // Nothing waits: the controls are back although no counts show.
        enabledAfter = Enabled(d, D::kUpload) && Enabled(d, D::kBrowse) && Enabled(d, D::kPath);
    }});
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(shown.at(i), cases[i].status) << cases[i].path;
    EXPECT_TRUE(enabledAfter);
    // Trade 8 is posted although its result file cannot be created; the four refusals ahead of the
    // reading post nothing.
    EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{7, 8}));
    // The result column starts at offset 63 and is 10 wide.
    EXPECT_EQ(Read("readonly.out").substr(63, 10), " S        ");
}

// A well-formed line that the connection will not take counts as an error, but no error code is
// written: the result column holds ten zero bytes.
TEST_F(BulkDialogTest, CancellationLineTheConnectionRefusesKeepsAnEmptyResult) {
    const std::string path = Write("refused.csv", Good(9) + "\n");
    link.refusePosts = true;
    D d;
    std::string status;
    Run(d, {[&] {
        Type(d, path);
        Press(d, D::kUpload);
        status = d.GetStatusText();
    }});
    EXPECT_EQ(status, "0 Success, 1 Error");
    // Reading from offset 63 to the end also proves that nothing follows the line ending.
    EXPECT_EQ(Read("refused.out").substr(63), std::string(10, '\0') + "\r\n");
}

// 33000 is above 32767, so a signed 16-bit counter would show -32536 here.
TEST_F(BulkDialogTest, CancellationCountsPastASixteenBitCount) {
    std::string file;
    // Numbers from 100000 to 132999 stay at six digits and fit the nine-character trade column.
    for (int i = 0; i < 33000; ++i) file += Good(100000 + i) + "\n";
    const std::string path = Write("large.csv", file);
    link.tcp = 0;  // an X.25 connection: posted, no allowance to wait for
    D d;
    std::string status;
    Run(d, {[&] {
        Type(d, path);
        Press(d, D::kUpload);
        status = d.GetStatusText();
    }});
    EXPECT_EQ(status, "33000 Success, 0 Error");
    EXPECT_EQ(link.posted.size(), 33000u);
    // With 75 bytes a line the file must be 2475000 bytes long, so no line is missing or doubled.
    EXPECT_EQ(Read("large.out").size(), 33000u * 75);
}

// With no allowance the upload only queues its five requests. Three invitations of two then send
// two, two and one, and the counts appear once the queue is empty.
TEST_F(BulkDialogTest, CancellationQueueDrainsInFileOrderOverInvitations) {
    std::string file;
    for (int trade = 201; trade <= 205; ++trade) file += Good(trade) + "\r\n";
    const std::string path = Write("queued.csv", file);
    link.allowance = 0;
    D d;
    std::vector<std::string> statuses;
    std::vector<std::vector<int32_t>> posted;
    std::string out;
    bool disabled = false, enabled = false;
    Run(d, {[&] {
                Type(d, path);
                Press(d, D::kUpload);
                statuses.push_back(d.GetStatusText());
                // While requests wait, the three controls that could start or change an upload are
                // off.
                disabled = !Enabled(d, D::kUpload) && !Enabled(d, D::kBrowse) && !Enabled(d, D::kPath);
                // The file is read before the first invitation, so the success marks checked below
                // were written when the requests were queued, not when they were sent.
                out = Read("queued.out");
                for (int i = 0; i < 3; ++i) {
                    Invite(d, 2);
                    posted.push_back(link.PostedTrades());
                    statuses.push_back(d.GetStatusText());
                }
                enabled = Enabled(d, D::kUpload) && Enabled(d, D::kBrowse) && Enabled(d, D::kPath);
                Save(d, "bulk_cancel_upload.png");
            },
            [&] {
                // A browse left with Cancel clears the status; an invitation while idle shows the last counts again.
                platform::fw::CommonDialogAnswer answer;
                answer.ok = false;
                platform::fw::CommonDialogService::Instance().PushAnswer(answer);
                Press(d, D::kBrowse);
                statuses.push_back(d.GetStatusText());
                Invite(d, 2);
                statuses.push_back(d.GetStatusText());
            }});
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(enabled);
    // Line i starts at i times 75: for i = 2 that is 150, and its result is at 213.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out.substr(size_t(i) * 75 + 63, 10), " S        ") << i;
    // The lists are cumulative, taken after each invitation, so they show both the order and the
    // pace of sending.
    EXPECT_EQ(posted, (std::vector<std::vector<int32_t>>{{201, 202}, {201, 202, 203, 204}, {201, 202, 203, 204, 205}}));
    // The first text is from the upload, the next three from the invitations, and the last two
    // from the cancelled browse and the idle invitation.
    EXPECT_EQ(statuses, (std::vector<std::string>{"File Upload in progress...", "File Upload in progress...",
                                                  "File Upload in progress...", "5 Success, 0 Error",
                                                  "", "5 Success, 0 Error"}));
    const auto log = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_FALSE(log.empty());
    // The last logged dialog is the browse of the second step.
    EXPECT_EQ(log.back().defaultExt, "txt");
    EXPECT_EQ(log.back().initialDir, "L:\\user\\");
}

// Closing is tried twice with requests waiting: Esc answered with No keeps the dialog and its
// queue, then the Cancel button answered with Yes closes it and drops what is left.
TEST_F(BulkDialogTest, CancellationClosingWithQueuedRequestsAsksFirst) {
    const std::string path = Write("abort.csv", Good(301) + "\n" + Good(302) + "\n" + Good(303) + "\n");
    link.allowance = 0;
    D d;
    bool openAfterNo = false;
    int queuedAfterNo = 0;
    Run(d, {[&] {
                Type(d, path);
                Press(d, D::kUpload);
                // The answer has to be queued before the message is sent, because the question
                // comes up while the message is being handled.
                platform::MessageBoxService::Instance().PushAnswer(IDNO);
                ::SendMessage(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Esc
            },
            [&] {
                openAfterNo = ::IsWindowVisible(d.GetSafeHwnd());
                queuedAfterNo = d.QueuedCount();
                // One invitation sends trade 301, so the later Yes meets a partly drained queue.
                Invite(d, 1);
                // With the allowance back at zero the other two requests cannot go out before the
                // dialog closes.
                link.allowance = 0;
                platform::MessageBoxService::Instance().PushAnswer(IDYES);
                Press(d, D::kCancel);
            }},
        true);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(queuedAfterNo, 3);
    const std::vector<std::string> boxes = platform::MessageBoxService::Instance().Texts();
    // One question for each attempt to close.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              "There are some trades still to be sent to the host for cancellation.\nDo you still wish to abort the "
              "operation?");
    // Yes dropped the two left: never sent, and the result file says so.
    EXPECT_EQ(link.PostedTrades(), (std::vector<int32_t>{301}));
    const std::string out = Read("abort.out");
    EXPECT_EQ(out.substr(63, 10), " S        ");
    // The second and third lines start at 75 and 150. Queued lines are marked as successful at
    // first, so closing has to rewrite these two results.
    EXPECT_EQ(out.substr(75 + 63, 10), "NOT SENT  ");
    EXPECT_EQ(out.substr(150 + 63, 10), "NOT SENT  ");
}

}  // namespace
