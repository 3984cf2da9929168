/*
 * Lists cross-currency contracts from the local database and hands the chosen ones to a market
 * watch through the paired-list base page. Construction registers the dialog layout and gives the
 * base its list id and add message. Opening the page records it as the open one and runs a first
 * search. Each search turns the criteria fields into a database key and adds one row per contract,
 * carrying both of its tokens.
 */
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
        // Registered from inside the constructor's base argument, so the layout exists before the
        // base page is given its id; call_once keeps later pages from registering it again.
        C::RegisterLayout({C::IDD,
                           "Currency Combination List",
                           400,
                           200,
                           {{C::kSymbol1, "Symbol"}, {C::kExpiry1, "ExpiryDate1"}, {C::kExpiry2, "ExpiryDate2"}},
                           {},
                           340,
                           36,
                           C::kList});
    });
}

}  // namespace

CCrossCurrencyList::CCrossCurrencyList()
    : CPairListPage((RegisterTemplate(), IDD), kList, WM_MW_ADD_CROSS_CURRENCY) {}

CCrossCurrencyList::~CCrossCurrencyList() {
    // Only the page still on record clears the pointer, so destroying an older page leaves a newer
    // one registered.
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
    CC_LIST_KEY key{};
    const bool all = BeginSearch(key.instrument);
    std::vector<std::unique_ptr<ldb_crosscurrency_info>> list;
    CKorvexDB* db = Db();
    int result = -1;
    if (db && all) {
        result = db->GetAllCrossCurrContracts(key, list);
    } else if (db) {
        const int group = InstrumentClass();
        const std::string symbol = Text(kSymbol1, 10);
        if (group <= 3) std::memcpy(key.symbol, symbol.data(), symbol.size());
        // Expiries count only for groups 2 and 3; otherwise -1 stands in the key.
        key.expiry1 = group == 2 || group == 3 ? ExpiryOf(kExpiry1) : -1;
        key.expiry2 = group == 2 || group == 3 ? ExpiryOf(kExpiry2) : -1;
        result = db->GetCrossCurrContractsBySelection(key, list);
    }
    // Both 0 and -2 count as success; without a database the result stays -1 and is reported as a
    // failure.
    const bool ok = result == 0 || result == -2;
    for (const auto& c : list)
        AddRow({FieldText(c->leg1_instrument, 7), FieldText(c->cc_symbol, sizeof c->cc_symbol), DateText(c->leg1_expiry),
                DateText(c->leg2_expiry)},
               c->cc_token, c->cc_token2);
    ShowFound(all, !ok || (!all && m_Rows.empty()));
}
