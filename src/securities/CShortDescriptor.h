// The short descriptor dialog: the user's short names of contracts, kept per
// market, searched by name or by contract, assigned, renamed, removed,
// sorted and printed. One dialog at a time (object-table slot 39).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localdb/records/ContractFamilyTypes.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"

struct ldb_security_info;

// The print view's side of a report: the printing subsystem installs it;
// without one, Print does nothing.
class CSecuritiesPrintView {
public:
    virtual ~CSecuritiesPrintView() = default;
    virtual bool IsPrinting() const = 0;
    // Title, closing text, then the report's lines; printed with the print font
    // by the standard command given (57609 the preview).
    virtual void Print(const std::vector<std::string>& lines, UINT command) = 0;
};

class CShortDescriptor : public CDialogTemplate {
public:
    enum { IDD = 8 };
    enum : UINT {
        kSearch = 1059, kName = 1035, kForMarket = 1085, kList = 1073, kSave = 1068, kPrint = 1103, kExit = 1070,
        kStatus = 1075,
    };
    static constexpr int kObjectSlot = 39;
    static constexpr UINT kPrintPreview = 57609;

    CShortDescriptor();
    ~CShortDescriptor() override;
    static void RegisterTemplate();
    // The menu command: creates the dialog (no parent) unless one is open.
    static CShortDescriptor* Open();
    static CShortDescriptor* GetOpen();
    static void SetPrintView(CSecuritiesPrintView* link);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;
    void OnOK() override;

    // ---- The handlers (public for the tests) ---------------------------------------
    void OnNameChosen();
    void OnNameTyped();
    void OnRowChanged();
    void OnRowDoubleClicked();
    void OnMarketChanged();
    void ResetResult();
    void OnSearch();
    void OnSaveClicked();
    void OnPrintClicked();
    void SortByColumn(int column);
    void Close();

    std::string GetStatus() const;
    std::string GetNameText() const;
    void SetNameText(const std::string& text);
    CListCtrl& List() { return m_List; }
    CComboBox& Names() { return m_Names; }
    int GetMarket() const { return m_nMarket; }
    // Every row's texts, in list order.
    std::vector<std::vector<std::string>> Rows();

protected:
    afx_msg void OnExitClicked() { Close(); }
    afx_msg void OnSearchClicked() { OnSearch(); }
    afx_msg void OnSaveButton() { OnSaveClicked(); }
    afx_msg void OnPrintButton() { OnPrintClicked(); }
    afx_msg void OnNameSelChange() { OnNameChosen(); }
    afx_msg void OnNameEditChange() { OnNameTyped(); }
    afx_msg void OnInstrumentSel();
    afx_msg void OnExpiryText();
    afx_msg void OnStrikeText();
    afx_msg void OnContractText() { ResetResult(); }
    afx_msg void OnMarketSel() { OnMarketChanged(); }
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnListItemChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnListColumnClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    struct RowItem {
        int32_t token;
        int16_t market_type;  // 0 the normal book
    };
    void SetStatus(const std::string& text);
    void FillForMarket();
    void RefillNames();
    void ReleaseRows();
    void AddRow(const std::string& name, const std::string& letter, const ldb_security_info& c, int16_t marketType);
    void TakeChosenRow();
    int ChosenRow() const;
    void SearchByName(const std::string& name);
    void ListAll();
    void SearchByContract();
    // Every contract of the normal book (the instrument "ALL").
    void ListContracts();
    void ShowContracts(const SecurityList& list);
    void EnableSave(bool on);
    void SelectName(const std::string& name);

    CListCtrl m_List;
    CComboBox m_Names;
    std::vector<std::unique_ptr<RowItem>> m_Items;
    std::string m_Name;
    bool m_bRowChosen = false;
    bool m_bFilling = false;
    bool m_bClearMessage = true;
    int m_nMarket = 1;
    int16_t m_nMarketTypeIndex = 0;
};
