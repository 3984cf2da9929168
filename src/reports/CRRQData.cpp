/*
 * Keeps each user's report request file: one fixed image per market with a title, copies digit and
 * last generation time for every report. The two market classes forward to shared templates that
 * view the object's byte buffer as the market's file structure. Load fills that buffer from the
 * user's file, then takes the broadcast reports' times from the shared file, which is the one
 * named for user 0. SetCopies changes memory only, and RewriteRequestFile carries it to disk.
 * UpdateRequestFile works on the file without an object, so a loaded object sees the new time only
 * after another Load.
 */
#include "reports/CRRQData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "reports/TextIds.h"
#include "runtime/CUtility.h"

namespace {

constexpr const char* kTempName = "temp.rrq";
constexpr size_t kCmBuffer = 1908;  // the image buffer; the file image is its start
constexpr size_t kFoBuffer = 2588;

// The order counts: entry i is stored with report number i + 1, and an update for report n goes to
// slot n - 1, so the numbers must run from 1 without gaps.
const std::vector<RRQ_TABLE_ENTRY> kCmEntries = {
    {1, kTextEntryOpenOrders}, {2, kTextEntryOrderLog}, {3, kTextEntryTradesToday},
    {4, kTextEntryMarketStatistics}, {5, kTextEntryMarketIndices},
};
const std::vector<RRQ_TABLE_ENTRY> kFoEntries = {
    {1, kTextEntryOpenOrders},       {2, kTextEntryOrderLog},      {3, kTextEntryTradesToday},
    {4, kTextEntryMarketStatistics}, {5, kTextEntrySpreadOrderLog}, {6, kTextEntrySpreadTradesToday},
    {7, kTextEntryMarketIndices},    {8, kTextEntrySpreadMarketStatistics},
};
// The broadcast entries (0-based), shown to every user from the shared file.
const std::vector<int> kCmBroadcast = {3, 4};
// Slots 3, 6 and 7 are reports 4, 7 and 8: market statistics, market indices and spread market
// statistics.
const std::vector<int> kFoBroadcast = {3, 6, 7};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The request-file image of a market, over the bytes of a buffer.
template <typename File>
struct Image {
    using Entry = std::remove_reference_t<decltype(File{}.entries[0])>;
    // A view, not a copy: writes through it change the buffer, which must hold at least
    // sizeof(File) bytes.
    static File& Of(std::vector<uint8_t>& bytes) { return *reinterpret_cast<File*>(bytes.data()); }

