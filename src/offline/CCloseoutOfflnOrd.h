// The close-out offline sheet: a modeless wizard-style sheet on the
// interactive connection's thread whose pages (the close-out list and the
// close-out edit page) are switched only by the program; Enter runs the edit
// page's Accept, Esc goes back to the list or closes the sheet.
#pragma once

#include "common/OrderRecords.h"
#include "offline/CCloseoutOfflnEdit.h"
#include "offline/CCloseoutOfflnOrdList.h"
#include "platform/framework/PropertySheet.h"

class COrderEntryLink;

class CCloseoutOfflnOrd : public CPropertySheet {
public:
    enum : UINT { kDefaultButton = 1001 };
    static constexpr const char* kCaption = "Closeout Offline Order Entry";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit CCloseoutOfflnOrd(COrderEntryLink* link = nullptr);
    ~CCloseoutOfflnOrd() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void ShowOrderList();
    void AcceptEditedOrder(ORDER_INFO order, int row);
    void OpenOrderEditor(const ORDER_INFO& order, int row, int market);

    CCloseoutOfflnOrdList& ListPage() { return m_List; }
    CCloseoutOfflnEdit& EditPage() { return m_Edit; }

protected:
    void PostNcDestroy() override;

private:
    void OnViewRequest(WPARAM wParam, LPARAM lParam);

    CCloseoutOfflnOrdList m_List;
    CCloseoutOfflnEdit m_Edit;
    CButton m_DefaultButton;
};
