// The online print setting: the user's stored "Online Print" value and the
// modeless dialog in which the user switches online slips on or off and
// chooses their layout. The stored value is "E|F": E "0" enabled, F "0" one
// line (running text), "1" tabular.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"

// Sets g_OnlinePrintEnabled and g_OnlineSlipTabular from the current market's
// user value (empty or unreadable: both off).
void LoadOnlinePrintSetting();
// The two switches a stored value gives.
void ParseOnlinePrintSetting(const std::string& value, int& enabled, int& tabular);

class COTOnlinePrint : public CDialog {
public:
    static constexpr UINT IDD = 169;
    static constexpr UINT kEnabled = 1098;
    static constexpr UINT kDisabled = 1099;
    static constexpr UINT kOneLine = 1100;
    static constexpr UINT kTabular = 1089;
    static constexpr int kObjectSlot = 38;  // the session's object-table slot of the open dialog

    explicit COTOnlinePrint(CWnd* parent = nullptr);
    static void RegisterTemplate();
    // Menu command 32816: creates the dialog when none is open, then shows it.
    static void Open(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SaveOnlinePrintSetting();

protected:
    void PostNcDestroy() override;
    afx_msg void OnClickedEnabled();
    afx_msg void OnClickedDisabled();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFormats(bool enable);
};

// g_OnlinePrintDlg: the open dialog, kept in the object table; null when none is open.
COTOnlinePrint* GetOnlinePrintDlg();
