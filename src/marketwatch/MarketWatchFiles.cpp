// The market watch view's files and hand-overs: the CSV export and import
// with the import error log, printing into the print view's line list, the
// portfolio hand-over to the security list page, and "MWTemp.dat".
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "common/CommandIds.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/MarketWatchCsv.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"

namespace {

constexpr const char* kCsvFilter = "Comma Separated Value Files (*.csv)|*.csv||";
constexpr UINT kPrintCommand = ID_FILE_PRINT_PREVIEW;  // the print view opens its preview

// The security list page through the window registry.
class RegistryPortfolioPage : public CPortfolioPage {
public:
    int IsOpen() override { return Page() != nullptr; }
    int IsVisible() override {
        CWnd* w = Page();
        return w && w->IsWindowVisible() ? 1 : 0;
    }
    void Open() override {
        CAppSession* s = GetAppSession();
        // The command is sent, not posted, so its handler has run by the time CreatePortfolio asks
        // IsOpen again.
        if (CWnd* frame = s ? s->GetMainFrame() : nullptr; frame && frame->GetSafeHwnd())
            frame->SendMessage(WM_COMMAND, ID_SECURITY_LIST, 0);
    }
    void AddContracts(std::vector<MWPORTFDATA>& list) override {
        // The message carries a pointer to the caller's list. SendMessage returns only after the
        // handler is done, which keeps the pointer valid; a posted message would outlive the list.
        if (CWnd* w = Page()) w->SendMessage(WM_SECLIST_ADD_CONTRACTS, 0, reinterpret_cast<LPARAM>(&list));
    }

private:
    // Looked up anew on each call instead of being kept, so a page closed in the meantime gives
    // null and not a stale pointer.
    static CWnd* Page() {
        CAppSession* s = GetAppSession();
        CWnd* w = s ? s->g_WindowList.GetWindow(kKindSecurityList, 0) : nullptr;
        return w && CAppSession::IsValidWindow(w) && w->GetSafeHwnd() ? w : nullptr;
    }
};

// Not owned here. Null selects the page found through the registry, so passing null to
// SetPortfolioPage restores the default.
CPortfolioPage* g_PortfolioPage = nullptr;

CPortfolioPage& PortfolioPage() {
    static RegistryPortfolioPage page;
    return g_PortfolioPage ? *g_PortfolioPage : page;
}

void ImportBox(const char* text) { ::MessageBox(nullptr, text, "Import", MB_OK | MB_ICONERROR); }

// Clears the whole field and copies at most size - 1 bytes, so the text ends in a zero: an 8-byte
// field keeps 7 characters of a longer text. The size must be at least 1, since size - 1 would
// wrap at 0.
void PutText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

using localdb::FieldText;

// Selected ranges are display positions, while cell texts, heights and row types are asked for by
// row number. The two differ once rows are moved or sorted, so loops over a range translate here.
// The position is not checked; callers keep it inside the order.
int RowAt(const CGridCtrl& g, int pos) { return g.GetRowOrder()[static_cast<size_t>(pos)]; }
int ColAt(const CGridCtrl& g, int pos) { return g.GetColumnOrder()[static_cast<size_t>(pos)]; }

std::string TempFilePath(int market) { return CUtility::GetPath(static_cast<int16_t>(market), 7) + "\\MWTemp.dat"; }

}  // namespace

void CMarketWatch::SetPortfolioPage(CPortfolioPage* page) { g_PortfolioPage = page; }

int CMarketWatch::CountImportTitles(const std::vector<std::string>& titles) { return mwcsv::CountImportTitles(titles); }
int CMarketWatch::BookLetterToType(const std::string& letter) { return mwcsv::BookLetterToType(letter); }

// StartImport empties this file and LogImportError appends to it, so both must build the path
// here.
std::string CMarketWatch::ImportLogPath(int market) {
    return CUtility::GetPath(static_cast<int16_t>(market), 0) + "\\ImportError.log";
}

// ---- Ranges -------------------------------------------------------------------------------------------

