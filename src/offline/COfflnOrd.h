// The offline order sheet: a modeless wizard-style sheet on the interactive
// connection's thread whose pages (the order list, the normal and the spread
// edit pages) are
// switched only by the program; Enter runs the edit page's Accept, Esc goes
// back to the list or closes the sheet.
#pragma once

#include "common/OrderRecords.h"
#include "offline/COfflnEdit.h"
#include "offline/COfflnOrdList.h"
#include "platform/framework/PropertySheet.h"
#include "spread/CSPDOfflnEdit.h"

class COrderEntryLink;

class COfflnOrd : public CPropertySheet, public IOfflnOrd {
public:
    enum : UINT { kDefaultButton = 1001 };
    static constexpr const char* kCaption = "Offline Order Entry";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit COfflnOrd(COrderEntryLink* link = nullptr);
    ~COfflnOrd() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- IOfflnOrd -------------------------------------------------------------------
    void ShowOrderList() override;
    void AddOrderToList(SPREAD_ENTRY order, int row) override;
    void EditSpreadOrder(SPREAD_ENTRY order, int row) override { OpenSpdOrderEditor(order, row); }

    void AcceptEditedOrder(ORDER_INFO order, int row);
    void OpenOrderEditor(const ORDER_INFO& order, int row, int market);
    void OpenSpdOrderEditor(const SPREAD_ENTRY& order, int row);

    COfflnOrdList& ListPage() { return m_List; }
    COfflnEdit& EditPage() { return m_Edit; }
    CSPDOfflnEdit& SpreadPage() { return m_SpdEdit; }

protected:
    void PostNcDestroy() override;

private:
    void OnViewRequest(WPARAM wParam, LPARAM lParam);

    COfflnOrdList m_List;
    COfflnEdit m_Edit;
    CSPDOfflnEdit m_SpdEdit;
    CButton m_DefaultButton;
};
