// The dialog the TCP link shows while a request waits for the host's send
// allowance: "Error While Sending Packet To Host" with one Cancel button.
// The link closes it with IDOK once the frame could be sent.
#pragma once

#include "platform/framework/CDialog.h"

class CGPXErrorDlg : public CDialog {
public:
    static constexpr UINT IDD = 205;

    explicit CGPXErrorDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) { RegisterTemplate(); }
    static void RegisterTemplate();
};
