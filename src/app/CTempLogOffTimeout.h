// The Automatic Lockout Interval dialog: after how many idle minutes the
// terminal locks itself into the sign-off window. The choice changes the
// current market's lock period at once and is stored for the next logon.
#pragma once

#include "platform/framework/CDialog.h"

class CTempLogOffTimeout : public CDialog {
public:
    static constexpr UINT IDD = 182;
    static constexpr UINT kMinutes = 1090;
    static constexpr UINT kUseSystem = 1091;
    static constexpr UINT kStatus = 1049;
    static constexpr int kMaxMinutes = 500;  // 30000 s still fits the 16-bit period
    static constexpr const char* kTooLongText = "Enter Time out period less than or equal to 500 minutes";

    explicit CTempLogOffTimeout(CWnd* parent = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void OnOK() override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnUseSystem();
    afx_msg void OnMinutesChange();

private:
    // The edit from the check box: the system period (disabled) or the user's.
    void Refresh();
    int m_Market = 0;
};
