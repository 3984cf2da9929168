// Typing a contract into a market watch row: the editors of the six contract
// columns, their defaults and prompts by instrument, the check and reading of
// what was typed, the keys inside the editors, and the short-descriptor mode
// in which one name stands for the contract.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/UiServices.h"

namespace {

// Exceeds the width of a cell: in short-descriptor mode the symbol editor covers the space of its
// five hidden neighbours.
constexpr int kShortDescriptorWidth = 360;

// The cast to unsigned char matters, because toupper is undefined for the negative values that a
// signed char can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Fills the field with zeros first and copies at most size - 1 bytes, so the result ends in NUL
// and longer text is cut without notice.
void PutText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

// Needs the grid to exist. Column numbers index the kinds table directly, so the columns from
// kInstrument to kCaLevel must lie within 0 to 5.
void CMarketWatch::CreateRowEditors() {
    using namespace mwcol;
    CGridCtrl& g = *m_pGrid;
    g.SetNotifyEditEnd(TRUE);
    g.SetNotifyScroll(TRUE);
    g.SetNotifyTip(TRUE);
    const int kinds[6] = {CGEdit::kPickList, CGEdit::kFree, CGEdit::kFree, CGEdit::kFree, CGEdit::kPickList,
                          CGEdit::kPickList};
    for (int c = kInstrument; c <= kCaLevel; ++c) {
        GCEDITDESC d;
        d.kind = kinds[c];
        g.SetColumnEditor(c, &d);
    }
    auto editor = [&](int c) { return g.GetColumnEditor(c); };
    for (int c : {kInstrument, kSymbol, kExpiry, kOptionType})
        if (CGEdit* e = editor(c); e && e->GetSafeHwnd()) e->ModifyStyle(0, ES_UPPERCASE);
    if (CGEdit* e = editor(kInstrument)) {
        std::vector<std::unique_ptr<ldb_instrument_info>> list;
        CKorvexDB* db = Db();
        // A return of 3 means there is no list to read. Instruments with codes up to 200 are left
        // out of the picks, which is why PrefillRowEditors can fall back to plain text for a name
        // the list lacks.
        if (db && db->ReadMultipleInstrument(list) != 3)
            for (const auto& r : list)
                if (r->instrument_id > 200)
                    e->AddListItem(localdb::FieldText(r->instrument_name, sizeof r->instrument_name).c_str(),
                                   static_cast<UINT>(r->instrument_id));
        e->SetListWrap(TRUE);
    }
    // EnterShortDescriptorMode raises this limit to 15 on the same editor, and
    // BeginInsertedRowEdit sets it back to 10.
    if (CGEdit* e = editor(kSymbol)) e->SetLimitText(10);
    if (CGEdit* e = editor(kStrike)) e->SetLimitText(11);
    if (CGEdit* e = editor(kOptionType)) {
        const char* types[4] = {"CA", "CE", "PA", "PE"};
        for (UINT i = 0; i < 4; ++i) e->AddListItem(types[i], i);
        e->SetLimitText(2);
        e->SetListWrap(TRUE);
    }
    if (CGEdit* e = editor(kCaLevel)) e->SetLimitText(2);
}

// A missing grid or editor reads as empty text, so callers need no null check but cannot tell it
// from an editor left blank.
std::string CMarketWatch::EditorText(int column) const {
    std::string text;
    if (CGEdit* e = m_pGrid ? m_pGrid->GetColumnEditor(column) : nullptr) e->GetWindowText(text);
    return text;
}

void CMarketWatch::FocusEditor(int column) {
    if (CGEdit* e = m_pGrid ? m_pGrid->GetColumnEditor(column) : nullptr)
        if (e->GetSafeHwnd()) e->SetFocus();
}

// Fits the other editors to the typed instrument by its code: up to 100 there is no expiry, from
// 101 to 1000 an expiry but no strike, option type or level, above 1000 all of them. A code of
// 1000 thus disables the strike and 1001 enables it. An unknown instrument leaves the editors as
// they are. With prompt 0 the text of the enabled editors survives, which callers rely on after
// copying values in.
void CMarketWatch::SetUpRowEditors(int column, int prompt) {
    using namespace mwcol;
    if (column != kInstrument || !m_pGrid) return;
    CKorvexDB* db = Db();
    ldb_instrument_info info{};
    char name[8] = {};
    // At most 6 characters go into the zeroed 8-byte buffer, so the name handed to the lookup is
    // NUL-terminated.
    std::memcpy(name, EditorText(kInstrument).c_str(), std::min<size_t>(EditorText(kInstrument).size(), 6));
    if (!db || db->GetInstrumentInfo(name, &info) != 0) return;
    const int code = info.instrument_id;
    auto e = [&](int c) { return m_pGrid->GetColumnEditor(c); };
    auto write = [&](int c, const char* text) {
        if (CGEdit* ed = e(c)) ed->SetWindowText(text);
    };
    auto enable = [&](int c, BOOL on) {
        if (CGEdit* ed = e(c)) ed->EnableWindow(on);
    };
    if (code <= 100) {
        write(kExpiry, "");
        enable(kExpiry, FALSE);
    } else if (code <= 1000) {
        enable(kExpiry, TRUE);
        for (int c : {kStrike, kOptionType, kCaLevel}) {
            write(c, "");
            enable(c, FALSE);
        }
        if (prompt) write(kExpiry, "DDMMMYYYY");
    } else {
        for (int c : {kExpiry, kStrike, kOptionType, kCaLevel}) enable(c, TRUE);
        if (prompt) {
            write(kExpiry, "DDMMMYYYY");
            if (CGEdit* ed = e(kOptionType)) ed->SelectListItem("CA", 0, FALSE);
            write(kStrike, "STRIKE");
            write(kCaLevel, "0");
        }
    }
    // The prompts are ordinary editor text. ValidateEditedRow and ReadEditedContract recognise
    // them by their wording, so a changed prompt has to be changed there too.
    if (prompt) write(kSymbol, "Symbol");
    if (CGEdit* ed = e(kSymbol))
        if (ui::CUiServices* u = ui::GetUiServices()) ed->SetCompanionList(u->GetSymbolList(code > 100));
}

// Gives an empty row a default instrument and a filled row its own. The prompts are asked for only
// with an empty row.
void CMarketWatch::PrefillRowEditors(int row) {
    using namespace mwcol;
    if (!m_pGrid) return;
    CGEdit* inst = m_pGrid->GetColumnEditor(kInstrument);
    int prompt = 0;
    if (m_pGrid->GetCellText(row, kInstrument).empty()) {
        CAppSession* s = Session();
        const bool cm = s && s->IsMarketLoggedOn(0), cd = s && s->IsMarketLoggedOn(1);
        // A single logged-on market decides. With both or neither logged on the session's default
        // market is taken, and without a session market 1, which gives "FUTCUR".
        const int market = cm && !cd ? 0 : (cd && !cm ? 1 : (s ? s->GetDefaultMarket() : 1));
        const char* name = market == 0 ? "EQUITY" : "FUTCUR";
        if (inst && !inst->SelectListItem(name, 0, FALSE)) inst->SetWindowText(name);
        prompt = 1;
    } else if (inst) {
        inst->SelectListItem(m_pGrid->GetCellText(row, kInstrument).c_str(), 0, FALSE);
    }
    SetUpRowEditors(kInstrument, prompt);
}

void CMarketWatch::BeginInsertedRowEdit(int row) {
    using namespace mwcol;
    m_nDuplicateWarned = 0;
    CGridCtrl& g = *m_pGrid;
    // A second call during an edit just moves the focus, so what has been typed so far is kept.
    if (g.IsEditingRow()) {
        FocusEditor(kInstrument);
        return;
    }
    CloseSecurityDescriptor();
    m_bShortDescriptorMode = false;
    const int current = g.IsValidRow(row) ? row : g.GetSelectedRow();
    if (!g.IsValidRow(current)) return;
    g.BeginRowEdit(current);
    // The row that followed the current one, now two places below the new row.
    const int pos = g.GetRowPosition(current) + 2;
    // Positions are in display order and are mapped to a row number here. With the current row at
    // position 3, position 5 is read; in a grid of 5 rows that is past the end, and -1 selects the
    // default prefill.
    const int neighbour = pos < g.GetRowCount() ? g.GetRowOrder()[static_cast<size_t>(pos)] : -1;
    const bool prefilled = neighbour >= 0 && !g.GetCellText(neighbour, kInstrument).empty();
    if (prefilled) {
        for (int c : {kInstrument, kOptionType})
            if (CGEdit* e = g.GetColumnEditor(c)) e->SelectListItem(g.GetCellText(neighbour, c).c_str(), 0, FALSE);
        for (int c : {kSymbol, kExpiry, kStrike})
            if (CGEdit* e = g.GetColumnEditor(c)) e->SetWindowText(g.GetCellText(neighbour, c).c_str());
        // Runs after the copying because it reads the instrument from its editor; prompt 0 keeps
        // the copied symbol and expiry from being overwritten.
        SetUpRowEditors(kInstrument, 0);
    } else {
        PrefillRowEditors(current);
    }
    // Short-descriptor mode may have left the limit at 15.
    if (CGEdit* e = g.GetColumnEditor(kSymbol)) e->SetLimitText(10);
}

// Returns 1 when the row can be read as a contract. Otherwise it returns 0 with the focus on the
// first editor that needs attention, the instrument being checked before the rest because its code
// decides what is needed.
int CMarketWatch::ValidateEditedRow() {
    using namespace mwcol;
    CKorvexDB* db = Db();
    ldb_instrument_info info{};
    char name[8] = {};
    const std::string inst = EditorText(kInstrument);
    std::memcpy(name, inst.c_str(), std::min<size_t>(inst.size(), 6));
    if (!db || inst.empty() || db->GetInstrumentInfo(name, &info) != 0) {
        FocusEditor(kInstrument);
        return 0;
    }
    // A prompt still standing counts as empty. The text is compared in upper case, so "Symbol"
    // matches "SYMBOL".
    auto empty = [&](int c) {
        const std::string t = Upper(EditorText(c));
        return t.empty() || t == "SYMBOL" || t == "SERIES" || t == "STRIKE" || t == "DDMMMYYYY";
    };
    const int code = info.instrument_id;
    std::vector<int> needed{kSymbol};
    if ((code > 100 && code <= 200) || code > 1000) needed = {kSymbol, kExpiry, kStrike};
    else if (code > 200) needed = {kSymbol, kExpiry};
    for (int c : needed)
        if (empty(c)) {
            FocusEditor(c);
            return 0;
        }
    return 1;
}

// Turns the editors' text into a contract key without checking it, so ValidateEditedRow has to
// pass first.
void CMarketWatch::ReadEditedContract(CONTRACT_KEY& key, int& type) {
    using namespace mwcol;
    std::memset(&key, 0, sizeof key);
    type = kMwContract;
    const std::string inst = EditorText(kInstrument);
    PutText(key.instrument, sizeof key.instrument, inst);
    PutText(key.symbol, sizeof key.symbol, EditorText(kSymbol));
    key.ca_level = static_cast<int16_t>(std::atoi(EditorText(kCaLevel).c_str()));
    CKorvexDB* db = Db();
    ldb_instrument_info info{};
    char name[8] = {};
    std::memcpy(name, inst.c_str(), std::min<size_t>(inst.size(), 6));
    // A failed lookup gives code 0, which takes the branch without strike and option type below.
    const int code = db && db->GetInstrumentInfo(name, &info) == 0 ? info.instrument_id : 0;
    if (code > 100) PutText(key.series, sizeof key.series, "XX");
    const std::string expiry = Upper(EditorText(kExpiry));
    // -1 stands for no expiry, and the untouched prompt counts as none.
    key.expiry = expiry.empty() || expiry == "DDMMMYYYY" ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str());
    if (code < 1001) {
        key.strike = -1;
        PutText(key.option_type, sizeof key.option_type, "XX");
    } else {
        PutText(key.option_type, sizeof key.option_type, Upper(EditorText(kOptionType)));
        std::string strike = EditorText(kStrike);
        CUtility::ToImpliedDecimalText(strike);
        const long long v = std::strtoll(strike.c_str(), nullptr, 10);
        // Clamped because the key holds 32 bits: a converted text of "3000000000" becomes
        // 2147483647 instead of wrapping to a negative strike. Text without leading digits gives
        // 0.
        key.strike = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    }
}

