#pragma once
// The installer's about box, shown from its system menu.

#include "platform/framework/CDialog.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    enum : UINT { kIcon = 0xFFFF, kVersionLine = 0xFFFF, kSecondLine = 0xFFFF };
    CAboutDlg() : CDialog(IDD, nullptr) { RegisterTemplate(); }
    static void RegisterTemplate();
};
