// The application error log, the self-trade-prevention log and the check
// that drops the stored themes when the operating system's version changes.
#include <cstdio>
#include <ctime>

#include "platform/sys/ExchangeTime.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {

// The PC's local time now (the wall clock that tests pin).
std::tm LocalNow() {
    const time_t now = static_cast<time_t>(platform::WallClockSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// A folder that exists afterwards, whether made now or before.
bool MakeFolder(const std::string& path) {
    return platform::CreateFolder(path) || platform::LastFileError() == ERROR_ALREADY_EXISTS;
}

// The version pair the terminal records: every system it runs on counts as
// version 6 or above, so a system update never looks like a change.
constexpr int32_t kOsMinor = 0;
constexpr int32_t kOsMajor = 6;

}  // namespace

std::string CUtility::FormatAppLogEntry(const std::tm& t, const std::string& message) {
    char head[64];
    std::snprintf(head, sizeof head, "\n ERROR: Time: %2d:%2d:%2d  Date: %2d/%2d/%4d \n ", t.tm_hour, t.tm_min,
                  t.tm_sec, t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return head + message + "\n";
}

void CUtility::WriteAppLog(const std::string& message) {
    platform::CrtFilePtr log(platform::FOpen(".\\appln.log", "a+"));
    if (!log) {
        AfxMessageBox("Error opening Application Log File.", MB_OK);
        return;
    }
    platform::FPuts(FormatAppLogEntry(LocalNow(), message).c_str(), log.get());
}

void CUtility::WriteStpLog(const std::string& message) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CSessionLink* session = GetSessionLink();
    std::string drive;
    int userId = 0;
    if (session != nullptr) {
        drive = session->GetMarketProfile(session->GetDefaultMarket()).reportDrive;
        userId = session->GetMarketUserId(1);  // the id the derivatives logon reply gave
    }
    std::string path = drive + ":\\VranCDData-QWX\\CD";
    const std::string user = "\\User" + std::to_string(userId);
    if (!MakeFolder(path)) {
        // Which file and why, so that the dealer or support can mend it.
        const char letter = drive.size() == 1 ? drive[0] : '\0';
        std::string folder;
        const std::string why = letter && !platform::DriveFolder(letter, folder)
                                    ? "drive " + drive + " is not configured"
                                    : platform::FileErrorText(platform::LastFileError());
        AfxMessageBox("Cannot Write Self Trade Prevention log " + path + user + "\\stp.log: cannot create the folder " +
                          path + " (" + why + ")",
                      MB_OK);
        return;
    }
    path += user;
    if (!MakeFolder(path)) return;
    platform::CrtFilePtr log(platform::FOpen(path + "\\stp.log", "a+"));
    if (!log) {
        AfxMessageBox("Error opening Self Trade Prevention Log File.", MB_OK);
        return;
    }
    const std::tm t = LocalNow();
    platform::FPrintf(log.get(), "%s %s %2d %02d:%02d:%02d %4d \n%s\n", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12],
                      t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900, message.c_str());
}

int CUtility::CheckOsChange() {
    CSessionLink* session = GetSessionLink();
    if (session != nullptr) session->SetWindows6Flag(1);
    const int market = session != nullptr ? session->GetCurrentMarket() : 0;
    const std::string drive = session != nullptr ? session->GetMarketProfile(market).logDrive : std::string();
    platform::CrtFilePtr file(platform::OpenFile(drive + ":\\VRANCDDATA-QWX\\OsVer",
                                                 platform::kFileRead | platform::kFileWrite | platform::kFileCreate));
    if (!file) return 1;
    int32_t stored[2] = {0, 0};
    const int64_t length = platform::FLength(file.get());
    if (length > 0) {
        const bool whole = platform::FRead(stored, sizeof stored, 1, file.get()) == 1;
        if (whole && stored[0] == kOsMinor && stored[1] == kOsMajor) return 1;
        AfxMessageBox("An O.S. change has been detected, your earlier settings will be deleted", MB_OK);
    }
    const int defaultMarket = session != nullptr ? session->GetDefaultMarket() : 0;
    DeleteFolderTree(GetPath(static_cast<int16_t>(defaultMarket), 11));
    const int32_t pair[2] = {kOsMinor, kOsMajor};  // minor first, little-endian as the host stores it
    platform::FSeek(file.get(), 0, SEEK_SET);
    platform::FWrite(pair, sizeof pair, 1, file.get());
    return 1;
}
