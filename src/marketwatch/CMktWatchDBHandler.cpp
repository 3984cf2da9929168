/*
 * Keeps a market's watch rows in step between the grid, the user database and a tab-separated
 * definition file. At window creation the watch list is read first, because the check and the
 * rebuild of the stored rows both work from it; stored rows that fail the check are cleared and
 * loaded again from the file. While the window lives, messages bring in grid rows, single rows and
 * broadcast values, which go to the database. The definition file is written from the database,
 * not from the grid, so rows must be stored before a save. The watch list is shared state: it is
 * copied or changed under MarketWatchLock, and slow work is done on copies.
 */
#include "marketwatch/CMktWatchDBHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "app/UserLayout.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractFamilyTypes.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/WatchRows.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"
#include "runtime/CUtility.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/MarketWatchNumbers.h"
#include "ui/CGridCtrl.h"

using namespace mwbcast;

IMPLEMENT_DYNCREATE(CMktWatchDBHandler, CMDIChildView)

BEGIN_MESSAGE_MAP(CMktWatchDBHandler, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MW_STORE, OnMwStore)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_SAVE_USER_SETTINGS, OnSaveUserSettings)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

namespace {

constexpr const char kFileName[] = "KorvexMW";
constexpr int kWrittenVersion = 101;
// A watch's positions are laid out as 0 to 499. A listed row count may be anything from 0 to 500;
// a count outside that range makes CheckStoredWatches ask for a rebuild.
constexpr int kRowsPerWatch = 500;
constexpr int kSpareWatchRecords = 500;
// User-database files: compositions (5, 38, 39) and watch records (6, 40).
constexpr int16_t kRebuildFiles[] = {6, 40, 5, 38, 39};
constexpr int16_t kCompositionFiles[] = {5, 38, 39};

using Lock = std::lock_guard<std::recursive_mutex>;

// Rows of these kinds are identified by two tokens. Only for them do first_value (the second
// token) and second_value (a flag) carry something; other kinds store 0 in both.
bool Pair(int kind) { return kind == 5 || kind == 7; }

// A cell's number scaled into a 32-bit field, truncated toward zero and held
// to the field's range.
int32_t Scaled(double value, double factor) {
    // The division by 10 makes a factor of 1000 keep two decimals and 100000000 keep seven. With
    // 1000, 2.509 becomes 250.9 and is stored as 250; with 100000000, 12.5 is stored as 125000000,
    // and values above about 214.748 are held at INT32_MAX.
    const double v = std::trunc(value * factor / 10.0);
    // Only NaN differs from itself. It has to leave here, since clamp would pass it on and
    // converting it to an integer is undefined.
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// The listed watches in list order, up to the entry numbered 0.
std::vector<MARKET_WATCH_ENTRY> ListedWatches() {
    // Returns a copy, so callers can loop over database calls without holding the lock. A closed
    // watch has a negative number and does not end the list; only 0 does.
    Lock lock(MarketWatchLock);
    std::vector<MARKET_WATCH_ENTRY> out;
    for (const auto& e : MarketWatchEntries) {
        if (e[0] == 0) break;
        out.push_back(e);
    }
    return out;
}

// Builds a composition from zeroed memory, so fields not named here are 0. The second argument is
// the position within the watch, not the grid's own row index.
ldb_watch_composition Entry(int16_t watch, int16_t row, int32_t token, int16_t kind, int32_t second, int32_t flag) {
    ldb_watch_composition c{};
    c.watch_number = watch;
    c.entry_number = row;
    c.token = token;
    c.entry_type = kind;
    c.first_value = second;
    c.second_value = flag;
    return c;
}

// Pads short text with zero bytes. Text of N characters or more fills the field without a
// terminator, so a reader must stop at N and not rely on a closing zero.
template <size_t N>
void PutText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// A line of six decimal integers separated by tabs, and nothing else.
bool ParseRow(const char* line, int v[6]) {
    int used = 0;
    // %n is not counted in sscanf's result, so 6 means that all the numbers were read and that
    // used holds the offset just after them. The scan of the tail then refuses a seventh column or
    // a fraction: "...\t12.5" reads 12 and fails on the point. On failure v may be partly filled.
    if (std::sscanf(line, "%d\t%d\t%d\t%d\t%d\t%d%n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &used) != 6) return false;
    for (const char* p = line + used; *p; ++p)
        if (*p != '\r' && *p != '\n' && *p != ' ' && *p != '\t') return false;
    return true;
}

}  // namespace

CMktWatchDBHandler::CMktWatchDBHandler() : m_pSession(GetAppSession()) {}

CMktWatchDBHandler::CMktWatchDBHandler(CAppSession& session) : m_pSession(&session) {}

// Null without a session; callers test the result before they use it.
CKorvexDB* CMktWatchDBHandler::Db() const { return m_pSession ? m_pSession->m_pDatabase : nullptr; }

int CMktWatchDBHandler::CurrentMarket() const { return m_pSession ? m_pSession->GetCurrentMarket() : 0; }

std::string CMktWatchDBHandler::DefinitionFilePath(int market, bool reading) const {
    return DefinitionFilePath(m_pSession, market, reading);
}

// Reading and writing can name different files. For user types 1 and 2 the rows are read from the
// file under m_DealerId, while saving goes to the one under m_UserId, so such a user's save does
// not replace the file it loads from. Without a session the id is 0.
std::string CMktWatchDBHandler::DefinitionFilePath(const CAppSession* session, int market, bool reading) {
    int id = 0;
    if (session) {
        const CMarketSession& s = session->GetMarketSession(market);
        id = reading && (s.m_DealerUserType == 1 || s.m_DealerUserType == 2) ? s.m_DealerId : s.m_UserId;
    }
    return CUtility::GetPath(static_cast<int16_t>(market), 13) + "\\MW-" + std::to_string(id) +
           CAppSession::GetMarketSuffix(market) + ".dat";
}

// Replaces the shared list with the stored panes and returns ReadPaneInfo's answer, which
// PrepareStore takes as "a list exists" when it is not 0.
int CMktWatchDBHandler::ReadWatchList(int market) {
    std::vector<PANE_ENTRY> panes;
    const int stored = userlayout::ReadPaneInfo(market, panes);
    Lock lock(MarketWatchLock);
    // Every slot is reset first, so the slots after the last pane are numbered 0 and end the list
    // for ListedWatches. Panes beyond kMwWatchCount are dropped.
    MarketWatchEntries.assign(kMwWatchCount, MARKET_WATCH_ENTRY{0, -1});
    MarketWatchNames.assign(kMwWatchCount, "");
    for (size_t i = 0; i < panes.size() && i < MarketWatchEntries.size(); ++i) {
        MarketWatchEntries[i] = {panes[i].number, panes[i].second};
        MarketWatchNames[i] = panes[i].title;
    }
    return stored;
}

void CMktWatchDBHandler::WriteWatchList(int market) {
    std::vector<PANE_ENTRY> panes;
    {
        // The lock covers only the copying; the layout is written after it is released. An entry
        // without a matching name is stored with an empty title.
        Lock lock(MarketWatchLock);
        for (size_t i = 0; i < MarketWatchEntries.size(); ++i)
            panes.push_back({MarketWatchEntries[i][0], MarketWatchEntries[i][1],
                             i < MarketWatchNames.size() ? MarketWatchNames[i] : std::string()});
    }
    userlayout::WritePaneInfo(market, panes);
}

int CMktWatchDBHandler::OnCreate(LPCREATESTRUCT cs) {
    // The store is prepared only once the base class has created the window; returning -1 makes
    // the creation fail.
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    PrepareStore();
    return 0;
}

// Decides whether the rows of the last session can be kept. The list must be read first:
// CheckStoredWatches, LoadMWFile's caller test and InitWatchRecords all depend on it.
void CMktWatchDBHandler::PrepareStore() {
    const int market = CurrentMarket();
    const bool listed = ReadWatchList(market) != 0;
    const CMarketSession* s = m_pSession ? &m_pSession->GetMarketSession(market) : nullptr;
    const bool dealer = s && (s->m_DealerUserType == 1 || s->m_DealerUserType == 2);
    // The conditions are tried in order, so the stored rows are not examined when no list exists.
    // A user of type 1 or 2 rebuilds at every start, even when the stored rows pass, and so takes
    // its rows from the file again.
    if (!listed || !CheckStoredWatches() || dealer) {
        if (CKorvexDB* db = Db())
            for (int16_t file : kRebuildFiles) db->InitializeFile(file, 1, static_cast<int16_t>(market), 1, 0);
        if (listed) LoadMWFile();
        InitWatchRecords();
    }
    if (TempFileExists(market)) DeleteTempFile(market);
}

// Returns 1 when the stored rows can be kept and 0 when they must be rebuilt. A missing
// composition is no reason to rebuild; a composition whose watch record is missing is.
int CMktWatchDBHandler::CheckStoredWatches() {
    CKorvexDB* db = Db();
    const std::vector<MARKET_WATCH_ENTRY> watches = ListedWatches();
    if (!db || watches.empty()) return 0;
    const auto market = static_cast<int16_t>(CurrentMarket());
    ldb_watch_composition any{};
    if (db->IsCompEmpty(&any, market) != 0) return 0;
    for (const auto& w : watches) {
        if (w[1] < 0 || w[1] > kRowsPerWatch) return 0;
        for (int row = 0; row < w[1]; ++row) {
            ldb_watch_composition c{};
            if (db->GetWatchComposition(static_cast<int16_t>(w[0]), static_cast<int16_t>(row), &c, market) != 0)
                continue;
            // Blank positions have nothing to look up, and rows of kind 6 are stored without a
            // watch record by OnStoreRows, so requiring one here would force a rebuild each time.
            if (c.token == 0 || c.entry_type == -1 || c.entry_type == 6) continue;
            ldb_watch_record r{};
            if (db->GetWatchRecord(c.token, c.entry_type, c.first_value, &r, market) != 0) return 0;
        }
    }
    return 1;
}

// Lays out blank records so that each watch accounts for 500 positions: one placeholder for each
// listed row and free records for the rest. Two watches of 3 and 10 rows give 13 placeholders and
// 497 + 490 = 987 free records, 1000 in all.
void CMktWatchDBHandler::InitWatchRecords() {
    CKorvexDB* db = Db();
    if (!db) return;
    const auto market = static_cast<int16_t>(CurrentMarket());
    db->AddWatchRecordPlaceholders(kSpareWatchRecords, market);
    const std::vector<MARKET_WATCH_ENTRY> watches = ListedWatches();
    // At least two watches' worth of records is laid out, so an empty list still yields 1000 free
    // ones.
    const int slots = std::max<int>(static_cast<int>(watches.size()), 2);
    std::vector<ldb_watch_composition> placeholders, free;
    for (int j = 0; j < slots; ++j) {
        int rows = 0;
        if (j < static_cast<int>(watches.size())) {
            rows = std::clamp(watches[j][1], 0, kRowsPerWatch);
            for (int k = 0; k < rows; ++k)
                placeholders.push_back(Entry(static_cast<int16_t>(watches[j][0]), static_cast<int16_t>(k), -1, 0, 0, 0));
        }
        for (int k = rows; k < kRowsPerWatch; ++k) free.push_back(Entry(-1, 0, -1, 0, 0, 0));
    }
    // A refused lock leaves the rows of the last start; the next start rebuilds.
    if (db->WriteWatchCompositions(placeholders, market, 0) < 0 ||
        db->WriteWatchCompositions(free, market, 1) < 0)  // free records share the key (-1, 0)
        CUtility::WriteAppLog("Market watch store: the blank watch rows not stored");
}

// Tells whether the instrument of a row still exists in the database, in the table that fits its
// kind. Kinds 5 and 7 are looked up by both tokens, the others by the first alone. Without a
// database nothing resolves, and LoadMWText then keeps no row.
bool CMktWatchDBHandler::Resolves(const ldb_watch_composition& e) const {
    CKorvexDB* db = Db();
    if (!db) return false;
    switch (e.entry_type) {
    case 5: {
        ldb_spdcontract_info spread{};
        return db->GetSpdContractInfo(e.token, e.first_value, &spread) == 0;
    }
    case 6: {
        ldb_asset_info asset{};
        return db->GetAssetInfoFromDB(e.token, &asset) == 0;
    }
    case 7: {
        ldb_crosscurrency_info cross{};
        return db->GetCrossCurrencyContractInfo(e.token, e.first_value, &cross) == 0;
    }
    default: {
        // Kinds 2 to 4 are contracts too: they resolve as kind 1 does.
        ldb_security_info contract{};
        return db->GetSecurityInfoByToken(e.token, &contract) == 0;
    }
    }
}

// A file that cannot be opened leaves the store as it is. It is read in binary, so a carriage
// return stays at the end of a line; ParseRow accepts it there.
void CMktWatchDBHandler::LoadMWFile() {
    std::unique_ptr<platform::CrtFile, platform::CrtFileCloser> file(
        platform::FOpen(DefinitionFilePath(CurrentMarket(), true), "rb"));
    if (!file) return;
    std::string text;
    char chunk[4096];
    for (size_t n; (n = platform::FRead(chunk, 1, sizeof chunk, file.get())) > 0;) text.append(chunk, n);
    LoadMWText(text);
}

// Checks the header line, then turns each row into a composition. A row that does not parse, is
// not valid or names an instrument the database lacks is skipped alone; the rows after it are
// still read.
void CMktWatchDBHandler::LoadMWText(std::string_view text) {
    CKorvexDB* db = Db();
    const int market = CurrentMarket();
    char line[256];
    size_t at = 0;
    // As a file's lines are read with a buffer of 256: up to the line feed,
    // at most 255 characters.
    auto nextLine = [&] {
        if (at >= text.size()) return false;
        size_t n = 0;
        // One byte is kept for the terminator. A longer line is delivered in pieces: 300
        // characters come as 255 and then 45, each parsed as a line of its own.
        while (n + 1 < sizeof line && at < text.size()) {
            line[n++] = text[at++];
            if (line[n - 1] == '\n') break;
        }
        line[n] = 0;
        return true;
    };
    if (!nextLine()) return;
    char name[17] = {};
    int version = 0;
    // The width of 16 leaves room for the terminator in the 17-byte buffer.
    if (std::sscanf(line, "%16s\t%d", name, &version) != 2 || std::strcmp(name, kFileName) != 0) return;
    if (version != 100 && version != 101) return;  // no row of another version is read
    std::vector<ldb_watch_composition> entries;
    while (nextLine()) {
        int v[6];
        if (!ParseRow(line, v)) continue;
        ldb_watch_composition e{};
        if (version == 101) {
            e = Entry(static_cast<int16_t>(v[0]), static_cast<int16_t>(v[1]), v[3], static_cast<int16_t>(v[2]), v[4],
                      v[5]);
        } else {
            // In version 100 watch, position, kind and token stand one column further right, and
            // the first column is not carried over. There is no flag column, so a kind 5 row gets
            // flag 1; other kinds get 0 for both the second token and the flag.
            const bool spread = v[3] == 5;
            e = Entry(static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2]), v[4], static_cast<int16_t>(v[3]),
                      spread ? v[5] : 0, spread ? 1 : 0);
        }
        if (v[0] < INT16_MIN || v[0] > INT16_MAX || v[1] < INT16_MIN || v[1] > INT16_MAX) continue;
        if (!CUtility::IsValidMarketWatchRow(&e)) continue;
        if (e.entry_type == 6) e.first_value = 0;
        if (!Resolves(e)) continue;
        entries.push_back(e);
    }
    if (db && !entries.empty() && db->WriteWatchCompositions(entries, static_cast<int16_t>(market), 0) < 0)
        CUtility::WriteAppLog("Market watch store: the rows of the definition file not stored");
}

// Writes the rows in the version 101 layout that LoadMWText reads, and returns 1 when the new file
// is in place and 0 when it is not.
int CMktWatchDBHandler::SaveMWFile(int market) {
    const std::string path = DefinitionFilePath(market, false);
    const std::string folder = CUtility::GetPath(static_cast<int16_t>(market), 13);
    if (!platform::FileExists(path) && !platform::FolderExists(folder)) platform::CreateFolderTree(folder);
    // The file is what the store rebuilds from: it is replaced whole, so a
    // full disk keeps the old one.
    CKorvexDB* db = Db();
    const bool stored = platform::ReplaceWholeFile(path, [&](platform::CrtFile* file) {
        char name[16] = {};
        std::memcpy(name, kFileName, sizeof kFileName - 1);
        // Once a print fails, written stays false: the loops print nothing more, and the false
        // result tells ReplaceWholeFile not to put the partial file in place.
        bool written = platform::FPrintf(file, "%s\t%d\n", name, kWrittenVersion) >= 0;
        for (const auto& w : ListedWatches()) {
            for (int j = 0; written && db && j < w[1] && j <= kRowsPerWatch; ++j) {
                ldb_watch_composition c{};
                // A closed watch is listed negated; its rows stand under its number.
                if (db->GetWatchComposition(static_cast<int16_t>(std::abs(w[0])), static_cast<int16_t>(j), &c,
                                            static_cast<int16_t>(market)) != 0)
                    continue;
                // Leaves out blank positions, both the placeholders (token -1, kind 0) and the
                // erased rows (token 0, kind -1). Positions in the file may therefore have gaps,
                // which is why each line carries its own.
                if (c.token <= 0 || c.entry_type <= 0) continue;
                const bool pair = Pair(c.entry_type);
                written = platform::FPrintf(file, "%d\t%d\t%d\t%d\t%d\t%d\n", c.watch_number, j, c.entry_type, c.token,
                                            pair ? c.first_value : 0, pair ? c.second_value : 0) >= 0;
            }
        }
        return written;
    });
    // Done after a failed write too, because the earlier file may still be there.
    if (platform::FileExists(path)) platform::SetReadOnly(path, true);
    if (!stored) {
        CUtility::WriteAppLog("Market watch store: the definition file " + path +
                              " could not be written; the earlier one is kept");
        return 0;
    }
    return 1;
}

// Builds the record of one grid row from its cells and row data. What is filled depends on the
// kind: pairs get the spread, second token and column 2 text; kinds other than pairs and 6 get the
// indicator, open interest and change fields. Whatever is not filled stays 0.
ldb_watch_record CMktWatchDBHandler::RecordFromRow(CGridCtrl& grid, int row, int kind, int32_t token,
                                                   int32_t second) const {
    ldb_watch_record r{};
    // The values as the row holds them, read as their texts show them; a grid
    // without the watch's rows (or a cell typed in) reads its own texts.
    const auto* held = dynamic_cast<const CWatchRows*>(grid.GetRowSource());
    static const CWatchRows kNone;
    const CWatchRows& rows = held ? *held : kNone;
    std::string scratch;
    auto text = [&](int col) { return std::string(rows.Text(grid, row, col, scratch)); };
    const bool pair = Pair(kind);
    const bool plain = !pair && kind != 6;
    auto times7 = [&](int col) { return Scaled(rows.Number(grid, row, col), 100000000.0); };
    auto times100 = [&](int col) { return Scaled(rows.Number(grid, row, col), 1000.0); };
    auto integer = [&](int col) { return rows.Integer(grid, row, col); };
    r.token = token;
    // Row data 1 packs two values: the low four bits are the kind, the next four go to
    // row_field_40. 0x21 gives kind 1 and 2 for row_field_40.
    r.entry_type = static_cast<int16_t>(grid.GetRowData(row, 1) & 0x0F);
    PutText(r.instrument_name, text(0));
    PutText(r.symbol, text(1));
    if (!pair) {
        PutText(r.row_text_29, text(4));
        r.strike = times7(3);
    }
    if (plain) {
        r.row_field_40 = static_cast<int16_t>((grid.GetRowData(row, 1) >> 4) & 0x0F);
        // Offset 44: the LTP indicator's first character (0 for an empty cell).
        const std::string mark = text(22);
        // Three cases are kept apart: a space when the cell lies outside the grid, 0 when it is
        // empty, otherwise its first character.
        r.row_flags[2] = grid.IsValidRow(row) && grid.IsValidColumn(22) ? (mark.empty() ? 0 : mark[0]) : ' ';
    }
    r.row_numbers_48[0] = integer(9);
    r.row_numbers_48[1] = times7(11);
    r.row_numbers_48[2] = integer(14);
    r.row_numbers_48[3] = times7(12);
    r.row_numbers_48[4] = times7(15);
    if (plain) r.row_numbers_48[6] = integer(25);  // 72: open interest
    r.row_numbers_48[7] = integer(21);               // 76: traded quantity
    if (plain) {
        // A change of 1.25 is stored as 125. row_number_144 takes the full number; the two 16-bit
        // fields can hold it only up to 327.67.
        const int32_t change = times100(23);
        r.row_field_84 = static_cast<int16_t>(change);
        r.row_field_88 = static_cast<int16_t>(change);
        r.row_number_144 = change;
        const std::string money = text(20);
        // Codes: 0 for an empty cell, 1 for ITM, 3 for OTM and 2 for other text. It is copied in
        // by byte offset, so this line depends on the record's layout staying as it is.
        const int16_t code = money.empty() ? 0 : money == "ITM" ? 1 : money == "OTM" ? 3 : 2;
        std::memcpy(reinterpret_cast<char*>(&r) + 86, &code, sizeof code);
        r.row_value_120 = rows.Number(grid, row, 29);
    }
    r.row_numbers_92[1] = times7(27);  // 96: high
    r.row_numbers_92[2] = times7(28);  // 100: low
    // For a pair whose token is 1001 or higher the price change is left at 0.
    if (!(pair && token >= 1001)) r.row_numbers_92[3] = times7(24);  // 104: price change
    r.row_value_136 = 0.0;
    if (pair) {
        const std::string spread = text(19);
        // The largest integer marks an empty cell, so that it differs from a spread that really is
        // 0.
        const int32_t value = spread.empty() ? 2147483647 : times7(19);
        std::memcpy(reinterpret_cast<char*>(&r) + 152, &value, sizeof value);
        r.value = second;
        PutText(r.text, text(2));
    }
    return r;
}

// Serves three requests, tried in this order: reload the rows from the file, delete a watch's
// rows, or store a range of grid rows. Only the last needs a grid. A reload clears the composition
// files but leaves the watch records.
LRESULT CMktWatchDBHandler::OnStoreRows(const MW_STORE_REQUEST& q, CGridCtrl* grid) {
    CKorvexDB* db = Db();
    const int16_t market = q.market;
    if (q.reload) {
        if (db)
            for (int16_t file : kCompositionFiles) db->InitializeFile(file, 1, market, 1, 0);
        LoadMWFile();
        return 1;
    }
    if (q.delete_flag) {
        const int count = CUtility::GetMarketWatchValue(q.watch);  // -1: not listed, nothing rewritten
        for (int p = q.first_row; db && p < count; ++p) {
            // Each position is found by its old watch number and overwritten with one that belongs
            // to no watch. With first_row 2 and 5 listed rows, positions 2, 3 and 4 are released.
            // The count has to be fetched before the list entry is changed below.
            const ldb_watch_composition gone = Entry(-1, static_cast<int16_t>(p), 0, -1, 0, 0);
            int16_t status = 0;
            db->UpdateWatchComposition(static_cast<int16_t>(q.watch), static_cast<int16_t>(p), &gone, &status, market, 0);
        }
        if (count >= 0) CUtility::SetMarketWatchEntry(q.watch, -1);
        return 1;
    }
    if (!grid) return 1;
    // Compositions are stored by display position: p is the position, order[p] the grid row that
    // holds the data. Sorting the grid therefore changes what is stored at a position.
    const std::vector<int>& order = grid->GetRowOrder();
    int lastUsed = 0;
    for (int p = 0; p < static_cast<int>(order.size()); ++p)
        if (grid->GetRowData(order[p], 0) != 0) lastUsed = p;
    // Positions stored before and now empty are rewritten too: an erased row
    // past the last used one would otherwise come back with the next rows.
    const int stored = CUtility::GetMarketWatchValue(q.watch);
    int first = q.first_row;
    int end = std::min(std::max(lastUsed, stored - 1), q.last_row);
    // A range starting past the last position to store is turned round rather than dropped. With
    // the last used position 2, 3 stored rows, first_row 5 and last_row 9, end becomes 2 and
    // positions 2 to 5 are rewritten, as far as the grid has them.
    if (first > end) std::swap(first, end);
    first = std::max(first, 0);
    for (int p = first; p <= end && p < static_cast<int>(order.size()); ++p) {
        const int r = order[p];
        const int32_t token = grid->GetRowData(r, 0);
        // Starts as an erased row. If the grid row has no token this is what gets stored, which
        // overwrites whatever the position held before.
        ldb_watch_composition c = Entry(static_cast<int16_t>(q.watch), static_cast<int16_t>(p), 0, -1, 0, 0);
        if (token != 0) {
            const int kind = grid->GetRowData(r, 1) & 0x0F;
            const int32_t second = Pair(kind) ? grid->GetRowData(r, 2) : 0;
            const int32_t flag = Pair(kind) ? grid->GetRowData(r, 4) : 0;
            c = Entry(static_cast<int16_t>(q.watch), static_cast<int16_t>(p), token, static_cast<int16_t>(kind), second,
                      flag);
            if ((q.mark || q.save) && kind != 6 && db) {
                const ldb_watch_record w = RecordFromRow(*grid, r, kind, token, second);
                db->WriteWatchRecord(token, static_cast<int16_t>(kind), second, &w, market, 1);
            }
        }
        int16_t status = 0;
        if (db) db->UpdateWatchComposition(static_cast<int16_t>(q.watch), static_cast<int16_t>(p), &c, &status, market, 1);
    }
    // A marked watch is listed under its negated number, which SaveMWFile turns back to find the
    // rows. Otherwise the count is the last used position plus one, so blank rows in between are
    // counted: used rows 0 and 7 give 8. A grid with no used row is listed with 1.
    if (q.mark) CUtility::SetMarketWatchEntry(-std::abs(q.watch), 0);
    else CUtility::SetMarketWatchEntry(q.watch, lastUsed + 1);
    // The current market's file is written when the window is destroyed, so only another market's
    // is saved here. It must follow the loop above, because the save reads the rows back from the
    // database.
    if (q.save && market != CurrentMarket()) SaveMWFile(market);
    WriteWatchList(market);
    return 1;
}

// Stores one row handed over in a pooled message. The message is released here whether or not the
// row was stored, so the sender must not use it afterwards.
void CMktWatchDBHandler::ShowView(WPARAM wParam, LPARAM pooledRow) {
    uint8_t* data = nullptr;
    CUtility::LockMessage(pooledRow, reinterpret_cast<void**>(&data), 1);
    const size_t length = HIWORD(wParam);
    // The high word is the sender's length, and 0 means none was given. A stated length shorter
    // than a composition is refused, since the copy below reads a whole one.
    if (data && (length == 0 || length >= sizeof(ldb_watch_composition))) {
        ldb_watch_composition in{};
        std::memcpy(&in, data, sizeof in);
        // The second token of both pair kinds; the flag of spread rows only.
        const ldb_watch_composition c = Entry(in.watch_number, in.entry_number, in.token, in.entry_type,
                                              Pair(in.entry_type) ? in.first_value : 0,
                                              in.entry_type == 5 ? in.second_value : 0);
        int16_t status = 0;
        if (CKorvexDB* db = Db())
            db->UpdateWatchComposition(c.watch_number, c.entry_number, &c, &status,
                                       static_cast<int16_t>(CurrentMarket()), 1);
    }
    CUtility::FreeMessage(pooledRow, 1);
}

LRESULT CMktWatchDBHandler::OnSaveSettings(WPARAM market, LPARAM mode) {
    if (mode == 1 || mode == 2 || mode == 4 || mode == 6) WriteWatchList(static_cast<int>(market));
    return 1;
}

// Stores open interest and auction values from a pooled broadcast message. The message is released
// on both ways out; the answer is 0 either way.
LRESULT CMktWatchDBHandler::OnBcastData(WPARAM wParam, LPARAM lParam) {
    uint8_t* m = nullptr;
    CKorvexDB* db = Db();
    if (!CUtility::LockMessage(lParam, reinterpret_cast<void**>(&m), 1) || !db) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    size_t length = 0;
    if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = static_cast<size_t>(node->block_size);
    if (HIWORD(wParam) != 0) length = std::min<size_t>(length, HIWORD(wParam));
    if (length >= kHeader) {
        const int16_t stated = Get16(m + kLengthOffset);
        // The usable length is the smallest of the block size, the sender's length and the one in
        // the header: 512, 300 and 200 give 200. A stated length below the header size, negative
        // ones included, gives 0, and then no code is read from the message.
        length = stated < static_cast<int16_t>(kHeader) ? 0 : std::min<size_t>(length, static_cast<size_t>(stated));
    } else {
        length = 0;
    }
    const int segment = static_cast<int>(wParam & 0xFF);
    const int16_t code = length ? Get16(m + kCodeOffset) : 0;
    // Starts a record with -1 in the listed fields. Each message type overwrites only the fields
    // it carries.
    auto oi = [](int32_t token) {
        ldb_oi_info r{};
        r.token = token;
        r.value_8 = r.value_12 = r.value_20 = r.value_24 = r.value_28 = r.value_32 = -1;
        return r;
    };
    if (code == kOpenInterest) {
        const int n = WholeRecords(Get16(m + kHeaderField12), length, kHeader, k7130Record);
        for (int i = 0; i < n; ++i) {
            uint8_t* rec = m + kHeader + static_cast<size_t>(i) * k7130Record;
            ldb_oi_info r = oi(Conv32(rec));
            r.open_interest = Conv32(rec + 4);
            if (const int answer = db->UpdateOIData(r.token, &r, 0))
                LogNotStored("7130 open interest of token " + std::to_string(r.token), answer);
        }
    } else if (code == kMarketStats && segment == 1 && length >= kRecordsOffset) {
        const int n = WholeRecords(Conv16(m + kCountOffset), length, kRecordsOffset, k7201RecordFO);
        // Every entry's open interest (the first alone would leave the rest stale).
        for (int i = 0; i < n; ++i) {
            uint8_t* rec = m + kRecordsOffset + static_cast<size_t>(i) * k7201RecordFO;
            ldb_oi_info r = oi(Conv32(rec));
            // This message has one open interest number, and it goes to both fields.
            r.value_8 = r.open_interest = Conv32(rec + 82);
            r.value_20 = r.value_24 = 0;
            if (const int answer = db->UpdateOIData(r.token, &r, 0))
                LogNotStored("7201 open interest of token " + std::to_string(r.token), answer);
        }
    } else if (code == kTickerOI && segment == 1 && length >= kRecordsOffset) {
        const int n = WholeRecords(Conv16(m + kCountOffset), length, kRecordsOffset, k7202Record);
        for (int i = 0; i < n; ++i) {
            uint8_t* rec = m + kRecordsOffset + static_cast<size_t>(i) * k7202Record;
            ldb_oi_info r = oi(Conv32(rec));
            r.open_interest = Conv32(rec + 14);
            r.value_20 = Conv32(rec + 18);
            r.value_24 = Conv32(rec + 22);
            if (const int answer = db->UpdateOIData(r.token, &r, 1))
                LogNotStored("7202 open interest of token " + std::to_string(r.token), answer);
        }
    } else if (code == kAuctionReply && segment == 1 && length >= 78 && Get16(m + kHeaderField12) == 0) {
        // The minimum of 78 bytes checked above covers the last value read below, four bytes from
        // offset 74.
        ldb_watch_record w{};
        w.token = Conv32(m + 40);
        w.entry_type = Conv16(m + 44);
        w.row_field_40 = Conv16(m + 46);
        w.row_flags[0] = (m[48] & 0x20) ? '#' : ' ';  // offsets 42 and 43
        w.row_flags[1] = (m[48] & 0x10) ? '#' : ' ';
        const size_t from[] = {50, 54, 58, 62, 66, 74};
        // The two tables are read in pairs. The bytes at message offset 70 are not taken, and
        // index 5 of the record (offset 68) stays 0.
        const int to[] = {0, 1, 2, 3, 4, 6};  // record offsets 48, 52, 56, 60, 64, 72
        for (int i = 0; i < 6; ++i) w.row_numbers_48[to[i]] = Conv32(m + from[i]);
        w.row_value_136 = 0.0;
        // Left as set when nothing is written (a refused lock, no record and no free one).
        int16_t result = kLdbNothing;
        db->UpdateWatchRecordOnBcast(w.token, w.entry_type, 0, &w, &result, static_cast<int16_t>(CurrentMarket()));
        if (result != 0)
            LogNotStored("1131 values of token " + std::to_string(w.token) + ", kind " + std::to_string(w.entry_type),
                         result);
    }
    CUtility::FreeMessage(lParam, 1);
    return 0;
}

void CMktWatchDBHandler::LogNotStored(const std::string& what, int answer) {
    // A text is logged once in this object's lifetime, which keeps a repeating broadcast from
    // flooding the log. The answer is not part of the key, so a different answer for the same text
    // is not logged again.
    if (!m_NotStoredLogged.insert(what).second) return;
    CUtility::WriteAppLog("Market watch store: " + what + " not stored (answer " + std::to_string(answer) + ")");
}

void CMktWatchDBHandler::OnDestroy() {
    // Saved before the base class handles the destruction, while the database is read through this
    // object's session.
    SaveMWFile(CurrentMarket());
    CMDIChildView::OnDestroy();
}

LRESULT CMktWatchDBHandler::OnMwStore(WPARAM wParam, LPARAM lParam) {
    // wParam carries the address of the sender's request, so the request must stay alive until the
    // handler returns. The grid in lParam may be null; OnStoreRows then serves only reloads and
    // deletions.
    const auto* request = reinterpret_cast<const MW_STORE_REQUEST*>(wParam);
    if (!request) return 1;
    return OnStoreRows(*request, reinterpret_cast<CGridCtrl*>(lParam));
}

LRESULT CMktWatchDBHandler::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    ShowView(wParam, lParam);
    return 0;
}

LRESULT CMktWatchDBHandler::OnSaveUserSettings(WPARAM wParam, LPARAM lParam) { return OnSaveSettings(wParam, lParam); }

LRESULT CMktWatchDBHandler::OnHostData(WPARAM wParam, LPARAM lParam) { return OnBcastData(wParam, lParam); }

int CMktWatchDBHandler::TempFileExists(int market) {
    return platform::FileExists(CUtility::GetPath(static_cast<int16_t>(market), 7) + "\\MWTemp.dat") ? 1 : 0;
}

// Returns 1 only when the file was really removed.
int CMktWatchDBHandler::DeleteTempFile(int market) {
    const std::string path = CUtility::GetPath(static_cast<int16_t>(market), 7) + "\\MWTemp.dat";
    platform::SetReadOnly(path, false);  // a read-only copy would stay and mark every start
    return platform::DeleteFile(path) ? 1 : 0;
}