bool CMarketWatch::HighlightRange(int range) {
    // The full and page ranges are turned into a real grid selection, which the later steps read
    // back as the range. For kRangeSelected nothing is changed and only the last test applies: it
    // reports whether a selection exists.
    CGridCtrl& g = *m_pGrid;
    if (g.GetRowCount() <= 0 || g.GetColumnCount() <= 0) return false;
    if (range == kRangeFull) {
        g.SelectRange(0, 0, g.GetRowCount() - 1, g.GetColumnCount() - 1);
    } else if (range == kRangePage) {
        int partial = 0;
        const int top = g.GetTopRowPosition();
        const int rows = std::max(1, g.GetVisibleRowCount(partial));
        // The bottom edge is inclusive, hence the - 1: top position 10 with 20 visible rows ends
        // at 29, or at the last row if that comes sooner.
        const int bottom = std::min(g.GetRowCount() - 1, top + rows - 1);
        const int left = g.GetLeftColumnPosition();
        // Starting from the left column means the page holds at least one column even when none is
        // reported in view.
        int right = left;
        for (int p = left; p < g.GetColumnCount(); ++p)
            if (g.IsColumnInView(ColAt(g, p))) right = p;
        g.SelectRange(top, left, bottom, right);
    }
    return g.GetRangeTop() >= 0 && g.GetRangeLeft() >= 0 && g.GetRangeBottom() >= 0 && g.GetRangeRight() >= 0;
}

void CMarketWatch::ExportRows(int range) {
    if (!m_pGrid || !HighlightRange(range)) return;
    ExportCSV();
    // The full and page selections were made only for the export and are taken away again; the
    // user's own selection stays.
    if (range != kRangeSelected) m_pGrid->ClearRangeSelection();
}

void CMarketWatch::CreatePortfolioFrom(int range) {
    if (!m_pGrid) return;
    // An empty user selection still goes on to CreatePortfolio, whose message then tells the user
    // to select something. A full or page range that cannot be set ends quietly.
    if (HighlightRange(range) || range == kRangeSelected) CreatePortfolio();
    if (range != kRangeSelected) m_pGrid->ClearRangeSelection();
}

// ---- Export -------------------------------------------------------------------------------------------

void CMarketWatch::ExportCSV() {
    CFileDialog dialog(FALSE, "csv", "MWDataExport", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       kCsvFilter, this);
    if (dialog.DoModal() != IDOK) return;
    WriteCSV(dialog.GetPathName());
}

// Writes the selected range in display order. Returns 1 only when every line and the final close
// succeeded; after a 0 from a failed write, a partly written file can remain.
int CMarketWatch::WriteCSV(const std::string& path) {
    if (!m_pGrid) return 0;
    CGridCtrl& g = *m_pGrid;
    int top = g.GetRangeTop(), bottom = g.GetRangeBottom(), left = g.GetRangeLeft(), right = g.GetRangeRight();
    // The range may be reported with its edges reversed, so they are put in order before they
    // serve as loop bounds.
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    // After the swaps the smaller value is in top and left, so testing these two for a negative
    // also covers the other edges.
    if (top < 0 || left < 0 || bottom >= g.GetRowCount() || right >= g.GetColumnCount()) return 0;
    platform::CrtFilePtr file(platform::FOpen(path, "w"));
    if (!file) return 0;
    // The title line and the rows take the same columns: the visible ones.
    std::vector<int> cols;
    for (int p = left; p <= right; ++p)
        if (g.GetColumnWidth(ColAt(g, p)) > 0) cols.push_back(ColAt(g, p));
    auto put = [&](const std::vector<std::string>& fields) {
        const std::string line = mwcsv::WriteLine(fields);
        // A short write counts as a failure, so a full disk does not pass for a finished export.
        return platform::FWrite(line.data(), 1, line.size(), file.get()) == line.size();
    };
    // The first field belongs to no grid column. Each row puts its book type letter there, which
    // keeps titles and cells in step.
    std::vector<std::string> fields{"Mkt"};
    for (int c : cols) fields.push_back(g.GetColumnTitle(c));
    if (!put(fields)) return 0;
    for (int p = top; p <= bottom; ++p) {
        const int row = RowAt(g, p);
        // Rows of height zero are hidden and left out, like the columns of width zero.
        if (g.GetRowHeight(row) <= 0) continue;
        fields.assign(1, CUtility::GetBookTypeLetter(GetRowType(row)));
        for (int c : cols) fields.push_back(g.GetCellText(row, c));
        if (!put(fields)) return 0;
    }
    // Ownership is released so that the file is not closed twice. Closing by hand lets an error in
    // the last flush reach the result.
    return platform::FClose(file.release()) == 0 ? 1 : 0;
}

