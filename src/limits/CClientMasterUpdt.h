// The client master ("Client Master", modal): the client dialog on the
// client master's records. The order and trade windows open it on an account
// it does not hold; when left it writes the backup file of all the member's
// clients and remembers the folders it used.
#pragma once

#include <string>

#include "limits/CClientListDialog.h"
#include "orderentry/IClientMasterUpdt.h"

class CClientMasterUpdt : public CClientListDialog, public IClientMasterUpdt {
public:
    explicit CClientMasterUpdt(CWnd* parent = nullptr) : CClientListDialog(limits::ClientMasterTable(), parent) {}

    void SetClientInfo(int market, const std::string& account) override { PresetClient(market, account); }
    INT_PTR DoModal() override { return CDialog::DoModal(); }
};