    // Every entry fresh: its title, number, copies "1" and flag.
    static void Reset(std::vector<uint8_t>& bytes, const std::vector<RRQ_TABLE_ENTRY>& table) {
        // Clearing also sets each time to 0, which is shown as never generated.
        std::memset(bytes.data(), 0, sizeof(File));
        File& f = Of(bytes);
        f.count = static_cast<int16_t>(table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            Entry& e = f.entries[i];
            // strncpy's rule: zero-padded when shorter, no terminator at 12 or more.
            std::strncpy(e.title, platform::StringText(table[i].titleId), kRrqTitleLength);
            e.reportNumber = static_cast<uint8_t>(i + 1);
            e.copies = '1';
            e.flag = 1;
        }
    }
    // What a stored image may not say: a count past the slots, a copies
    // byte that is not a digit.
    static void Check(std::vector<uint8_t>& bytes, int16_t count) {
        File& f = Of(bytes);
        // A stored count of -1, for example, becomes the table's size. The loop below runs on the
        // caller's count, so the stored one never steers it.
        if (f.count < 0 || f.count > kRrqSlots) f.count = count;
        for (int i = 0; i < count; ++i)
            if (!IsDigit(f.entries[i].copies)) f.entries[i].copies = '1';
    }
};

// Missing and failed are kept apart because Load creates a missing file but does not write over
// one it could not read.
enum class ReadResult { kRead, kMissing, kFailed };

// Reads a stored image into the start of bytes; a short file leaves the rest zero.
ReadResult ReadImage(const std::string& path, std::vector<uint8_t>& bytes, size_t size) {
    if (!platform::FileExists(path)) return ReadResult::kMissing;
    platform::CrtFilePtr f(platform::OpenFile(path, platform::kFileRead));
    if (!f) return ReadResult::kFailed;
    std::memset(bytes.data(), 0, size);
    platform::FRead(bytes.data(), 1, size, f.get());
    // Reaching the end early is no error, so a short file counts as read; its zeroed copies bytes
    // become '1' in Check.
    return platform::FError(f.get()) ? ReadResult::kFailed : ReadResult::kRead;
}

// The image goes whole to temp.rrq beside the file, is forced to the disk
// and renamed over the file: a failure leaves the file as it was.
int WriteWholeImage(const std::string& path, const uint8_t* bytes, size_t size) {
    // The same folder as the target, so the rename does not have to cross volumes.
    const std::string temp = reportfiles::FolderOf(path) + "\\" + kTempName;
    platform::CrtFile* f = reportfiles::OpenInMode(temp, 4, false);
    if (f == nullptr) return 0;
    const bool written = platform::FWrite(bytes, 1, size, f) == size && platform::FCommit(f) == 0;
    // Closed even after a failed write, since the file must be released before it can be deleted
    // or renamed; a failed close also counts as not written.
    const bool closed = platform::FClose(f) == 0;
    if (!written || !closed) {
        CUtility::WriteAppLog("Request file " + path + " not written: " + std::strerror(errno));
        platform::DeleteFile(temp);
        return 0;
    }
    if (!platform::MoveFile(temp, path, true)) {
        CUtility::WriteAppLog("Request file " + path + " not replaced: " +
                              platform::FileErrorText(platform::LastFileError()));
        platform::DeleteFile(temp);
        return 0;
    }
    return 1;
}

template <typename File>
int LoadImage(CRRQData& d, const std::vector<int>& broadcast) {
    using I = Image<File>;
    const std::string path = d.GetRequestPath(d.m_Market);
    const ReadResult user = ReadImage(path, d.m_Image, sizeof(File));
    // On a failed read market 0 gives up and its entries show blank, while market 1 goes on with
    // fresh entries held in memory only.
    if (user == ReadResult::kFailed) {
        if (d.m_Market == 0) {
            d.m_Loaded = 0;
            return 0;
        }
        d.ResetEntries();
    } else if (user == ReadResult::kMissing) {
        d.ResetEntries();
        // Written at once because RewriteRequestFile refuses to create a file that is not there.
        if (!WriteWholeImage(path, d.m_Image.data(), sizeof(File))) {
            if (d.m_Market == 0) d.m_Loaded = 0;
            return 0;
        }
    } else {
        I::Check(d.m_Image, d.m_Count);
    }
    if (d.m_Market == 0) d.m_Loaded = 1;
    File& mine = I::Of(d.m_Image);
    // A separate buffer, so that the shared file's copies and titles cannot overwrite the user's.
    std::vector<uint8_t> shared(sizeof(File));
    if (ReadImage(d.GetSharedRequestPath(d.m_Market, 1), shared, sizeof(File)) == ReadResult::kRead) {
        // Only the times are shared: the copies are the user's own.
        const File& theirs = I::Of(shared);
        for (int i : broadcast) mine.entries[i].lastGenerated = theirs.entries[i].lastGenerated;
    } else {
        // Without a readable shared file the times in the user's own file are not shown for these
        // reports, and their copies go back to 1.
        for (int i : broadcast) {
            mine.entries[i].lastGenerated = 0;
            mine.entries[i].copies = '1';
        }
    }
    return 1;
}

template <typename File>
void EntryTexts(CRRQData& d, RRQ_ENTRY_TEXTS& texts, int index) {
    // Cleared first, so a bad index or an image that is not loaded gives blank texts rather than
    // those of an earlier row.
    texts = RRQ_ENTRY_TEXTS{};
    if (index < 0 || index >= d.m_Count) return;
    const auto& e = Image<File>::Of(d.m_Image).entries[index];
    // Only market 0 depends on m_Loaded; Load does not set it for market 1.
    const bool show = d.m_Market == 1 || d.m_Loaded == 1;
    const bool generated = d.m_Market == 1 ? e.lastGenerated > 0 : e.lastGenerated != 0;
    if (generated && show) CUtility::ExchTimeToDateTimeTextSp(e.lastGenerated, texts.date, texts.time, 1);
    if (!show) return;
    // The title comes from the table by the stored report number, not from the stored title; a
    // number the table lacks leaves it blank.
    for (int i = 0; i < d.m_Count; ++i)
        if (d.m_Table[i].reportNumber == e.reportNumber)
            std::snprintf(texts.title, sizeof texts.title, "%s", platform::StringText(d.m_Table[i].titleId));
    texts.copies[0] = e.copies;
    // '3' gives 3 and '0' gives 0; anything but a digit gives 1.
    texts.copiesValue = static_cast<int16_t>(IsDigit(e.copies) ? e.copies - '0' : 1);
}

template <typename File>
int Rewrite(CRRQData& d) {
    const std::string path = d.GetRequestPath(d.m_Market);
    if (!platform::FileExists(path)) return 0;
    File& f = Image<File>::Of(d.m_Image);
    // Titles, numbers and flags are renewed from the table; times and copies go out as they stand
    // in memory.
    for (int i = 0; i < d.m_Count; ++i) {
        std::strncpy(f.entries[i].title, platform::StringText(d.m_Table[i].titleId), kRrqTitleLength);
        f.entries[i].reportNumber = static_cast<uint8_t>(i + 1);
        f.entries[i].flag = 1;
    }
    return WriteWholeImage(path, d.m_Image.data(), sizeof(File));
}

template <typename File>
void Copies(CRRQData& d, int index, char digit) {
    // A bad index or a character that is not a digit is ignored without notice, and the old value
    // stays.
    if (index < 0 || index >= d.m_Count || !IsDigit(digit)) return;
    Image<File>::Of(d.m_Image).entries[index].copies = digit;
}

template <typename File>
void Fill(CRRQData& d, int market, const std::vector<RRQ_TABLE_ENTRY>& table, size_t buffer) {
    d.m_Market = static_cast<int16_t>(market);
    d.m_Count = static_cast<int16_t>(table.size());
    for (size_t i = 0; i < table.size(); ++i) d.m_Table[i] = table[i];
    // Until Load or ResetEntries runs the image is all zero, with report number 0 in each slot,
    // which matches no table row.
    d.m_Image.assign(buffer, 0);
}

template <typename File>
int Update(int market, int32_t userId, int reportNumber, int32_t reportTime) {
    using I = Image<File>;
    const std::vector<RRQ_TABLE_ENTRY>& table = RequestEntries(market);
    if (reportNumber < 1 || reportNumber > static_cast<int>(table.size())) return 0;
    const std::string path = ReportFolderOf(market) + RequestFileName(userId);
    std::vector<uint8_t> bytes(sizeof(File));
    // The whole image is read first so that the other reports keep their times and copies; if it
    // cannot be read, all entries start fresh.
    if (ReadImage(path, bytes, sizeof(File)) == ReadResult::kRead)
        I::Check(bytes, static_cast<int16_t>(table.size()));
    else
        I::Reset(bytes, table);
    // Report 4 is entries[3]; the range check above keeps the index inside the table.
    I::Of(bytes).entries[reportNumber - 1].lastGenerated = reportTime;
    return WriteWholeImage(path, bytes.data(), sizeof(File));
}

}  // namespace

