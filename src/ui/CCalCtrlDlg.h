// The calendar pick dialog of the date kind: a captionless month calendar
// under its owner edit that starts on the first expiry date, steps through the
// expiry dates with Left and Right and writes the chosen date into the edit.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

class CGEdit;

class CCalCtrlDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 204;
    static constexpr UINT kCalendarId = 1127;

    explicit CCalCtrlDlg(CGEdit* owner);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Moves the dialog, keeping its size, so that its top-left corner is at the
    // owner edit's bottom-left corner.
    void PlaceUnderOwner();
    void SendCalendarNotify(const SYSTEMTIME& date, UINT code);

    const std::string& GetDateText() const { return m_strDate; }
    CMonthCalCtrl& Calendar() { return m_cal; }

    // Declares template 204 (once).
    static void RegisterTemplate();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void SetOwnerText();

    CGEdit* m_pOwner;
    std::string m_strDate;
    double m_dtCurrent = 0;
    bool m_bCurrent = false;
    bool m_bStepping = true;
    CMonthCalCtrl m_cal;
};
