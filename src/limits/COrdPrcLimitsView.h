// "Contract Descriptors", the price limits view: the order entry limits the
// user database computed for every contract of an instrument from the user's
// own price limits, narrowed by symbol, expiry, strike and option type, and
// printed as the "PRICE LIMITS" report.
#pragma once

#include <string>
#include <vector>

#include "localdb/records/UserRecords.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"

class COrdPrcLimitsView : public CDialogTemplate {
public:
    enum { IDD = 191 };
    enum : UINT { kSearch = 1104, kPrint = 1092, kList = 1139 };
    static constexpr int kColumns = 10;

    explicit COrdPrcLimitsView(CWnd* parent = nullptr);
    static void RegisterTemplate();

    void SetInstrument(const std::string& name) { m_strInstrument = name; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSearch();
    void OnPrint();
    void FillList(const std::vector<ldb_ord_ent_lim>& records);
    // The print view's lines for the list as it stands.
    std::vector<std::string> ReportLines() const;

    CListCtrl& List() { return m_List; }

private:
    void InsertColumns();
    // The limits of the instrument that pass the filter texts (empty: no filter).
    std::vector<ldb_ord_ent_lim> Read(const std::string& instrument, const std::string& symbol,
                                      const std::string& expiry, const std::string& strike,
                                      const std::string& optionType) const;
    std::string ItemText(UINT id) const;

    std::string m_strInstrument;
    CListCtrl m_List;
};