std::string RequestFileName(int32_t userId) {
    char name[32];
    // The width of 5 is a minimum: user 42 gives TRPT00042.RRQ, user 0 TRPT00000.RRQ and user
    // 123456 TRPT123456.RRQ.
    std::snprintf(name, sizeof name, "%s%0*d%s", "TRPT", 5, static_cast<int>(userId), ".RRQ");
    return name;
}

const std::vector<RRQ_TABLE_ENTRY>& RequestEntries(int market) { return market == 1 ? kFoEntries : kCmEntries; }

int UpdateRequestFile(int market, int32_t userId, int reportNumber, int32_t reportTime) {
    if (market == 0) return Update<CM_RRQ_FILE>(market, userId, reportNumber, reportTime);
    if (market == 1) return Update<FO_RRQ_FILE>(market, userId, reportNumber, reportTime);
    return 0;
}

CRRQData::~CRRQData() = default;

// Changes only the number that paths and market rules go by; table, count and image stay as they
// were built.
void CRRQData::SetMarket(int market) { m_Market = static_cast<int16_t>(market); }

void CRRQData::LoadText(int id, char* dst, int length) {
    if (length <= 0) return;
    // Writes up to length characters and a terminator, so dst needs length + 1 bytes.
    std::snprintf(dst, static_cast<size_t>(length) + 1, "%s", platform::StringText(id));
}

int CRRQData::GetCount() { return m_Count; }

std::string CRRQData::GetSharedRequestPath(int market, int shared) {
    const std::string folder = ReportFolderOf(market);
    // Any other market gets the bare folder, with no file name.
    if (market != 0 && market != 1) return folder;
    return folder + RequestFileName(shared ? 0 : GetReportHost().GetUserId(market));
}

std::string CRRQData::GetRequestPath(int market) { return GetSharedRequestPath(market, 0); }

int CRRQData::OpenFile(platform::CrtFilePtr& file, const std::string& path, int mode) {
    // The new file is opened before the old one is let go; on failure the pointer ends up empty.
    file.reset(reportfiles::OpenInMode(path, mode, false));
    return file ? 1 : 0;
}

CCMRRQData::CCMRRQData() { Fill<CM_RRQ_FILE>(*this, 0, kCmEntries, kCmBuffer); }
int CCMRRQData::Load() { return LoadImage<CM_RRQ_FILE>(*this, kCmBroadcast); }
void CCMRRQData::ResetEntries() { Image<CM_RRQ_FILE>::Reset(m_Image, kCmEntries); }
void CCMRRQData::GetEntry(RRQ_ENTRY_TEXTS& texts, int index) { EntryTexts<CM_RRQ_FILE>(*this, texts, index); }
int CCMRRQData::RewriteRequestFile() { return Rewrite<CM_RRQ_FILE>(*this); }
void CCMRRQData::SetCopies(int index, char digit) { Copies<CM_RRQ_FILE>(*this, index, digit); }

CFORRQData::CFORRQData() { Fill<FO_RRQ_FILE>(*this, 1, kFoEntries, kFoBuffer); }
int CFORRQData::Load() { return LoadImage<FO_RRQ_FILE>(*this, kFoBroadcast); }
void CFORRQData::ResetEntries() { Image<FO_RRQ_FILE>::Reset(m_Image, kFoEntries); }
void CFORRQData::GetEntry(RRQ_ENTRY_TEXTS& texts, int index) { EntryTexts<FO_RRQ_FILE>(*this, texts, index); }
int CFORRQData::RewriteRequestFile() { return Rewrite<FO_RRQ_FILE>(*this); }
void CFORRQData::SetCopies(int index, char digit) { Copies<FO_RRQ_FILE>(*this, index, digit); }
