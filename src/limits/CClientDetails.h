// The client pick list ("Client Details", modal): the client master records
// of one market's trading member, from which the user picks one client for
// the window that opened it; the choice goes to that window as
// WM_CLIENT_PICKED.
#pragma once

#include <string>

#include "localdb/records/CommonRecords.h"
#include "orderentry/IClientDetails.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

class CClientDetails : public CDialog, public IClientDetails {
public:
    enum : UINT { IDD = 177, kList = 1085, kStatus = 1005 };

    explicit CClientDetails(CWnd* parent = nullptr);

    void SetFilter(int market) override { m_nMarket = market; }
    void SetNotifyKind(int kind) override { m_nNotifyKind = kind; }
    INT_PTR DoModal() override { return CDialog::DoModal(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Fills the list; 0 when no client was found.
    int LoadClients();

    CListCtrl& List() { return m_List; }
    std::string GetStatusText() const;

private:
    std::string MemberId() const;
    CWnd* NotifyWindow() const;

    int m_nMarket = -1;
    int m_nNotifyKind = 0;
    ldb_client_info m_Result{};
    CListCtrl m_List;
};
