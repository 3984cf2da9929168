// The debarred client master ("Debarred Client Master", modal): the client
// dialog on the member's clients barred from trading. It keeps
// g_DebarredClientsPresent current, which the order, trade and spread windows
// read before they look an account up in the debarred list; it stores no
// folders and writes no file when left.
#pragma once

#include "limits/CClientListDialog.h"

class CDebarredClient : public CClientListDialog {
public:
    explicit CDebarredClient(CWnd* parent = nullptr) : CClientListDialog(limits::DebarredClientTable(), parent) {}
};
