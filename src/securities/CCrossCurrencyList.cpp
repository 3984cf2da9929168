#include "securities/CCrossCurrencyList.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/FieldText.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "securities/SecListTexts.h"

namespace {

CCrossCurrencyList* g_OpenCrossCurrency = nullptr;

using localdb::FieldText;

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using C = CCrossCurrencyList;
        platform::fw::DialogTemplate t;
        t.id = C::IDD;
        t.caption = "Currency Combination List";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 400;
        t.cy = 200;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        t.items = {
            {0xFFFF, "Static", "Instrument", WS_VISIBLE, 0, 6, 6, 50, 10},
            {C::kInstrumentCombo, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 0,
             6, 16, 60, 80},
            {0xFFFF, "Static", "Symbol", WS_VISIBLE, 0, 72, 6, 50, 10},
            {C::kSymbol1, "Edit", "", edit, 0, 72, 16, 56, 12},
            {0xFFFF, "Static", "ExpiryDate1", WS_VISIBLE, 0, 132, 6, 50, 10},
            {C::kExpiry1, "Edit", "", edit, 0, 132, 16, 56, 12},
            {0xFFFF, "Static", "ExpiryDate2", WS_VISIBLE, 0, 192, 6, 50, 10},
            {C::kExpiry2, "Edit", "", edit, 0, 192, 16, 56, 12},
            {C::kSearch, "Button", "&Search", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 256, 15, 50, 14},
            {C::kSetToMW, "Button", "Set T&o MW", button, 0, 6, 36, 50, 14},
            {C::kSelectAll, "Button", "Select &All", button, 0, 60, 36, 50, 14},
            {C::kClearAll, "Button", "&Clear All", button, 0, 114, 36, 50, 14},
            {C::kExit, "Button", "E&xit", BS_PUSHBUTTON, 0, 340, 15, 50, 14},
            {C::kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 6, 54,
             388, 128},
            {C::kStatus, "Static", "", WS_VISIBLE, 0, 6, 186, 388, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

}  // namespace

CCrossCurrencyList::CCrossCurrencyList()
    : CPairListPage((RegisterTemplate(), IDD), kList, WM_MW_ADD_CROSS_CURRENCY) {}

CCrossCurrencyList::~CCrossCurrencyList() {
    if (g_OpenCrossCurrency == this) g_OpenCrossCurrency = nullptr;
}

CCrossCurrencyList* CCrossCurrencyList::GetOpen() { return g_OpenCrossCurrency; }

std::vector<std::pair<const char*, int>> CCrossCurrencyList::Columns() const {
    return {{"Instrument", 150}, {"Symbol", 150}, {"ExpiryDate1", 160}, {"ExpiryDate2", 160}};
}

BOOL CCrossCurrencyList::OnInitDialog() {
    CPairListPage::OnInitDialog();
    g_OpenCrossCurrency = this;
    OnSearch();  // the page opens with every contract listed
    return TRUE;
}

void CCrossCurrencyList::OnSearch() {
    SetStatus("");
    EmptyList();
    Enable(kSelectAll, true);
    Enable(kSetToMW, false);
    Enable(kClearAll, false);
    SetStatus(seclist::kPleaseWait);
    CC_LIST_KEY key{};
    const std::string instrument = Text(kInstrumentCombo, 6);
    const bool all = instrument == "ALL";
    std::memcpy(key.instrument, instrument.data(), instrument.size());
    std::vector<std::unique_ptr<ldb_crosscurrency_info>> list;
    CKorvexDB* db = Db();
    int result = -1;
    if (db && all) {
        result = db->GetAllCrossCurrContracts(key, list);
    } else if (db) {
        const int group = InstrumentClass();
        const std::string symbol = Text(kSymbol1, 10);
        if (group <= 3) std::memcpy(key.symbol, symbol.data(), symbol.size());
        key.expiry1 = group == 2 || group == 3 ? ExpiryOf(kExpiry1) : -1;
        key.expiry2 = group == 2 || group == 3 ? ExpiryOf(kExpiry2) : -1;
        result = db->GetCrossCurrContractsBySelection(key, list);
    }
    const bool ok = result == 0 || result == -2;
    for (const auto& c : list)
        AddRow({FieldText(c->leg1_instrument, 7), FieldText(c->cc_symbol, sizeof c->cc_symbol), DateText(c->leg1_expiry),
                DateText(c->leg2_expiry)},
               c->cc_token, c->cc_token2);
    SetStatus("");
    char text[64];
    std::snprintf(text, sizeof text, seclist::kRecordsFound, static_cast<long>(m_Rows.size()));
    if (!ok || (!all && m_Rows.empty())) {
        SetStatus(seclist::kNoRecordsFound);
        if (!all)
            for (UINT id : {UINT{kSelectAll}, UINT{kSetToMW}, UINT{kClearAll}}) Enable(id, false);
    } else {
        SetStatus(text);
        if (!all) Enable(kSelectAll, true);
    }
}