void CMarketWatch::EndEditAndSelect(int row) {
    m_nEditSuccess = 0;
    m_pGrid->EndRowEdit(FALSE);
    m_pGrid->SelectRow(row);
}

// Returns 0 for Tab in the short-descriptor editor and for Enter on a contract that fails
// validation; other keys and outcomes give 1.
LRESULT CMarketWatch::OnEditorKey(UINT key, int column, int row) {
    using namespace mwcol;
    CGridCtrl& g = *m_pGrid;
    CGEdit* inst = g.GetColumnEditor(kInstrument);
    const bool alnum = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    // Typing in the pick list can change the instrument, so the other editors are set up again and
    // their prompts replace what they held.
    if (inst && inst->GetKind() == CGEdit::kPickList && column == kInstrument && !EditorText(kInstrument).empty() &&
        alnum)
        SetUpRowEditors(kInstrument, 1);
    const bool shortMode = m_bShortDescriptorMode;
    switch (key) {
        case VK_TAB:
            if (column == kSymbol && shortMode) return 0;
            return 1;
        case VK_RETURN: {
            if (column == kSymbol && shortMode) {
                // A name that adds no row leaves the editor open with its text, ready to be
                // corrected.
                if (AddShortDescriptorRow(EditorText(kSymbol), row)) EndEditAndSelect(row);
                return 1;
            }
            if (!ValidateEditedRow()) return 0;
            CONTRACT_KEY k{};
            int type = kMwContract;
            ReadEditedContract(k, type);
            // -1 means no row was made; the edit then stays open with the typed contract.
            if (AddContractRow(k, row, type, 0, 1, 0, 1) != -1) EndEditAndSelect(row);
            return 1;
        }
        case VK_ESCAPE:
            // The first Escape turns a contract edit into a short-descriptor edit, and a second
            // one, in the symbol editor, ends the edit.
            CloseSecurityDescriptor();
            if (column == kSymbol && shortMode) {
                ClearRowMessage(row);
                g.EndRowEdit(FALSE);
            } else {
                EnterShortDescriptorMode(row);
            }
            return 1;
        case VK_UP:
        case VK_DOWN:
            if (column == kInstrument) SetUpRowEditors(kInstrument, 1);
            return 1;
        default:
            return 1;
    }
}

