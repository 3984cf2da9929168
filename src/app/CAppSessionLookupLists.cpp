// The hidden lookup lists of the session: symbols, expiries, short
// descriptors and instruments, kept in never-shown combo boxes of the main
// frame that the edit controls' pick lists read; and the check of each
// market's default order account.
#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/StdCtrls.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr UINT kLookupListId = 222;
constexpr DWORD kSorted = CBS_DROPDOWN | CBS_SORT;
constexpr DWORD kUnsorted = CBS_DROPDOWN;

// The records of the built-in holder while no order/trade initiator keeps them.
class COwnOrderDefaults : public COrderDefaultHolder {
public:
    ldb_ord_default_info& GetOrderDefault(int market) override { return m_Records[market == 1 ? 1 : 0]; }

private:
    ldb_ord_default_info m_Records[2]{};
};

}  // namespace

CComboBox* CAppSession::MakeLookupList(CComboBox*& list, DWORD style) {
    CWnd* frame = GetMainFrame();
    if (list || !frame || !::IsWindow(frame->GetSafeHwnd())) return list;
    auto* box = new CComboBox;
    // Child of the main frame, never shown.
    if (!box->Create(WS_CHILD | WS_VSCROLL | style, RECT{0, 0, 12, 12}, frame, kLookupListId)) {
        delete box;
        return nullptr;
    }
    list = box;
    return list;
}

void CAppSession::DestroyLookupList(CComboBox*& list) {
    if (!list) return;
    if (::IsWindow(list->GetSafeHwnd())) list->DestroyWindow();
    delete list;
    list = nullptr;
}

void CAppSession::DestroyLookupLists() {
    DestroyLookupList(m_pShortDescList);
    DestroyLookupList(m_pSymbolListA);
    DestroyLookupList(m_pSymbolListB);
    DestroyLookupList(m_pExpiryListC);
    DestroyLookupList(m_pExpiryListD);
    DestroyLookupList(m_pInstrumentList);
}

int CAppSession::RebuildLookupLists() {
    if (GetCommonDbFlag(0) == 0 || !m_pDatabase) return 0;
    DestroyLookupList(m_pSymbolListA);
    MakeLookupList(m_pSymbolListA, kSorted);
    DestroyLookupList(m_pSymbolListB);
    MakeLookupList(m_pSymbolListB, kSorted);
    MakeLookupList(m_pExpiryListC, kUnsorted);
    MakeLookupList(m_pExpiryListD, kUnsorted);
    int result = 0;
    std::map<std::string, std::string> below, above;
    if (m_pDatabase->LoadSymbolMapsAndExpiries(below, above, 1001) != 0) {
        CWnd* frame = GetMainFrame();
        ::MessageBox(frame ? frame->GetSafeHwnd() : nullptr, "No Security in LDB. Please Upload", AfxGetAppName(),
                     MB_OK);
    } else {
        if (m_pSymbolListA)
            for (const auto& [symbol, unused] : below) m_pSymbolListA->AddString(symbol.c_str());
        if (m_pSymbolListB)
            for (const auto& [symbol, unused] : above) m_pSymbolListB->AddString(symbol.c_str());
        result = 1;
    }
    DestroyLookupList(m_pShortDescList);
    FillShortDescriptorList();
    return result;
}

void CAppSession::FillShortDescriptorList() {
    if (!MakeLookupList(m_pShortDescList, kSorted)) return;
    m_pShortDescList->ResetContent();
    if (GetLoggedOnMarketCount() == 0 || !m_pDatabase) return;
    for (int market : {0, 1}) {
        if (!IsMarketLoggedOn(market)) continue;
        std::vector<ldb_shortdescriptor_info> records;
        if (m_pDatabase->GetAllSDNames(records, static_cast<int16_t>(market)) != 0) continue;
        for (const ldb_shortdescriptor_info& r : records)
            m_pShortDescList->AddString(localdb::TrimmedField(r.descriptor, sizeof r.descriptor).c_str());
    }
}

void CAppSession::FillExpiryLists(const std::vector<int32_t>& sortedExpiries) {
    MakeLookupList(m_pExpiryListC, kUnsorted);
    MakeLookupList(m_pExpiryListD, kUnsorted);
    int32_t today = 0;
    const bool haveToday = m_Utility.GetTodayExchTime(today) != 0;
    if (m_pExpiryListC) m_pExpiryListC->ResetContent();
    if (m_pExpiryListD) m_pExpiryListD->ResetContent();
    for (int32_t t : sortedExpiries) {
        char text[16] = {};
        if (m_Utility.ExchTimeToDateText(t, text) == 0) continue;
        if (m_pExpiryListC) m_pExpiryListC->AddString(text);
        // After today: from tomorrow's midnight on.
        if (m_pExpiryListD && haveToday && t >= today + 86400) m_pExpiryListD->AddString(text);
    }
}

void CAppSession::AddShortDescriptorName(const std::string& name) {
    if (m_pShortDescList && m_pShortDescList->FindStringExact(-1, name.c_str()) == CB_ERR)
        m_pShortDescList->AddString(name.c_str());
}

void CAppSession::RemoveShortDescriptorName(const std::string& name) {
    if (!m_pShortDescList) return;
    const int index = m_pShortDescList->FindStringExact(-1, name.c_str());
    if (index != CB_ERR) m_pShortDescList->DeleteString(static_cast<UINT>(index));
}

int CAppSession::IsSymbolKnown(const std::string& symbol) const {
    return m_pDatabase && m_pDatabase->HasXXSeriesContract(symbol.c_str()) != 0 ? 1 : 0;
}

void CAppSession::RefreshInstrumentList() {
    if (!MakeLookupList(m_pInstrumentList, kSorted)) return;
    m_pInstrumentList->ResetContent();
    if (GetLoggedOnMarketCount() == 0 || !m_pDatabase) return;
    std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
    if (m_pDatabase->ReadMultipleInstrument(instruments) != 0) return;
    for (const auto& i : instruments)
        if (i) m_pInstrumentList->AddString(localdb::TrimmedField(i->instrument_name, sizeof i->instrument_name).c_str());
}

COrderDefaultHolder& CAppSession::GetOrderDefaultHolder() {
    if (m_pOrderDefaults) return *m_pOrderDefaults;
    if (!m_pOwnOrderDefaults) m_pOwnOrderDefaults = new COwnOrderDefaults;
    return *m_pOwnOrderDefaults;
}

void CAppSession::ResetDefaultAccount(int mode, const std::string& text, int market) {
    if (!ValidMarket(market) || !m_pDatabase) return;
    ldb_ord_default_info& record = GetOrderDefaultHolder().GetOrderDefault(market);
    if (record.pro_client == 1) return;
    const std::string account = localdb::TrimmedField(record.account_number, sizeof record.account_number);
    bool invalid;
    if (mode == 1) {
        const CMarketSession& ms = GetMarketSession(market);
        const std::string broker = localdb::TrimmedField(ms.m_MemberId, sizeof ms.m_MemberId);
        // The client master answers -5 for a client it holds.
        invalid = m_pDatabase->IsClientPresent(account.c_str(), broker.c_str()) != -5;
    } else {
        invalid = account == text;
    }
    if (!invalid) return;
    std::memset(record.account_number, 0, sizeof record.account_number);
    std::memcpy(record.account_number, "ACCOUNT", 7);
    m_pDatabase->AddOrdDefault(record, static_cast<int16_t>(market));
}
