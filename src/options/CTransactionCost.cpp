/*
 * Shows and saves the transaction cost rates of one instrument type at a time, as a grid of four
 * rows with three inputs and a total each. The edit boxes themselves hold the state: loading
 * writes a stored record into them, leaving an input recomputes its row's total, and saving reads
 * them back. One set of rates is copied to each instrument of the chosen type, and the records are
 * replaced in a single call. A row whose total reaches the limit stops the save.
 */
#include "options/CTransactionCost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "localdb/records/CommonRecords.h"
#include "options/TextIds.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"

// The three inputs of a row have IDs four apart, so one handler serves the whole row: 7019, 7023
// and 7027 all lead to OnKillFocusProSell.
BEGIN_MESSAGE_MAP(CTransactionCost, CDialog)
    ON_CBN_SELCHANGE(kInstrumentType, OnSelChangeInstrumentType)
    ON_EN_KILLFOCUS(7018, OnKillFocusProBuy)
    ON_EN_KILLFOCUS(7022, OnKillFocusProBuy)
    ON_EN_KILLFOCUS(7026, OnKillFocusProBuy)
    ON_EN_KILLFOCUS(7019, OnKillFocusProSell)
    ON_EN_KILLFOCUS(7023, OnKillFocusProSell)
    ON_EN_KILLFOCUS(7027, OnKillFocusProSell)
    ON_EN_KILLFOCUS(7020, OnKillFocusCliBuy)
    ON_EN_KILLFOCUS(7024, OnKillFocusCliBuy)
    ON_EN_KILLFOCUS(7028, OnKillFocusCliBuy)
    ON_EN_KILLFOCUS(7021, OnKillFocusCliSell)
    ON_EN_KILLFOCUS(7025, OnKillFocusCliSell)
    ON_EN_KILLFOCUS(7029, OnKillFocusCliSell)
END_MESSAGE_MAP()

namespace {

// The cost records live in the derivatives market's user database.
constexpr int16_t kCostMarket = 1;
// Instrument codes of the two types; codes up to 200 get no record.
constexpr int kFirstFutures = 201;
constexpr int kFirstOptions = 1001;

// The ranges meet without overlap: 1000 is still futures and 1001 is the first option. Any other
// type, such as CB_ERR with nothing selected, matches no code, so OnOK then has nothing to save.
bool OfType(int code, int type) {
    if (type == CTransactionCost::kFutures) return code >= kFirstFutures && code < kFirstOptions;
    if (type == CTransactionCost::kOptions) return code >= kFirstOptions;
    return false;
}

std::string Percent(double value) {
    char text[48] = {};
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

}  // namespace

void CTransactionCost::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::StringText;
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = StringText(kTextTxnCostCaption);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.cx = 338;
        t.cy = 172;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD push = WS_VISIBLE | WS_TABSTOP;
        t.items = {
            {0xFFFF, "Static", StringText(kTextTxnCostInstrumentType), label, 0, 7, 9, 56, 8},
            {kInstrumentType, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 66, 7, 70,
             60},
            {kParameters, "Button", StringText(kTextTxnCostParameters), WS_VISIBLE | BS_GROUPBOX, 0, 7, 25, 324, 94},
        };
        constexpr int kColumnX[kCostColumns] = {60, 120, 186, 270};
        constexpr int kHeadingWidth[kCostColumns] = {58, 64, 82, 52};
        constexpr int kRowY[kCostRows] = {50, 66, 82, 98};
        const int headings[kCostColumns] = {kTextTxnCostStt, kTextTxnCostStampDuty, kTextTxnCostCharges,
                                            kTextTxnCostTotal};
        const int rows[kCostRows] = {kTextTxnCostProBuy, kTextTxnCostProSell, kTextTxnCostCliBuy,
                                     kTextTxnCostCliSell};
        for (int c = 0; c < kCostColumns; ++c)
            t.items.push_back({0xFFFF, "Static", StringText(headings[c]), label, 0, kColumnX[c], 37, kHeadingWidth[c], 8});
        // The boxes in tab order: row by row.
        for (int r = 0; r < kCostRows; ++r) {
            t.items.push_back({0xFFFF, "Static", StringText(rows[r]), label, 0, 14, kRowY[r] + 2, 42, 8});
            for (int c = 0; c < kCostColumns; ++c)
                t.items.push_back({kBoxes[r][c], "Edit", "", c == kCostTotal ? edit | WS_DISABLED : edit, 0,
                                   kColumnX[c], kRowY[r], 52, 12});
        }
        t.items.push_back({kNote, "Static", "", label, 0, 7, 124, 324, 8});
        t.items.push_back({kStatus, "Static", "", label, 0, 7, 136, 324, 8});
        t.items.push_back({kSet, "Button", StringText(kTextTxnCostSet), push | BS_DEFPUSHBUTTON, 0, 222, 152, 50, 14});
        t.items.push_back({kExit, "Button", StringText(kTextTxnCostExit), push, 0, 281, 152, 50, 14});
        platform::fw::RegisterDialogTemplate(t);
    });
}

