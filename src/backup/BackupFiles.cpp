// The files of a run: each category's temporary file in the work folder and
// its destination, which is replaced whole, never written in place.
#include <cerrno>
#include <string>
#include <vector>

#include "backup/CFOOnlineBackup.h"
#include "backup/TextIds.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/sys/WholeFile.h"
#include "platform/window/MessageBox.h"

using namespace backup;

namespace {

bool IsSpaceError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// The folder of a drive-letter path, with its backslash.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes all of the bytes and pushes them to the system, so that a failure
// is seen here with its errno rather than at the close.
bool WriteAll(platform::CrtFile* f, const char* bytes, size_t length, int& error) {
    errno = 0;
    if (length != 0 && platform::FWrite(bytes, 1, length, f) != length) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    if (platform::FFlush(f) != 0) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

constexpr int kCopyOrder[] = {kCategoryOrder, kCategoryTrade, kCategorySpread};

}  // namespace

int CFOOnlineBackup::NoDataCode(int category) const {
    return category == kCategoryOrder ? kBackupNoOrders : category == kCategoryTrade ? kBackupNoTrades : kBackupNoSpreads;
}

void CFOOnlineBackup::NoteWriteError(int error, int) {
    if (IsSpaceError(error)) m_DiskFull = true;
}

bool CFOOnlineBackup::PrepareCategory(int category) {
    m_DestinationWritable[category] = false;
    platform::CrtFilePtr temp(platform::FOpen(TempPath(category), "wb"));
    if (!temp) return false;
    temp.reset();
    // The destination is only tried here: it is replaced whole when the run
    // copies, so its old content stays until then.
    const std::string destination = DestinationPath(category);
    platform::CrtFilePtr file(platform::OpenFile(destination, platform::kFileWrite | platform::kFileCreate));
    m_DestinationWritable[category] = file != nullptr;
    return true;
}

void CFOOnlineBackup::FlushLines(int category, const std::string& lines) {
    if (lines.empty()) return;
    uint64_t free = 0;
    if (m_pLink->FreeBytes(m_WorkFolder, free) && free <= lines.size()) {
        m_DiskFull = true;
        return;
    }
    platform::CrtFilePtr temp(platform::FOpen(TempPath(category), "ab"));
    if (!temp) return;
    int error = 0;
    if (!WriteAll(temp.get(), lines.data(), lines.size(), error)) NoteWriteError(error, category);
}

void CFOOnlineBackup::FlushOrderTradeLines() {
    FlushLines(kCategoryOrder, m_OrderLines);
    FlushLines(kCategoryTrade, m_TradeLines);
}

void CFOOnlineBackup::FlushSpreadLines() { FlushLines(kCategorySpread, m_SpreadLines); }

int CFOOnlineBackup::CreateBackup() {
    static const UINT kNoDataText[kCategoryCount] = {kTextNoTradeForBackup, kTextNoOrderForBackup,
                                                     kTextNoSpreadForBackup, 0, 0};
    if (m_DiskFull) return kBackupDiskFull;
    const bool selected[kCategoryCount] = {m_OrderTradeMode == kModeTrades || m_OrderTradeMode == kModeBoth,
                                           m_OrderTradeMode == kModeOrders || m_OrderTradeMode == kModeBoth,
                                           m_SpreadSelected != 0, false, false};
    int64_t lengths[kCategoryCount] = {};
    int noData = 0;
    bool hasData = false;
    for (int c : kCopyOrder) {
        if (!selected[c]) continue;
        platform::CrtFilePtr temp(platform::FOpen(TempPath(c), "rb"));
        if (!temp) return NoDataCode(c);
        lengths[c] = platform::FLength(temp.get());
        if (lengths[c] > 0) {
            hasData = true;
            continue;
        }
        lengths[c] = 0;
        noData = NoDataCode(c);
        if (!m_Silent) m_pLink->ShowMessage(platform::StringText(kNoDataText[c]), MB_OK | MB_ICONERROR);
        const bool only = c == kCategorySpread || (c == kCategoryOrder && m_OrderTradeMode == kModeOrders) ||
                          (c == kCategoryTrade && m_OrderTradeMode == kModeTrades);
        if (only) {
            // The user agreed to replace the old file: an OK run leaves it empty.
            if (!m_Silent && m_DestinationWritable[c]) platform::ReplaceWholeFile(DestinationPath(c), "", 0);
            return noData;
        }
    }
    // Each destination is written whole beside the old one before the rename:
    // the file system needs room for the whole new file.
    uint64_t needed = 0;
    std::string folder;
    for (int c : kCopyOrder) {
        if (!selected[c] || lengths[c] == 0) continue;
        uint64_t old = 0;
        if (m_Silent) platform::FileSize(DestinationPath(c), old);
        needed += old + static_cast<uint64_t>(lengths[c]);
        folder = FolderOf(DestinationPath(c));
    }
    uint64_t free = 0;
    if (needed > 0 && m_pLink->FreeBytes(folder, free) && free <= needed) return kBackupDiskFull;
    for (int c : kCopyOrder) {
        if (!selected[c]) continue;
        const int r = CopyCategory(c, lengths[c]);
        if (r != kBackupDone) return r;
    }
    return hasData ? kBackupDone : noData;
}

int CFOOnlineBackup::CopyCategory(int category, int64_t tempLength) {
    static const int kReadCode[kCategoryCount] = {kBackupTradeTempUnreadable, kBackupOrderTempUnreadable,
                                                  kBackupSpreadTempUnreadable, 0, 0};
    static const int kWriteCode[kCategoryCount] = {kBackupTradeFileUnwritable, kBackupOrderFileUnwritable,
                                                   kBackupSpreadFileUnwritable, 0, 0};
    if (!m_DestinationWritable[category]) return kWriteCode[category];
    platform::CrtFilePtr temp(platform::FOpen(TempPath(category), "rb"));
    if (!temp) return kReadCode[category];
    // A timer run adds its lines to what the file holds; with none, the file
    // stays as it is.
    if (m_Silent && tempLength == 0) return kBackupDone;
    const std::string destination = DestinationPath(category);
    int error = 0;
    auto copy = [&](platform::CrtFile* from, platform::CrtFile* to) {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const size_t n = platform::FRead(buffer.data(), 1, buffer.size(), from);
            if (n == 0) return platform::FError(from) == 0 || (error = EIO, false);
            if (!WriteAll(to, buffer.data(), n, error)) return false;
        }
    };
    const bool replaced = platform::ReplaceWholeFile(destination, [&](platform::CrtFile* to) {
        if (m_Silent && platform::FileExists(destination)) {
            platform::CrtFilePtr old(platform::FOpen(destination, "rb"));
            if (!old) {
                error = EIO;
                return false;
            }
            if (!copy(old.get(), to)) return false;
        }
        return copy(temp.get(), to);
    });
    if (replaced) return kBackupDone;
    if (error == 0) error = errno;
    return IsSpaceError(error) ? kBackupDiskFull : kWriteCode[category];
}
