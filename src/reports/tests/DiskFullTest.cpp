// A full disk while a report is written: a child process whose files may not
// grow past a small size writes a report and records it in the request file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"
#include "reports/CRRQData.h"
#include "reports/tests/FOReportTestSupport.h"
#include "reports/tests/ReportTestSupport.h"

namespace {

using reporttest::FakeReportHost;
using reporttest::NotingReport;

// Exit codes of the child: 0 all as expected, else the first check that failed.
int WriteInChild(const std::string& reportPath) {
    rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    signal(SIGXFSZ, SIG_IGN);
    NotingReport report(1);
    platform::CrtFilePtr file;
    if (report.OpenTextFile(file, reportPath, kOpenCreateWrite) != 1) return 11;
    report.BeginWriting("OPEN ORDERS REPORT", kCompleteOpenOrders);
    const std::string line(155, 'x');
    int failed = 0;
    for (int i = 0; i < 20; ++i)
        if (report.WriteText(file, line.c_str(), line.size()) == 0) ++failed;
    if (failed == 0) return 12;
    if (report.Complete(kCompleteOpenOrders) != 0) return 13;
    const std::vector<std::string> boxes = FakeReportHost::Boxes();
    if (boxes.size() != 1) return 14;  // said once
    const std::string start = "Report \"OPEN ORDERS REPORT\" could not be written to " + reportPath + ": ";
    if (boxes[0].rfind(start, 0) != 0 || boxes[0].back() != '.') return 15;
    if (platform::MessageBoxService::Instance().Log()[0].caption != "File Error") return 16;
    // The request image (2164 bytes) does not fit: the file stays as it was.
    if (UpdateRequestFile(1, 1001, 1, 123456) != 0) return 17;
    return 0;
}

TEST(DiskFull, AReportThatCannotBeWrittenIsSaidOnceAndMarkedIncomplete) {
    FakeReportHost host;
    ASSERT_EQ(UpdateRequestFile(1, 1001, 2, 99), 1);
    const std::string request = ReportFolderOf(1) + RequestFileName(1001);
    uint64_t before = 0;
    ASSERT_TRUE(platform::FileSize(request, before));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(WriteInChild(ReportFolderOf(1) + "1506T1001.COO"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CFORRQData data;
    host.userId[1] = 1001;
    ASSERT_EQ(data.Load(), 1);
    RRQ_ENTRY_TEXTS first, second;
    data.GetEntry(first, 0);
    data.GetEntry(second, 1);
    EXPECT_STREQ(first.date, "");   // the child's update did not land
    EXPECT_STRNE(second.date, "");  // the earlier one is still there
    uint64_t after = 0;
    EXPECT_TRUE(platform::FileSize(request, after));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(platform::FileExists(ReportFolderOf(1) + "temp.rrq"));
}

// A derivatives report whose text file meets a full disk: said once, the
// report marked incomplete, and not stamped in the request file.
int WriteDerivativesReportInChild() {
    rlimit limit{2200, 2200};  // the request image (2164 bytes) fits, the report does not
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    signal(SIGXFSZ, SIG_IGN);
    fotest::NotingFOReport report;
    report.SetAllComplete();
    if (report.Feed(fotest::Header(1821, fotest::ExchDay(2026, 12, 17), 0, 1001)) != 1) return 11;
    fotest::Record r(1821, 44 + 166, 'R');
    r.I16(42, 1).I32(220, 1001);
    for (int i = 0; i < 30; ++i) report.Feed(r.b);
    report.Feed(fotest::Trailer(1821, false));
    if (report.Complete(kCompleteOpenOrders) != 0) return 12;
    if (FakeReportHost::Boxes().size() != 1) return 13;
    if (platform::FileExists(ReportFolderOf(1) + RequestFileName(1001))) return 14;
    return 0;
}

TEST(DiskFull, ADerivativesReportThatCannotBeWrittenIsNotStampedAsGenerated) {
    FakeReportHost host;
    host.views["1001/1"] = USER_VIEW_SETTINGS{1, 1, 0, 0};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(WriteDerivativesReportInChild());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The day's market statistics meeting a full disk: the failure is said, and
// the reprint copy of the last whole broadcast stays as it was.
int BroadcastStatisticsInChild(const std::string& copy, const std::string& kept) {
    rlimit limit{2200, 2200};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    signal(SIGXFSZ, SIG_IGN);
    CFOReport report;
    const int32_t expiry = fotest::ExchDay(2026, 12, 29);
    std::vector<fotest::Bytes> stream = {fotest::Header(1833, fotest::ExchDay(2026, 12, 17))};
    for (int i = 0; i < 12; ++i) {
        std::vector<fotest::MsRow> rows;
        for (int j = 0; j < 4; ++j)
            rows.push_back({"FUTCUR", "SYM" + std::to_string(i * 4 + j), expiry, -1, "XX", 1, 830000000, 835000000,
                            825000000, 832500000, 1200, 5e12, 829000000, 5000, 300});
        stream.push_back(fotest::MarketStatistics(rows));
    }
    stream.push_back(fotest::Trailer(1833, true));
    for (fotest::Bytes& b : stream) report.ProcessRecord(b.data(), b.size(), 1);
    const std::vector<std::string> boxes = FakeReportHost::Boxes();
    if (boxes.size() != 1) return 11;
    if (boxes[0].rfind("Report \"MARKET STATISTICS REPORT\" could not be written to ", 0) != 0) return 12;
    if (fotest::ReadText(copy) != kept) return 13;
    return 0;
}

TEST(DiskFull, AMarketStatisticsBroadcastThatCannotBeWrittenKeepsTheLastReprintCopy) {
    FakeReportHost host;
    host.views["0/1"] = USER_VIEW_SETTINGS{1, 1, 0, 0};
    const std::string copy = ReportFolderOf(1) + "TRPT0000.A04";
    const std::string kept = "MARKET STATISTICS REPORT\r\nthe earlier broadcast\r\n";
    ASSERT_TRUE(platform::CreateFolderTree(ReportFolderOf(1)));
    ASSERT_TRUE(platform::ReplaceWholeFile(copy, kept.data(), kept.size()));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(BroadcastStatisticsInChild(copy, kept));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fotest::ReadText(copy), kept);
}

}  // namespace
