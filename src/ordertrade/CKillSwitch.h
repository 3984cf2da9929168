// The kill switches: confirmation dialogs that cancel every outstanding
// order of the logged-on user (CKillSwitch) or of every user of the trading
// member (CKillSwitchMemLevel) with one mass cancellation. "No" and Esc send
// nothing. The shell opens them modally for its two kill switch commands.
#pragma once

#include "common/CommandIds.h"
#include "platform/framework/CDialog.h"

class COTHostHelperFOImpl;

class CKillSwitch : public CDialog {
public:
    static constexpr UINT IDD = 231;
    static constexpr UINT kTextId = 1246;
    explicit CKillSwitch(CWnd* parent = nullptr, COTHostHelperFOImpl* helper = nullptr);
    static void RegisterTemplate();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CKillSwitch(UINT templateId, CWnd* parent, COTHostHelperFOImpl* helper, int userLevel);
    COTHostHelperFOImpl* m_Helper;
    int m_UserLevel;
};

class CKillSwitchMemLevel : public CKillSwitch {
public:
    static constexpr UINT IDD = 7003;
    explicit CKillSwitchMemLevel(CWnd* parent = nullptr, COTHostHelperFOImpl* helper = nullptr);
    static void RegisterTemplate();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
};

// Opens the dialog of the command (ID_KILL_SWITCH, ID_TRADING_MEMBER_KILL_SWITCH)
// modally; false for another command.
bool RunKillSwitchCommand(UINT command, CWnd* parent);
