// "Active Security List": the modeless sheet (window kind 32) with its one
// "CD" page that lists the derivatives contracts the host reports as the
// day's most active, with Refresh, Print and Cancel below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/CommCtrls.h"
#include "platform/framework/PropertySheet.h"

// One entry of a 1071 reply, read from its big-endian bytes.
struct ACTIVE_SEC_ENTRY {
    int32_t token = 0;
    double tradedValue = 0;
    int32_t tradedQty = 0, trades = 0, open = 0, high = 0, low = 0, openInterest = 0;
};

namespace activesec {
constexpr int kMaxEntries = 27;
// The entries of a 1071: at most the count, 27, and those inside the message.
std::vector<ACTIVE_SEC_ENTRY> ReadEntries(const uint8_t* data, size_t length);
// The traded value as the list shows it: x / 100 rounded half up to 2 decimals.
std::string TradedValueText(double value);
}  // namespace activesec

class CFOActiveSec : public CPropertyPage {
public:
    enum { IDD = 174 };
    enum : UINT { kList = 1089, kStatus = 1088, kNote = 1174 };

    CFOActiveSec();
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int SendRequest();
    void FillList(const uint8_t* data, size_t length);
    void EnableSheetButtons(BOOL enable);
    void SetStatusText(const std::string& text);
    std::string GetStatusText() const;

    CListCtrl& List() { return m_List; }
    int m_bRequestOutstanding = 0;

private:
    CListCtrl m_List;
};

class CActiveSec : public CPropertySheet {
public:
    static constexpr UINT kPrintButton = 12321;

    CActiveSec(LPCSTR caption, CWnd* parent, UINT selectPage = 0);
    ~CActiveSec() override;

    // Opens the one sheet, or brings it forward; 0 when its window could not be made.
    static int OpenActiveSecList();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnRefresh();
    void OnCancelButton();
    void OnPrint();

    CFOActiveSec* Page() const { return m_pFOPage; }

protected:
    void PostNcDestroy() override;
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CFOActiveSec* m_pFOPage = nullptr;
};