CTransactionCost::CTransactionCost(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void CTransactionCost::Run(CWnd* parent) {
    CTransactionCost dialog(parent);
    dialog.DoModal();
}

// Zeros go in first because LoadTransactionCost leaves the boxes alone when it finds no record.
// The strings are added in the order of the type values, as the selected index is used as the
// type. Selecting from code raises no change notice, hence the explicit load.
BOOL CTransactionCost::OnInitDialog() {
    CDialog::OnInitDialog();
    ResetValues();
    SetupEditBoxes();
    m_Type.SubclassDlgItem(kInstrumentType, this);
    m_Type.AddString(platform::StringText(kTextTxnCostFutures));
    m_Type.AddString(platform::StringText(kTextTxnCostOptions));
    m_Type.SetCurSel(kFutures);
    LoadTransactionCost();
    SetDlgItemText(kNote, "");
    return TRUE;
}

void CTransactionCost::ResetValues() {
    for (const auto& row : kBoxes)
        for (UINT id : row) SetDlgItemText(id, "0.0000");
}

// The total column is left out: it is disabled and filled by code. The test for a window handle
// lets this run again without subclassing a box twice.
void CTransactionCost::SetupEditBoxes() {
    for (int r = 0; r < kCostRows; ++r)
        for (int c = 0; c < kCostTotal; ++c) {
            CGEdit& e = m_Inputs[r][c];
            if (!e.m_hWnd) e.SubclassDlgItem(kBoxes[r][c], this);
            // A decimal of 2.4 digits; the limit grows once a point is typed.
            e.SetKind(CGEdit::kPrice);
            e.SetPrecision(kIntegerDigits, kDecimalDigits);
            e.SetLimitText(kInputLimit);
            e.EnablePaste(FALSE);
        }
}

// Takes the first record as the example for the whole type, which fits because OnOK stores the
// same rates for each instrument of it. The stored total is shown as it is, not added up again.
void CTransactionCost::LoadTransactionCost() {
    const int type = m_Type.m_hWnd ? m_Type.GetCurSel() : CB_ERR;
    ldb_transaction_cost_inst record{};
    CKorvexDB* db = Db();
    // A type without a record keeps what the boxes show.
    if (type == CB_ERR || !db || db->ReadTransactionCostFromDBFirstRecord(record, kCostMarket, type) != kLdbOk) return;
    for (int r = 0; r < kCostRows; ++r)
        for (int c = 0; c < kCostColumns; ++c) SetDlgItemText(kBoxes[r][c], Percent(record.rates[r][c]).c_str());
}

void CTransactionCost::OnSelChangeInstrumentType() {
    SetStatus("");
    // Clears the previous type's rates first; a type without a record would otherwise seem to have
    // them.
    ResetValues();
    LoadTransactionCost();
    SetDlgItemText(kNote, m_Type.GetCurSel() == kOptions ? platform::StringText(kTextTxnCostOptionNote) : "");
}

std::string CTransactionCost::BoxText(UINT id) const {
    char text[64] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CTransactionCost::SetStatus(const char* text) { SetDlgItemText(kStatus, text); }

// Adds the three inputs as the boxes hold them now. An empty box counts as 0, since atof finds no
// number in it. Inputs of 0.0125, 0.0020 and 0.0100 give 0.0245.
double CTransactionCost::RowTotal(int row) const {
    double total = 0;
    for (int c = 0; c < kCostTotal; ++c) total += std::atof(BoxText(kBoxes[row][c]).c_str());
    return total;
}

// Serves both ShowRowTotal and OnOK, which differ only in the refusal text. A total equal to the
// limit is refused as well; the total box is then blanked so that no old sum stays beside the
// changed inputs.
bool CTransactionCost::CheckRowTotal(int row, int refusedText) {
    const double total = RowTotal(row);
    SetStatus("");
    if (total >= kMostTotal) {
        SetStatus(platform::StringText(refusedText));
        SetDlgItemText(kBoxes[row][kCostTotal], "");
        return false;
    }
    SetDlgItemText(kBoxes[row][kCostTotal], Percent(total).c_str());
    return true;
}

void CTransactionCost::ShowRowTotal(int row) { CheckRowTotal(row, kTextTxnCostOver100); }

// Checks each row while collecting the rates, so the database is not touched until all rows have
// passed. The base class's OnOK is not called: the dialog stays open and reports the outcome in
// its status line.
void CTransactionCost::OnOK() {
    ldb_transaction_cost_inst record{};
    for (int r = 0; r < kCostRows; ++r) {
        if (!CheckRowTotal(r, kTextTxnCostOver100NotSaved)) return;  // nothing is saved
        for (int c = 0; c < kCostTotal; ++c) record.rates[r][c] = std::atof(BoxText(kBoxes[r][c]).c_str());
        record.rates[r][kCostTotal] = RowTotal(r);
    }
    CKorvexDB* db = Db();
    if (!db) return;
    const int type = m_Type.GetCurSel();
    std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
    db->GetAllInstruments(instruments);  // with none it says so itself
    std::vector<ldb_transaction_cost_inst> records;
    for (const auto& instrument : instruments) {
        if (!instrument || !OfType(instrument->instrument_id, type)) continue;
        // Each instrument gets the same rates under its own name. The name is cut to fit, and the
        // zeroed field keeps it terminated.
        ldb_transaction_cost_inst r = record;
        std::memset(r.instrument_name, 0, sizeof r.instrument_name);
        std::memcpy(r.instrument_name, instrument->instrument_name,
                    strnlen(instrument->instrument_name, sizeof r.instrument_name - 1));
        records.push_back(r);
    }
    // Without a matching instrument no replacement is asked for, so the stored records stay as
    // they are.
    if (records.empty()) return;
    // All the type's records or none: a failure leaves every old one.
    if (db->ReplaceTransactionCosts(records, kCostMarket) != kLdbOk) {
        SetStatus(platform::StringText(kTextTxnCostNotSet));
        return;
    }
    SetStatus(platform::StringText(kTextTxnCostSetDone));
}