// ---- Short descriptors ---------------------------------------------------------------------------------

void CMarketWatch::EnterShortDescriptorMode(int row) {
    using namespace mwcol;
    CGridCtrl& g = *m_pGrid;
    if (!g.IsValidRow(row)) return;
    g.EndRowEdit(FALSE);
    g.BeginRowEdit(row);
    for (int c = kInstrument; c <= kCaLevel; ++c)
        if (c != kSymbol)
            if (CGEdit* e = g.GetColumnEditor(c)) e->ShowWindow(SW_HIDE);
    m_bShortDescriptorMode = true;
    CGEdit* e = g.GetColumnEditor(kSymbol);
    if (!e) return;
    const auto& cols = g.GetColumnOrder();
    // The editor is anchored to the leftmost column in view, found through the column order
    // because columns may be moved or scrolled. Its top and height stay as they were, converted
    // from screen to grid coordinates.
    const int first = cols.empty() ? kInstrument : cols[static_cast<size_t>(g.GetLeftColumnPosition())];
    const CRect cell = g.GetCellRect(row, first);
    CRect at;
    e->GetWindowRect(&at);
    g.ScreenToClient(&at);
    e->MoveWindow(cell.left, at.top, kShortDescriptorWidth, at.Height(), TRUE);
    // The symbol list of contract entry has to go before this editor becomes a pick list of
    // descriptors.
    e->SetCompanionList(nullptr);
    e->SetKind(CGEdit::kPickList);
    e->ClearList();
    e->SetLimitText(15);
    CKorvexDB* db = Db();
    std::vector<ldb_shortdescriptor_info> names;
    CAppSession* s = Session();
    for (int market = 0; market <= 1; ++market)
        if (names.clear(); db && s && s->IsMarketLoggedOn(market) &&
                           db->GetAllSDNames(names, static_cast<int16_t>(market)) == 0)
            for (const auto& n : names)
                e->AddListItem(localdb::FieldText(n.descriptor, sizeof n.descriptor).c_str(),
                               static_cast<UINT>(n.token));
    ldb_shortdescriptor_info own{};
    const int32_t token = GetRowData(row, 0);
    // The token itself tells the market: 1000 is looked up in market 0, 1001 in market 1.
    const int16_t market = token >= 1001 ? 1 : 0;
    if (token != 0 && db && db->GetShortDescByToken(token, own, market) == 0)
        e->SetWindowText(localdb::FieldText(own.descriptor, sizeof own.descriptor).c_str());
    else if (e->GetListCount() > 0)
        e->SelectListItem("", 0, FALSE);  // the first entry
    else
        e->SetWindowText("");
    e->SetFocus();
}

// Returns 1 when the row was added. Logged-on markets are tried in order, so a name known to both
// resolves to market 0 unless its contract cannot be read there.
int CMarketWatch::AddShortDescriptorRow(const std::string& name, int row) {
    CKorvexDB* db = Db();
    CAppSession* s = Session();
    for (int market = 0; market <= 1 && db && s; ++market) {
        if (!s->IsMarketLoggedOn(market)) continue;
        ldb_shortdescriptor_info sd{};
        if (db->GetShortDescByKey(name.c_str(), sd, static_cast<int16_t>(market)) != 0) continue;
        ldb_security_info c{};
        if (db->GetSecurityInfoByToken(sd.token, &c) != 0) continue;
        // The first contract found ends the search even when adding it fails; the message below is
        // for names that lead to no contract.
        return AddContractRow(KeyOfContract(c), row, kMwContract, 0, 1, 0, 0) == 0 ? 1 : 0;
    }
    AfxMessageBox("Short Descriptor Does Not Exist", MB_OK);
    return 0;
}
