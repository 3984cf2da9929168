// What the report tests share: a report host over a temporary drive with a
// fixed clock that records what is posted, and a report object that notes
// what it would print.
#pragma once

#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "host/CLogon.h"
#include "reports/CReport.h"
#include "reports/ReportHost.h"
#include "test-support/TempFolder.h"

namespace reporttest {

// One message given to PostPooled. The bytes are the test's own copy, so they can be read long
// after the sender's buffer is gone.
struct Posted {
    HWND window;
    UINT message;
    WORD argument;
    std::vector<uint8_t> data;
    // Reads up to the first zero byte, or all the data when there is none.
    std::string Text() const { return std::string(data.begin(), std::find(data.begin(), data.end(), uint8_t(0))); }
};

// Unix time of a local date at noon.
inline int64_t LocalNoon(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0, so 15 June 2026 is stored as 126, 5, 15.
    // The -1 lets mktime find out whether daylight saving applies on that day.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Registers itself as the global report host while it lives, so a test must hold only one at a
// time and build it before the code that asks for a host. The destructor withdraws it and resets
// the drive map before the temporary folder is destroyed.
class FakeReportHost : public CReportHost {
public:
    FakeReportHost() {
        // Paths on R: and L: land in two subfolders of the temporary folder, so tests can use full
        // drive paths without touching real drives.
        platform::SetDriveMap({{'R', drive.path + "/R"}, {'L', drive.path + "/L"}});
        SetReportHost(this);
        platform::MessageBoxService::Instance().Clear();
    }
    ~FakeReportHost() override {
        SetReportHost(nullptr);
        platform::ResetDriveMap();
        platform::MessageBoxService::Instance().Clear();
    }
    // Repeats the fallback to the log drive, so a test only has to clear reportDrive.
    std::string GetReportDrive(int) const override { return reportDrive.empty() ? logDrive : reportDrive; }
    std::string GetLocalAddress(int) const override { return localAddress; }
    // Market 1 uses slot 1, and any other market uses slot 0.
    HWND GetReportConnection(int market) const override { return connection[market == 1 ? 1 : 0]; }
    HWND GetLogonView() const override { return logonView; }
    int IsMarketLoggedOn(int market) const override { return loggedOn[market == 1 ? 1 : 0]; }
    int32_t GetUserId(int market) const override { return userId[market == 1 ? 1 : 0]; }
    HWND GetMainFrame() const override { return nullptr; }
    // Nothing is delivered to a window. The bytes are copied at once and 1 is returned, so the
    // sender sees a success.
    int PostPooled(HWND window, UINT message, WORD argument, const void* data, size_t length) override {
        const auto* p = static_cast<const uint8_t*>(data);
        posts.push_back({window, message, argument, std::vector<uint8_t>(p, p + length)});
        return 1;
    }
    int64_t NowUnix() const override { return now; }
    int GetCurrentMarket() const override { return currentMarket; }
    HWND GetMessageServer() const override { return messageServer; }
    // A user's view settings are there when the test has put them in `views`.
    int ReadUserViewSettings(const std::string& user, int market) override {
        // Noted before the lookup, so reads that find nothing are listed too.
        viewReads.push_back(user + "/" + std::to_string(market));
        const auto at = views.find(user + "/" + std::to_string(market));
        // A user without stored settings gets 1, 1, 0, 0 and the result 0. The market's settings
        // are overwritten in either case.
        ViewSettings(market) = at == views.end() ? USER_VIEW_SETTINGS{1, 1, 0, 0} : at->second;
        return at == views.end() ? 0 : 1;
    }
    int WriteUserViewSettings(const std::string& user, int market) override {
        // Uses the same "user/market" key as the read, so settings written here are found by the
        // next read.
        views[user + "/" + std::to_string(market)] = ViewSettings(market);
        return 1;
    }

    // Picks the status texts out of all posts, in the order they were posted.
    std::vector<std::string> Statuses() const {
        std::vector<std::string> out;
        for (const Posted& p : posts)
            if (p.message == 1276) out.push_back(p.Text());
        return out;
    }
    static std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    testsupport::TempFolder drive{"reports"};
    std::string reportDrive = "R";
    std::string logDrive = "L";
    std::string localAddress = "5555";
    // Made-up values that only serve for comparison: they differ by market, so a test can see
    // which connection was addressed.
    HWND connection[2] = {reinterpret_cast<HWND>(0x100), reinterpret_cast<HWND>(0x101)};
    HWND logonView = reinterpret_cast<HWND>(0x200);
    int loggedOn[2] = {0, 0};
    int32_t userId[2] = {0, 0};
    // The clock stands still at this date until a test assigns another one.
    int64_t now = LocalNoon(2026, 6, 15);
    std::vector<Posted> posts;
    int currentMarket = 1;
    HWND messageServer = nullptr;
    std::map<std::string, USER_VIEW_SETTINGS> views;  // "user/market"
    std::vector<std::string> viewReads;
};

// A report object of a market that prints into a list instead of a printer.
class NotingReport : public CReport {
public:
    explicit NotingReport(int market) { m_Market = static_cast<int16_t>(market); }
    void BeginReport(const uint8_t*, size_t) override {}
    int ProcessRecord(uint8_t*, size_t, int) override { return 0; }
    void PrintFootnote() override {}
    // Notes the type and then the path, as in "2 R:\file2", so one comparison checks what was
    // printed and in which order.
    void PrintReportFile(const std::string& path, int type) override {
        printed.push_back(std::to_string(type) + " " + path);
    }
    std::vector<std::string> printed;
};

}  // namespace reporttest
