#include "limits/COrdPrcLimitsView.h"

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "limits/PriceLimitLines.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/HostUnits.h"

namespace {

constexpr int32_t kNoStrike = -1;
constexpr size_t kInstrumentCharacters = 6, kSymbolCharacters = 10, kDateCharacters = 11, kOptionCharacters = 2;
constexpr const char* kAllOptionTypes = "ALL";

struct Column {
    const char* title;
    int width;
    int format;
};
constexpr Column kColumnTable[COrdPrcLimitsView::kColumns] = {
    {"Instr", 60, LVCFMT_LEFT},       {"Symbol", 90, LVCFMT_LEFT},     {"Expiry", 80, LVCFMT_LEFT},
    {"Strike", 55, LVCFMT_RIGHT},     {"Opt ", 40, LVCFMT_LEFT},       {"Base Price", 70, LVCFMT_RIGHT},
    {"Buy Min", 70, LVCFMT_RIGHT},    {"Buy Max", 70, LVCFMT_RIGHT},   {"Sell Min", 70, LVCFMT_RIGHT},
    {"Sell Max", 70, LVCFMT_RIGHT},
};

std::string PriceText(int32_t units, int decimals) {
    char text[64];
    FormatFloat(text, sizeof text, units / static_cast<double>(limits::kPriceLimitScale), -1, decimals, 0);
    return text;
}

}  // namespace

void COrdPrcLimitsView::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Contract Descriptors";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 478;
    t.cy = 212;
    const DWORD label = WS_VISIBLE;
    const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {0xFFFF, "Static", "Instrument", label, 0, 8, 6, 60, 9},
        {kInstrumentCombo, "ComboBox", "", list, 0, 8, 16, 60, 100},
        {0xFFFF, "Static", "Symbol", label, 0, 74, 6, 64, 9},
        {kSymbolEdit, "Edit", "", edit, 0, 74, 16, 64, 12},
        {0xFFFF, "Static", "Expiry Date", label, 0, 144, 6, 60, 9},
        {kExpiryEdit, "Edit", "", edit | WS_DISABLED, 0, 144, 16, 60, 12},
        {0xFFFF, "Static", "Strike Price", label, 0, 210, 6, 54, 9},
        {kStrikeEdit, "Edit", "", edit, 0, 210, 16, 54, 12},
        {0xFFFF, "Static", "Option Type", label, 0, 270, 6, 50, 9},
        {kOptionTypeCombo, "ComboBox", "", list, 0, 270, 16, 50, 80},
        {kSearch, "Button", "&Search", button | BS_DEFPUSHBUTTON, 0, 346, 15, 50, 14},
        {kPrint, "Button", "&Print", button | BS_PUSHBUTTON, 0, 416, 15, 50, 14},
        {kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 8, 36, 462,
         168},
    };
    platform::fw::RegisterDialogTemplate(t);
}

COrdPrcLimitsView::COrdPrcLimitsView(CWnd* parent) : CDialogTemplate(IDD, parent) { RegisterTemplate(); }

std::string COrdPrcLimitsView::ItemText(UINT id) const {
    char text[64] = {};
    if (m_hWnd) ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void COrdPrcLimitsView::InsertColumns() {
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int k = 0; k < kColumns; ++k)
        m_List.InsertColumn(k, kColumnTable[k].title, kColumnTable[k].format, kColumnTable[k].width);
}

BOOL COrdPrcLimitsView::OnInitDialog() {
    CDialogTemplate::OnInitDialog();
    if (!::GetDlgItem(m_hWnd, kList)) return TRUE;
    m_List.SubclassDlgItem(kList, this);
    InsertColumns();
    FillInstrumentCombo(kFill201To1000 | kFillAbove1000, TRUE);
    FillOptionTypeCombo(kFillAll | kFillNoSelection, FALSE);
    InitContractFields();
    const LRESULT at = ::SendDlgItemMessage(m_hWnd, kInstrumentCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(m_strInstrument.c_str()));
    if (at >= 0) ::SendDlgItemMessage(m_hWnd, kInstrumentCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    OnInstrumentChange();
    FillList(Read(m_strInstrument.substr(0, kInstrumentCharacters), "", "", "", ""));
    return TRUE;
}

BOOL COrdPrcLimitsView::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case kSearch: OnSearch(); return TRUE;
            case kPrint: OnPrint(); return TRUE;
            default: break;
        }
    }
    return CDialogTemplate::OnCommand(wParam, lParam);
}

