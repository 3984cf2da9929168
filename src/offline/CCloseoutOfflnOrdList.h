// The order list page of the close-out offline sheet: loads, saves, adds,
// modifies and deletes close-out orders through the close-out helper, and
// sends the chosen rows as a batch, one order at a time at the host's pace,
// each outcome in its row and in the result file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/OrderRecords.h"
#include "offline/CCloseoutOfflnOrdHelperFO.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/PropertySheet.h"

class COrderEntryLink;
class CCloseoutOfflnOrd;

class CCloseoutOfflnOrdList : public CPropertyPage {
public:
    enum : UINT {
        IDD = 242,
        kList = 1282,
        kLoad = 1273,
        kAdd = 1274,
        kModify = 1275,
        kDelete = 1278,
        kSave = 1277,
        kSelectAll = 1276,
        kSend = 1280,
        kExit = 1281,
        kPercent = 1283,
        kProgress = 1284,
        kStatus = 1036,
        ID_SEND_NEXT_ORDER = 1025,
        OFFLINE_SEND_TIMER = 10000,
        kNoOrderTimer = 10001,  // clears "No Order Selected." after half a second
    };
    enum : int { kResultColumn = 12 };

    static constexpr const char* kFilter = "Closeout Offline Order Files (*.csv)|*.csv||";
    static constexpr const char* kTextLoaded = "%d order(s) loaded, Error in %d order(s)";
    static constexpr const char* kTextLoadedSent = "%d order(s) loaded, Error in %d order(s), %d already sent";
    static constexpr const char* kTextStopped = "Closeout Offline order processing stopped.";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit CCloseoutOfflnOrdList(COrderEntryLink* link = nullptr);
    ~CCloseoutOfflnOrdList() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- The list ---------------------------------------------------------------------------
    void ShowStatus(const std::string& text);
    void EnableOrderButtons(bool enable);
    void OnLoad();
    void LoadOrderFile(const std::string& path);
    void OnSave();
    void OnAdd();
    void ModifySelectedOrder();
    void AcceptOrder(ORDER_INFO order, int row);
    bool IsOrderUnchanged(const ORDER_INFO& order) const;
    void OnDelete();
    void SelectAllOrders();
    void ShowErrorText();

    // ---- The batch ----------------------------------------------------------------------------
    void StartSending();
    void SendNextOrder();
    LRESULT OnOrderReply(WPARAM wParam, LPARAM lParam);
    void SetSendingLayout(bool idle);
    // Ends a running batch (Esc, closing the sheet): one end request, the flag cleared.
    void EndBatch();

    CCloseoutOfflnOrdHelperFO& Helper() { return *m_pHelper; }
    CListCtrl& List() { return m_List; }
    bool IsBatchRunning() const { return m_bBatch; }
    int Placed() const { return m_nPlaced; }
    int Sent() const { return m_nSent; }
    int Failed() const { return m_nFailed; }
    std::string ItemText(UINT id) const;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    COrderEntryLink* Link() const;
    CCloseoutOfflnOrd* Sheet() const;
    std::string UserFolder() const;
    void SetRowTexts(int row, const CLOSEOUT_OFFLN_DISPLAY& d);
    void Enable(UINT id, bool on);
    void Show(UINT id, bool on);
    void SetText(UINT id, const std::string& text);
    int FirstSelected() const;
    void StartPause();
    void StepProgress();
    void FailStart(const char* text);
    void FinishBatch(const std::string& status);

    COrderEntryLink* m_pLink;
    std::unique_ptr<CCloseoutOfflnOrdHelperFO> m_pHelper;
    CListCtrl m_List;
    const int m_nMarket = 1;
    bool m_bModifying = false;
    ORDER_INFO m_Kept{};
    std::vector<int> m_Chosen;
    int m_nPlaced = 0;
    int m_nSent = 0;
    int m_nFailed = 0;
    bool m_bBatch = false;  // a start 9020 went out and its end has not
};