// ---- Import -------------------------------------------------------------------------------------------

void CMarketWatch::StartImport() {
    {
        // Opening for writing empties the log of the previous import and proves that it can be
        // written. The inner block closes it again before any record is logged. This comes before
        // the dialog, so a cancelled import also leaves an empty log.
        platform::CrtFilePtr log(platform::FOpen(ImportLogPath(Market()), "w"));
        if (!log) {
            ImportBox("Error Opening Log File.");
            return;
        }
    }
    CFileDialog dialog(TRUE, "csv", "MWDataExport", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                       kCsvFilter, this);
    if (dialog.DoModal() != IDOK) return;
    ImportCSV(dialog.GetPathName());
}

// Returns 1 once the records were handed on, even if some of them could not be added; those are
// dealt with one by one in ImportRecords.
int CMarketWatch::ImportCSV(const std::string& path) {
    // Binary mode hands the line reader the bytes as stored, line ends included.
    platform::CrtFilePtr file(platform::FOpen(path, "rb"));
    if (!file) {
        ImportBox("Error Opening File. Cannot Import");
        return 0;
    }
    platform::CrtFile* f = file.get();
    // The reader pulls its characters through a plain pointer, so the file has to stay open until
    // ReadImportFile returns.
    mwcsv::LineReader reader([f]() { return platform::FGetc(f); });
    const mwcsv::ImportFile read = mwcsv::ReadImportFile(reader);
    if (read.status == mwcsv::ImportFile::kInsufficientTitles) {
        AfxMessageBox("Insufficient fields. Cannot Import Market Watch", MB_OK | MB_ICONERROR);
        return 0;
    }
    if (read.status == mwcsv::ImportFile::kNoRecords) {
        AfxMessageBox("Import File does not contain any records.", MB_OK | MB_ICONERROR);
        return 0;
    }
    ImportRecords(read.titles, read.records, static_cast<int>(read.records.size()), read.blanks);
    return 1;
}