std::vector<ldb_ord_ent_lim> COrdPrcLimitsView::Read(const std::string& instrument, const std::string& symbol,
                                                     const std::string& expiry, const std::string& strike,
                                                     const std::string& optionType) const {
    std::vector<ldb_ord_ent_lim> records;
    CAppSession* s = GetAppSession();
    if (CKorvexDB* db = s ? s->m_pDatabase : nullptr)
        db->GetOrdEntLim(instrument.c_str(), symbol.c_str(), expiry.c_str(), strike.c_str(), optionType.c_str(),
                         records);
    return records;
}

void COrdPrcLimitsView::OnSearch() {
    const std::string instrument = ItemText(kInstrumentCombo).substr(0, kInstrumentCharacters);
    const std::string symbol = ItemText(kSymbolEdit).substr(0, kSymbolCharacters);
    const std::string expiry = ItemText(kExpiryEdit).substr(0, kDateCharacters);
    // The records keep the strike in host units: the typed strike is compared in them.
    const std::string typedStrike = ItemText(kStrikeEdit);
    const std::string strike = typedStrike.empty() ? "" : std::to_string(runtime::HostUnits(typedStrike));
    std::string option = ItemText(kOptionTypeCombo);
    option = option == kAllOptionTypes ? "" : option.substr(0, kOptionCharacters);
    FillList(Read(instrument, symbol, expiry, strike, option));
}

void COrdPrcLimitsView::FillList(const std::vector<ldb_ord_ent_lim>& records) {
    m_List.DeleteAllItems();
    CAppSession* s = GetAppSession();
    for (const ldb_ord_ent_lim& r : records) {
        const std::string symbol = localdb::FieldText(r.symbol);
        const int decimals = s ? s->GetUtility().GetPriceDecimals(symbol) : CUtility::kUnknownDecimals;
        char expiry[16] = {};
        if (s) s->GetUtility().ExchTimeToDateText(r.expiry_date, expiry);
        const bool strike = r.strike_price != kNoStrike;
        const std::string cells[kColumns] = {
            localdb::FieldText(r.instrument_name),
            symbol,
            expiry,
            strike ? PriceText(r.strike_price, decimals) : "",
            strike ? localdb::FieldText(r.option_type) : "",
            PriceText(r.base_price, decimals),
            PriceText(r.buy_min_price, decimals),
            PriceText(r.buy_max_price, decimals),
            PriceText(r.sell_min_price, decimals),
            PriceText(r.sell_max_price, decimals),
        };
        const int row = m_List.InsertItem(m_List.GetItemCount(), cells[0].c_str());
        for (int k = 1; k < kColumns; ++k) m_List.SetItemText(row, k, cells[k].c_str());
    }
}

std::vector<std::string> COrdPrcLimitsView::ReportLines() const {
    std::vector<std::string> lines = limits::PriceLimitReportHead();
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        std::vector<std::string> cells;
        for (int k = 0; k < kColumns; ++k) cells.push_back(m_List.GetItemText(row, k));
        lines.push_back(limits::PriceLimitReportLine(cells));
        lines.emplace_back();
    }
    return lines;
}

void COrdPrcLimitsView::OnPrint() {
    CPrintView* view = GetPrintView();
    if (!view || view->IsPrinting()) return;
    view->m_lines.clear();
    const std::vector<std::string> lines = ReportLines();
    view->m_lines.insert(view->m_lines.end(), lines.begin(), lines.end());
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
}
