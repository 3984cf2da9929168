// The small modal dialog in which the user names a theme before the layout is
// saved under that name; it only collects the name and refuses characters a
// file name cannot hold. The caller decides what the name may overwrite.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"

class CSaveUserTheme : public CDialog {
public:
    static constexpr UINT IDD = 172;
    static constexpr UINT kPrompt = 1034;
    static constexpr UINT kName = 1035;
    static constexpr int kMaxName = 25;

    explicit CSaveUserTheme(CWnd* parent = nullptr);
    static void RegisterTemplate();

    // The OK button or Enter: a name holding any of \ / : * ? " < > | is
    // refused with a box and the dialog stays open with the name as typed.
    void ValidateThemeName();

    std::string m_strThemeName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override { ValidateThemeName(); }
};