void CMarketWatch::ImportRecords(const std::vector<std::string>& titles,
                                 const std::vector<std::vector<std::string>>& records, int count,
                                 const std::vector<int>& blanks) {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    CKorvexDB* db = Db();
    // A row still being edited is ended first, because the import writes into rows from the
    // selected one on.
    g.EndRowEdit(FALSE);
    int row = g.GetSelectedRow();
    if (row < 0) g.SelectRow(row = 0);
    // Limits the count to the records present, so the indexing below cannot run past them.
    count = std::min<int>(count, static_cast<int>(records.size()));
    size_t nextBlank = 0;
    // Clears a row that took nothing and stores it empty.
    auto clearRow = [&](int r) {
        UnsubscribeToken(r);
        const int pos = g.GetRowPosition(r);
        StoreRows(pos, pos, m_nWatch, 0, 1, 0, 0, Market());
    };
    // The next row in display order, selected; false at the end of the grid.
    auto nextRow = [&]() {
        const int pos = g.GetRowPosition(row);
        const auto& order = g.GetRowOrder();
        // The last step starts from position 498, so 499 is the highest position filled. The
        // second test ends the import earlier when the grid is shorter.
        if (pos > 498 || pos + 1 >= static_cast<int>(order.size())) return false;
        g.SelectRow(row = order[static_cast<size_t>(pos + 1)]);
        return true;
    };
    for (int i = 0; i < count; ++i) {
        const mwcsv::ImportRecord rec = mwcsv::ReadRecord(titles, records[static_cast<size_t>(i)]);
        while (nextBlank < blanks.size() && blanks[nextBlank] < i) ++nextBlank;
        // The blanks are record indexes in ascending order. Such a record still uses up a row:
        // with blanks {2}, records 0 and 1 fill two rows and the third is left empty, which keeps
        // the gaps of the file.
        if (nextBlank < blanks.size() && blanks[nextBlank] == i) {
            AddContractRow(rec.key, row, 1, 1, 0, 1, 0);  // grows the grid when due
            clearRow(row);
            if (!nextRow()) return;
            continue;
        }
        if (rec.type == kMwSpread || rec.type == kMwCross || rec.type == kMwAsset) {
            // Preset to failure, so a missing database or a failed lookup is handled like a
            // contract that could not be added.
            int added = -1;
            if (rec.type == kMwSpread) {
                ldb_spdcontract_info spread{};
                if (db && db->GetSpdContractInfo(rec.instrument.c_str(), rec.symbol.c_str(), rec.expiryText.c_str(),
                                                 &spread) == 0)
                    added = AddSpreadRow(row, spread, rec.match ? rec.match : 1);
            } else if (rec.type == kMwCross) {
                ldb_crosscurrency_info cross{};
                if (db && db->GetCrossCurrencyContractInfo(rec.instrument.c_str(), rec.symbol.c_str(),
                                                           rec.expiryText.c_str(), &cross) == 0)
                    added = AddCrossCurrencyRow(row, cross, 0);
            } else {
                ldb_asset_info asset{};
                // AddAssetRow reports success as true, unlike the additions above, where 0 is
                // success. Its result is therefore mapped to 0 or -2.
                added = db && db->GetAssetByName(rec.assetName.c_str(), &asset) == 0 &&
                                AddAssetRow(row, asset.asset_token)
                            ? 0
                            : -2;
            }
            if (added != 0) {
                clearRow(row);
                // A failed spread or cross is logged whatever its code. An asset failure arrives
                // as -2, so its row is cleared without an entry.
                if (added == -1 || rec.type != kMwAsset) LogImportError(-1, rec.key);
            }
            // The addition's own step to the next row (one step a record).
            if (g.GetRowPosition(row) > 498) return;
            // A negative result means there is no further row to take, and the remaining records
            // are dropped after the message.
            const int next = AdvanceRow();
            if (next < 0) {
                AfxMessageBox("Cannot Add Rows To this Market watch", MB_OK);
                return;
            }
            row = next;
            continue;
        }
        // Set back for each contract record, so the state left by one does not carry over to the
        // next.
        m_nDuplicateWarned = 0;
        const int added = AddContractRow(rec.key, row, rec.type, 1, 0, 1, 0);
        // The two failures differ in reach: -2 ends the whole import, while -1 costs only this
        // record, whose row is cleared and whose key is logged.
        if (added == -2) return;
        if (added == -1) {
            clearRow(row);
            LogImportError(-1, rec.key);
        }
        if (!nextRow()) return;
    }
}

int CMarketWatch::LogImportError(int result, const CONTRACT_KEY& key) {
    // Opened for appending and closed again for each entry, so entries of one import collect in
    // the file and none is held back in a buffer when the import stops early.
    platform::CrtFilePtr log(platform::FOpen(ImportLogPath(Market()), "a"));
    if (!log) {
        ImportBox("Error Opening Log File. Cannot Log errors");
        return 0;
    }
    const std::string entry = mwcsv::ImportErrorEntry(result, key);
    return platform::FWrite(entry.data(), 1, entry.size(), log.get()) == entry.size() ? 1 : 0;
}

// ---- Printing -----------------------------------------------------------------------------------------

