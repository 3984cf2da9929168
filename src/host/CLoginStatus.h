// The logon status dialog the main frame shows while it restores the
// user's windows after a logon: a progress bar and one line of text.
#pragma once

#include "platform/framework/CDialog.h"

class CLoginStatus : public CDialog {
public:
    static constexpr UINT IDD = 206;
    static constexpr UINT kProgress = 1086;
    static constexpr UINT kText = 1149;

    explicit CLoginStatus(CWnd* parent = nullptr) : CDialog(IDD, parent) { RegisterTemplate(); }
    static void RegisterTemplate();
};
