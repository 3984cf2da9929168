// The index inquiry: a small modeless dialog that asks the host for the
// current index figures (1072) and shows the reply (1073) under the name of
// the store's index of token 20000. No command of this edition opens it.
#pragma once

#include <cstdint>

#include "platform/framework/CDialog.h"

class CIndexInquiry : public CDialog {
public:
    enum { IDD = 187 };
    enum : int {
        kExit = 1090,
        kRefresh = 1091,
        kTime = 1092,
        kYearLow = 1093,
        kYearHigh = 1094,
        kClosing = 1095,
        kOpening = 1096,
        kHigh = 1097,
        kLow = 1098,
        kCurrent = 1099,
        kNetChange = 1100,
        kPercentChange = 1101,
        kStatus = 1102,
        kName = 1108,
    };
    static constexpr int kModelessSlot = 12;
    static constexpr int32_t kIndexToken = 20000;

    CIndexInquiry();
    ~CIndexInquiry() override;
    static void RegisterTemplate();
    static CIndexInquiry* GetOpen();

    // The 16-bit value of the last 7205, and whether one came.
    int16_t Value7205() const { return m_Value7205; }
    bool Has7205() const { return m_Has7205; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnRefresh();
    afx_msg void OnExit();
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ClearValues();
    void StartRequest();
    int SendRequest();
    int16_t m_Value7205 = 0;
    bool m_Has7205 = false;
};

// Creates the dialog when there is none (parent the main frame), enters it as
// window kind 50 entry 0 and gives it the focus: non-zero when it exists.
int OpenIndexInquiry();