void CMarketWatch::PrintRows(int range) {
    // The print view's lines are another window's while it prints or previews.
    CPrintView* view = GetPrintView();
    if (!m_pGrid || !view || view->IsPrinting() || !::IsWindow(view->GetSafeHwnd())) return;
    CGridCtrl& g = *m_pGrid;
    // The whole grid is the default; the two branches below narrow it.
    int top = 0, left = 0, bottom = g.GetRowCount() - 1, right = g.GetColumnCount() - 1;
    if (range == kRangeSelected) {
        top = g.GetRangeTop(), bottom = g.GetRangeBottom(), left = g.GetRangeLeft(), right = g.GetRangeRight();
    } else if (range == kRangePage) {
        // HighlightRange can only report the page by selecting it, so the user's selection is
        // saved and put back. A negative saved top means there was none, and the selection is
        // cleared instead.
        const int savedTop = g.GetRangeTop(), savedLeft = g.GetRangeLeft();
        const int savedBottom = g.GetRangeBottom(), savedRight = g.GetRangeRight();
        HighlightRange(kRangePage);
        top = g.GetRangeTop(), bottom = g.GetRangeBottom(), left = g.GetRangeLeft(), right = g.GetRangeRight();
        if (savedTop >= 0) g.SelectRange(savedTop, savedLeft, savedBottom, savedRight);
        else g.ClearRangeSelection();
    }
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    // This also ends the call for an empty grid: bottom starts at -1, the swap moves it into top,
    // and the test for a negative top returns.
    if (top < 0 || left < 0 || bottom >= g.GetRowCount() || right >= g.GetColumnCount()) return;
    // Visible columns and rows, each column as wide as its longest text.
    std::vector<int> cols, rows;
    for (int p = left; p <= right; ++p)
        if (g.GetColumnWidth(ColAt(g, p)) > 0) cols.push_back(ColAt(g, p));
    for (int p = top; p <= bottom; ++p)
        if (g.GetRowHeight(RowAt(g, p)) > 0) rows.push_back(RowAt(g, p));
    // The print view takes the third line as the heading of every page, so the
    // column titles go there: without them the first row would be taken for
    // the heading and a one-row selection would print nothing.
    std::vector<size_t> widths(cols.size(), 0);
    // The titles count towards the width too, so the subtraction that centres them below cannot go
    // under zero.
    for (size_t k = 0; k < cols.size(); ++k) widths[k] = g.GetColumnTitle(cols[k]).size();
    for (int r : rows)
        for (size_t k = 0; k < cols.size(); ++k) widths[k] = std::max(widths[k], g.GetCellText(r, cols[k]).size());
    // The title and the end line must be the first two entries, since the heading has to land in
    // third place.
    std::vector<std::string> lines{"Market Watch", "End of Market Watch"};
    std::string heading;
    for (size_t k = 0; k < cols.size(); ++k) {
        if (k) heading += "   ";
        std::string t = g.GetColumnTitle(cols[k]);
        const size_t spare = widths[k] - t.size();
        // Centres the title, with an odd spare space going to the left: "Symbol" in a width of 9
        // leaves 3, so 2 go before it and 1 after.
        heading += std::string(spare - spare / 2, ' ') + t + std::string(spare / 2, ' ');
    }
    const size_t headingEnd = heading.find_last_not_of(' ');
    lines.push_back(headingEnd == std::string::npos ? "" : heading.substr(0, headingEnd + 1));
    for (int r : rows) {
        std::string line;
        for (size_t k = 0; k < cols.size(); ++k) {
            if (k) line += "   ";
            std::string t = g.GetCellText(r, cols[k]);
            // Only pads and never cuts, because the width is the longest text of the column.
            t.resize(widths[k], ' ');
            line += t;
        }
        const size_t end = line.find_last_not_of(' ');
        lines.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
    }
    // The lines and the page orientation are set before the command is sent, as the command is
    // handled inside SendMessage and finds them ready.
    view->m_lines = std::move(lines);
    if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
    view->SendMessage(WM_COMMAND, kPrintCommand, 0);
}

// ---- Portfolios ---------------------------------------------------------------------------------------

