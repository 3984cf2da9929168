// The report files of the base: the open modes, the writes that say once when
// a report cannot be written, the copy of a report file and the purge of old
// report files.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "reports/CReport.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kPurgeListed = 26;  // the first name and up to 25 more
constexpr int kPurgeKeep = 8;     // fewer names than this are all kept
constexpr const char* kFileError = "File Error";

// The month-and-day key of a report file named by day and month (DDMM...):
// MMDD, counted in the year before when the month lies after `month` (so at
// New Year the December files are the older ones). -1 when the name does not
// start with four digits.
int PurgeKey(const std::string& name, int month) {
    if (name.size() < 4) return -1;
    for (int i = 0; i < 4; ++i)
        if (name[i] < '0' || name[i] > '9') return -1;
    const int day = (name[0] - '0') * 10 + (name[1] - '0');
    const int fileMonth = (name[2] - '0') * 10 + (name[3] - '0');
    const int key = fileMonth * 100 + day;
    return fileMonth > month ? key : key + 10000;
}

}  // namespace

int CReport::FailOpen(const std::string& text) {
    ShowBox(text, kFileError, MB_OK);
    return 0;
}

int CReport::OpenFile(platform::CrtFilePtr& file, const std::string& path, int mode, bool text) {
    file.reset();
    platform::CrtFile* f = reportfiles::OpenInMode(path, mode, text);
    if (f == nullptr) {
        const int cause = errno;
        // A folder that cannot be made fails without a message.
        if (mode != kOpenRead && mode != kOpenWriteExisting && !platform::FolderExists(reportfiles::FolderOf(path)))
            return 0;
        if (mode == kOpenRead)
            return FailOpen((text ? "File Open Error for Reading : " : "File Open Error for Reading: ") +
                            std::to_string(cause));
        return FailOpen("File Creation Error : " + std::to_string(cause));
    }
    file.reset(f);
    m_OpenPaths[f] = path;
    return 1;
}

int CReport::OpenFileQuietly(platform::CrtFilePtr& file, const std::string& path, int mode, bool text) {
    file.reset();
    platform::CrtFile* f = reportfiles::OpenInMode(path, mode, text);
    if (f == nullptr) return 0;
    file.reset(f);
    m_OpenPaths[f] = path;
    return 1;
}

int CReport::OpenTextFile(platform::CrtFilePtr& file, const std::string& path, int mode) {
    return OpenFile(file, path, mode, true);
}

int CReport::OpenBinaryFile(platform::CrtFilePtr& file, const std::string& path, int mode) {
    return OpenFile(file, path, mode, false);
}

int CReport::WriteText(platform::CrtFilePtr& file, const char* text, size_t length) {
    return WriteBytes(file, text, length);
}

int CReport::WriteBytes(platform::CrtFilePtr& file, const void* bytes, size_t count) {
    if (!file) return 0;
    errno = 0;
    // Flushed at once, so that a full disk is seen at the write that met it.
    if (platform::FWrite(bytes, 1, count, file.get()) != count || platform::FFlush(file.get()) != 0) {
        OnWriteFailed(file.get(), errno);
        return 0;
    }
    return 1;
}

void CReport::OnWriteFailed(platform::CrtFile* file, int error) {
    if (m_WritingComplete >= 0) m_Complete[m_WritingComplete] = 0;
    if (m_WriteFailed) return;
    m_WriteFailed = true;
    const auto at = m_OpenPaths.find(file);
    const std::string path = at == m_OpenPaths.end() ? std::string() : at->second;
    const std::string text = "Report \"" + m_WritingTitle + "\" could not be written to " + path + ": " +
                             (error != 0 ? std::strerror(error) : "the write failed") + ".";
    CUtility::WriteAppLog(text);
    ShowBox(text, kFileError, MB_OK);
}

void CReport::CopyReportFile(const std::string& destination, const std::string& source) {
    // Failures are not reported: the printing that follows finds no copy.
    platform::ExpandCopyFile(source, destination);
}

void CReport::PurgeOldReports(int16_t code, int userType) {
    struct PurgeRow {
        int16_t code;
        bool marketOneOnly;
        const char* dealer4[2];  // user type 4
        const char* dealer5[2];  // user type 5
        const char* any[2];
    };
    static const PurgeRow kRows[] = {
        {TC_REPORT_OPEN_ORDERS, false, {"COO", "COD"}, {"BOO", "BOD"}, {}},
        {TC_REPORT_ORDER_LOG, false, {"COL", "CLD"}, {"BOL", "BLD"}, {}},
        {TC_REPORT_TRADES_TODAY, false, {"CTD", "CTT"}, {"BTD", "BTT"}, {}},
        {TC_REPORT_SPREAD_ORDER_LOG, true, {"CSPL", "CSLD"}, {"BSPL", "BSLD"}, {}},
        {TC_REPORT_SPREAD_TRADES_TODAY, true, {"CSPT", "CSTT"}, {"BSPT", "BSTT"}, {}},
        {TC_BHAV_INTERIM, false, {}, {}, {"MS", "MD"}},
        {TC_BHAV_SECURITY, false, {}, {}, {"MS", "MD"}},
        {TC_BHAV_INDEX, false, {}, {}, {"IN", "ID"}},
        {TC_BHAV_SPREAD, false, {}, {}, {"SMS", "SMD"}},
    };
    for (const PurgeRow& row : kRows) {
        if (row.code != code || (row.marketOneOnly && m_Market != 1)) continue;
        const char* const* extensions = row.any[0]      ? row.any
                                        : userType == 4 ? row.dealer4
                                        : userType == 5 ? row.dealer5
                                                        : nullptr;
        if (extensions == nullptr) return;
        PurgeOldFiles(extensions[0]);
        PurgeOldFiles(extensions[1]);
        return;
    }
}

int CReport::PurgeOldFiles(const std::string& extension) {
    const std::string folder = GetReportFolder(m_Market);
    std::vector<platform::FindEntry> found = platform::FindFiles(folder + "*." + extension);
    std::vector<std::string> names;
    for (const platform::FindEntry& e : found) {
        if (e.isFolder) continue;
        names.push_back(e.name);
        if (names.size() == kPurgeListed) break;
    }
    if (names.size() < kPurgeKeep) return 1;
    const std::time_t now = static_cast<std::time_t>(GetReportHost().NowUnix());
    std::tm local{};
    localtime_r(&now, &local);
    const int month = local.tm_mon + 1;
    int oldest = -1;
    int oldestKey = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const int key = PurgeKey(names[i], month);
        if (key < 0) continue;
        if (oldest < 0 || key < oldestKey) {
            oldest = static_cast<int>(i);
            oldestKey = key;
        }
    }
    if (oldest >= 0) platform::DeleteFile(folder + names[oldest]);
    return 1;
}
