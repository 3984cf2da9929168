#include "securities/CSpreadCombinationList.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/CAppCommands.h"
#include "common/FieldText.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/MessageBox.h"
#include "securities/CSecurityList.h"
#include "securities/PageFonts.h"
#include "securities/PageSlots.h"
#include "securities/SecListTexts.h"

namespace {

enum : int { kMatchNormal = 1, kMatchDirectional = 2, kMatchPriceVariation = 3 };

using localdb::FieldText;

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using S = CSpreadCombinationList;
        const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        S::RegisterLayout({S::IDD,
                           "Spread Combination List",
                           461,
                           217,
                           {{S::kSymbol1, "Symbol1"},
                            {S::kSymbol2, "Symbol2"},
                            {S::kExpiry1, "ExpiryDate1"},
                            {S::kExpiry2, "ExpiryDate2"}},
                           {
                               {0xFFFF, "Static", "Spread Match Type:", WS_VISIBLE, 0, 6, 36, 70, 10},
                               {S::kNormal, "Button", "&Normal (NOR)", check, 0, 78, 35, 70, 12},
                               {S::kDirectional, "Button", "&Directional (DIR)", check, 0, 152, 35, 80, 12},
                               {S::kPriceVariation, "Button", "&Price Variation (PVR)", check, 0, 236, 35, 96, 12},
                           },
                           400,
                           52,
                           S::kList});
    });
}

}  // namespace

CSpreadCombinationList::CSpreadCombinationList() : CPairListPage((RegisterTemplate(), IDD), kList, WM_MW_ADD_SPREADS) {}

std::vector<std::pair<const char*, int>> CSpreadCombinationList::Columns() const {
    return {{"Instrument", 130}, {"Symbol", 130}, {"Symbol", 130}, {"ExpiryDate1", 130}, {"ExpiryDate2", 130}};
}

CSpreadCombinationList::~CSpreadCombinationList() { securities::ClearPageSlot(toolslot::kSpreadCombinationPage, this); }

BOOL CSpreadCombinationList::OnInitDialog() {
    CPairListPage::OnInitDialog();
    securities::SetPageSlot(toolslot::kSpreadCombinationPage, this, true, true);
    securities::SetControlsFont(m_hWnd, {kInstrumentCombo, kSymbol1, kSymbol2, kExpiry1, kExpiry2});
    ::SendMessage(Ctl(kNormal), BM_SETCHECK, BST_CHECKED, 0);
    return TRUE;
}

LRESULT CSpreadCombinationList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) securities::ClearPageSlot(toolslot::kSpreadCombinationPage, this);
    return CPairListPage::WindowProc(message, wParam, lParam);
}

void CSpreadCombinationList::OnCancel() {
    EmptyList();
    securities::ClearPageSlot(toolslot::kSpreadCombinationPage, this);
    if (CSecurityList* page = CSecurityList::GetOpen(); page && page->GetSafeHwnd()) page->SetFocus();
}

BOOL CSpreadCombinationList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSetToMW && HIWORD(wParam) == BN_CLICKED) {
        bool any = false;
        for (UINT id : {UINT{kNormal}, UINT{kDirectional}, UINT{kPriceVariation}})
            any = any || ::SendMessage(Ctl(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (!any) {
            AfxMessageBox(seclist::kSelectMatchType, MB_OK);
            return TRUE;
        }
    }
    return CPairListPage::OnCommand(wParam, lParam);
}

std::vector<MW_PAIR_ITEM> CSpreadCombinationList::BatchOf(const std::vector<int>& rows) {
    std::vector<MW_PAIR_ITEM> out;
    const std::pair<UINT, int> types[] = {
        {kNormal, kMatchNormal}, {kDirectional, kMatchDirectional}, {kPriceVariation, kMatchPriceVariation}};
    for (int r : rows) {
        if (static_cast<size_t>(r) >= m_Rows.size()) continue;
        for (const auto& [box, match] : types)
            if (::SendMessage(Ctl(box), BM_GETCHECK, 0, 0) == BST_CHECKED)
                out.push_back({m_Rows[static_cast<size_t>(r)].first, m_Rows[static_cast<size_t>(r)].second, match});
    }
    return out;
}

void CSpreadCombinationList::OnSearch() {
    SPD_LIST_KEY key{};
    const bool all = BeginSearch(key.instrument);
    std::vector<std::unique_ptr<ldb_spdcontract_info>> list;
    CKorvexDB* db = Db();
    int result = -1;
    if (db && all) {
        result = db->GetAllSpdContracts(key, list);
    } else if (db) {
        const int group = InstrumentClass();
        const std::string symbol1 = Text(kSymbol1, 10);
        const std::string symbol2 = Text(kSymbol2, 10);
        std::memcpy(key.leg1_symbol, symbol1.data(), symbol1.size());
        if (group == 2) std::memcpy(key.leg2_symbol, symbol2.data(), symbol2.size());
        key.leg1_expiry = group >= 2 ? ExpiryOf(kExpiry1) : -1;
        key.leg2_expiry = group >= 2 ? ExpiryOf(kExpiry2) : -1;
        result = db->GetSpdContractsByLeg(key, list);
    }
    for (const auto& s : list)
        AddRow({FieldText(s->leg1_instrument, 7), FieldText(s->leg1_symbol, 11), FieldText(s->leg2_symbol, 11),
                DateText(s->leg1_expiry), DateText(s->leg2_expiry)},
               s->leg1_token, s->leg2_token);
    // Every instrument listed: only a failed read is "no records"; else an empty list is.
    ShowFound(all, all ? result != 0 && result != -2 : m_Rows.empty());
    ::SetFocus(Ctl(kInstrumentCombo));
}