int CMarketWatch::CollectPortfolioRows(std::vector<MWPORTFDATA>& list) {
    // Cleared before any check, so an early return leaves an empty list to match its 0.
    list.clear();
    if (!m_pGrid) return 0;
    CGridCtrl& g = *m_pGrid;
    int top = g.GetRangeTop(), bottom = g.GetRangeBottom(), left = g.GetRangeLeft(), right = g.GetRangeRight();
    if (top > bottom) std::swap(top, bottom);
    // Only the rows of the range matter. The cells are read from fixed columns, so left and right
    // merely have to show that a selection exists.
    if (top < 0 || left < 0 || right < 0 || bottom >= g.GetRowCount()) return 0;
    CAppSession* s = Session();
    for (int p = top; p <= bottom; ++p) {
        const int row = RowAt(g, p);
        const std::string instrument = g.GetCellText(row, mwcol::kInstrument);
        if (instrument.empty()) continue;
        // The key as the row editor reads it.
        CONTRACT_KEY key{};
        PutText(key.instrument, sizeof key.instrument, instrument);
        PutText(key.symbol, sizeof key.symbol, g.GetCellText(row, mwcol::kSymbol));
        // Without a session the code is -1, which passes neither threshold below, so series,
        // strike and option type stay empty.
        const int code = s ? s->GetUtility().GetInstrumentNumber(key.instrument) : -1;
        // The code decides which fields belong to the key: 150 sets only the series, 1001 sets
        // series, strike and option type, and 100 sets none of them.
        if (code > 100) PutText(key.series, sizeof key.series, "XX");
        const std::string expiry = g.GetCellText(row, mwcol::kExpiry);
        const int32_t when = expiry.empty() ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str());
        // A missing expiry and one that converts to less than 1 both become -1, so the lookup sees
        // a single value for "no expiry".
        key.expiry = when < 1 ? -1 : when;
        if (code >= 1001) {
            std::string strike = g.GetCellText(row, mwcol::kStrike);
            CUtility::ToImpliedDecimalText(strike);
            const long long v = std::strtoll(strike.c_str(), nullptr, 10);
            // Clamped while still 64 bits wide, as narrowing first could turn a large number
            // negative: 3000000000 becomes 2147483647. Text without digits gives 0.
            key.strike = static_cast<int32_t>(std::clamp<long long>(v, 0, INT32_MAX));
            PutText(key.option_type, sizeof key.option_type, g.GetCellText(row, mwcol::kOptionType));
        }
        // Empty text reads as 0, and the clamp to 0 to 99 keeps the value well inside 16 bits.
        key.ca_level = static_cast<int16_t>(std::clamp(std::atoi(g.GetCellText(row, mwcol::kCaLevel).c_str()), 0, 99));
        ldb_security_info contract{};
        // A row whose contract is not found is left out without a message, so the count returned
        // can be lower than the number of filled rows selected.
        if (!FindContract(key, contract)) continue;
        MWPORTFDATA e{};
        // From here on the entry takes its fields from the contract found and not from the cell
        // texts; only the market letter comes from the row.
        e.token = contract.token;
        PutText(e.market_letter, sizeof e.market_letter, CUtility::GetBookTypeLetter(GetRowType(row)));
        PutText(e.instrument, sizeof e.instrument, FieldText(contract.instrument_name, sizeof contract.instrument_name));
        PutText(e.symbol, sizeof e.symbol, FieldText(contract.symbol, sizeof contract.symbol));
        PutText(e.series, sizeof e.series, FieldText(contract.series, sizeof contract.series));
        // Expiry and strike use -1 for "none", so zero and negative values from the database are
        // folded into it.
        e.expiry = contract.expiry_date > 0 ? contract.expiry_date : -1;
        e.strike = contract.strike_price > 0 ? contract.strike_price : -1;
        PutText(e.option_type, sizeof e.option_type, FieldText(contract.option_type, sizeof contract.option_type));
        PutText(e.security_name, sizeof e.security_name,
                FieldText(contract.contract_name, sizeof contract.contract_name));
        e.ca_level = contract.ca_level;
        list.push_back(e);
    }
    return static_cast<int>(list.size());
}

void CMarketWatch::CreatePortfolio() {
    std::vector<MWPORTFDATA> list;
    if (CollectPortfolioRows(list) == 0) {
        AfxMessageBox("Please select at least one security/contract to create the portfolio.", MB_OK);
        return;
    }
    CPortfolioPage& page = PortfolioPage();
    if (!page.IsOpen()) page.Open();
    // Asked again after Open, which may not have brought the page up. A page that is open but
    // hidden is given nothing.
    if (page.IsOpen() && page.IsVisible()) page.AddContracts(list);
}

// ---- The temporary definitions file -------------------------------------------------------------------

int CMarketWatch::CopyToTempFile(int market) {
    // Tries in turn to copy the definition file, to keep a temporary file already there, and to
    // create an empty one. The result is 1 whenever one of these leaves a temporary file in place.
    const std::string backup = CMktWatchDBHandler::DefinitionFilePath(GetAppSession(), market, false);
    const std::string temp = TempFilePath(market);
    if (platform::FileExists(backup) && platform::CopyFile(backup, temp, false)) return 1;
    if (platform::FileExists(temp)) return 1;
    // Opened and closed at once, which leaves a file of zero bytes. The result is 0 only if it
    // cannot be created.
    platform::CrtFilePtr empty(platform::FOpen(temp, "wb"));
    return empty ? 1 : 0;
}

int CMarketWatch::TempFileExists(int market) { return CMktWatchDBHandler::TempFileExists(market); }

int CMarketWatch::DeleteTempFile(int market) { return CMktWatchDBHandler::DeleteTempFile(market); }
