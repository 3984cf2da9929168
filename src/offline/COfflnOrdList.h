// The order list page of the offline order sheet: loads, saves, adds,
// modifies, deletes and converts offline order files through the batch
// helper, and sends the chosen rows as a batch, one order at a time at the
// host's pace, each outcome in its row and in the result file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/OrderRecords.h"
#include "offline/COfflnOrdHelperFO.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/PropertySheet.h"

class COrderEntryLink;
class COfflnOrd;

// The market and the order type together decide which record shape the rows have: ORDER_INFO with
// OFFLN_DISPLAY, or SPREAD_ENTRY with SPD_OFFLN_DISPLAY. That is why loading, accepting, comparing
// and filling a row come in pairs of methods, and a change to one of a pair usually needs its twin
// checked. The page owns the helper, and the batch state (chosen rows, counters, running flag)
// lives in the page itself.
class COfflnOrdList : public CPropertyPage {
public:
    // Dialog, control, command and timer ids in one unscoped UINT enum, so that they pass without
    // a cast to the id parameters of ItemText, Enable, Show and SetText. The two timer ids must
    // differ, because a window tells its timers apart by id alone.
    enum : UINT {
        IDD = 181,
        kNormal = 1175,
        kSpread = 1176,
        kConvertPath = 1189,
        kChooseFile = 1118,
        kGenerate = 1170,
        kList = 1104,
        kLoad = 1106,
        kAdd = 1018,
        kModify = 1092,
        kDelete = 1024,
        kSave = 3,
        kSelectAll = 1087,
        kSend = 1105,
        kExit = 1091,
        kMarketCm = 1096,
        kMarketFo = 1097,
        kPercent = 1089,
        kProgress = 1086,
        kStatus = 1035,
        kDetail = 1120,
        ID_SEND_NEXT_ORDER = 1025,
        OFFLINE_SEND_TIMER = 10000,
        kNoOrderTimer = 10001,  // clears "No Order Selected." after half a second
    };
    // The accessor OrderType() below has the same name and hides this enum inside the class, so
    // the type can be named there only as "enum OrderType". The methods pass the value as a plain
    // int.
    enum OrderType : int { kTypeNormal = 0, kTypeSpread = 1 };

    // A file dialog filter: a description and its pattern separated by a bar, with two bars ending
    // the list.
    static constexpr const char* kFilter = "Offline Order Files (*.txt)|*.txt||";
    static constexpr const char* kTextLoading = "Loading order file.";
    // A printf format, like the other texts with %d: the number and order of the arguments must
    // follow the text. Loaded 5, wrong 2 and sent 1 in kTextSpdLoadedSent read "5 order(s) loaded,
    // Error in 2 order(s), 1 already sent".
    static constexpr const char* kTextLoaded = "%d order(s) loaded";
    static constexpr const char* kTextLoadedSent = "%d order(s) loaded, %d already sent";
    static constexpr const char* kTextSpdLoaded = "%d order(s) loaded, Error in %d order(s)";
    static constexpr const char* kTextSpdLoadedSent = "%d order(s) loaded, Error in %d order(s), %d already sent";
    static constexpr const char* kTextCannotOpen = "Error: Order file cannot be opened";
    static constexpr const char* kTextInvalidFile = "Error: Invalid file detected";
    static constexpr const char* kTextInvalidLimits = "Error: Invalid order limits detected";
    static constexpr const char* kTextSpdSaved = "Spread order file saved";
    static constexpr const char* kTextSpdNotSaved = "Error: Spread order file not saved";
    static constexpr const char* kTextSaved = "Order file saved";
    static constexpr const char* kTextNotSaved = "Error: Order file not saved";
    static constexpr const char* kTextNoOrderSelected = "No Order Selected.";
    static constexpr const char* kTextNoModifications = "No Modifications Done";
    static constexpr const char* kTextAdded = "Order added";
    static constexpr const char* kTextModified = "Order modified";
    static constexpr const char* kTextNoOrdersSelected = "No orders selected.";
    static constexpr const char* kTextDeleted = "Order deleted";
    static constexpr const char* kTextNoOrdersToSend = "Error: No orders to send";
    static constexpr const char* kTextSelectToSend = "Error: Please select orders to send";
    static constexpr const char* kTextReceivingDelay = "Receiving order delay time";
    static constexpr const char* kTextNoDelay = "Error: Cannot retrieve offline delay time";
    static constexpr const char* kTextCannotInitiate = "Error: Cannot initiate offline order entry";
    static constexpr const char* kTextStopping = "Stopping offline order processing...";
    static constexpr const char* kTextStopped = "Offline order processing stopped.";
    static constexpr const char* kTextSummary = "%d Orders Placed : %d Successful : %d Failed";
    static constexpr const char* kTextWaiting = "Waiting for order requested";
    static constexpr const char* kTextReceived = "Order requested received.";
    static constexpr const char* kTextResultLost = "Error: Result file cannot be written";
    // The doubled sign prints one percent sign, so 40 gives " 40 %".
    static constexpr const char* kTextPercent = " %d %%";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit COfflnOrdList(COrderEntryLink* link = nullptr);
    ~COfflnOrdList() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- The list ---------------------------------------------------------------------------
    void ShowStatus(const std::string& text);
    void ShowDetail(const std::string& text);
    void EnableOrderButtons(bool enable);
    void SwitchOrderType(int type);
    void OnLoad();
    void LoadOrderFile(const std::string& path);
    void LoadSpdOrderFile(const std::string& path);
    void OnSave();
    void OnAdd();
    void ModifySelectedOrder();
    // The order comes by value, so changes made to it here do not reach the caller's record.
    void AcceptOrder(ORDER_INFO order, int row);
    void AcceptSpdOrder(SPREAD_ENTRY order, int row);
    bool IsOrderUnchanged(const ORDER_INFO& order) const;
    bool IsSpdOrderUnchanged(const SPREAD_ENTRY& order) const;
    void OnDelete();
    void SelectAllOrders();
    void ShowErrorText();
    void OnChooseFile();
    void ConvertFile();

    // ---- The batch ----------------------------------------------------------------------------
    void StartSending();
    void SendNextOrder();
    // The signature is the one the framework requires of a handler for a window message with a
    // plain WPARAM and LPARAM; both parameters must stay even if one goes unused.
    LRESULT OnOrderReply(WPARAM wParam, LPARAM lParam);
    void SetSendingLayout(bool idle);
    // Ends a running batch (Esc, closing the sheet): one end request, the flag cleared.
    void EndBatch();

    // Dereferences without a check, so m_pHelper must be set before the call. The reference is
    // valid no longer than the page's helper.
    COfflnOrdHelperFO& Helper() { return *m_pHelper; }
    CListCtrl& List() { return m_List; }
    int OrderType() const { return m_nOrderType; }
    int Market() const { return m_nMarket; }
    // Both conditions are needed: type kTypeSpread in a market other than 1 still counts as
    // normal, and ResultColumn() then gives 10, not 9.
    bool IsSpreadBehaviour() const { return m_nMarket == 1 && m_nOrderType == kTypeSpread; }
    bool IsBatchRunning() const { return m_bBatch; }
    int Placed() const { return m_nPlaced; }
    int Sent() const { return m_nSent; }
    int Failed() const { return m_nFailed; }
    // A view of the page's own vector, not a copy: a later change to the choice shows through it
    // and may invalidate its iterators.
    const std::vector<int>& ChosenRows() const { return m_Chosen; }
    std::string ItemText(UINT id) const;

    // The static function gives this class's own handler table; the virtual one below lets the
    // framework reach it through a base pointer.
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    COrderEntryLink* Link() const;
    COfflnOrd* Sheet() const;
    std::string UserFolder() const;
    std::string ProposedFile() const;
    void CreateColumns(int type, bool switchedBack);
    void SetRowTexts(int row, const OFFLN_DISPLAY& d, bool withResult);
    void SetSpdRowTexts(int row, const SPD_OFFLN_DISPLAY& d);
    void Enable(UINT id, bool on);
    void Show(UINT id, bool on);
    void SetText(UINT id, const std::string& text);
    int FirstSelected() const;
    // The column depends on the current market and type, so ask again after either changes instead
    // of keeping the number.
    int ResultColumn() const { return IsSpreadBehaviour() ? 9 : 10; }
    // Answers for a single order, unlike the public overload without an argument, which returns
    // the batch counter.
    bool Placed(int index) const;
    void StartPause();
    void StepProgress();
    void FailStart(const char* text);
    void FinishBatch(const std::string& status);

    COrderEntryLink* m_pLink;
    // Declared before m_List, so it is destroyed after the list control.
    std::unique_ptr<COfflnOrdHelperFO> m_pHelper;
    CListCtrl m_List;
    // With these two defaults a new page starts with normal orders, so IsSpreadBehaviour() is
    // false until both market and type call for spreads.
    int m_nMarket = 1;
    int m_nOrderType = kTypeNormal;
    bool m_bColumnsSwitched = false;
    bool m_bModifying = false;
    // One slot for each record shape, both value-initialised so that neither holds indeterminate
    // data before an order is kept.
    ORDER_INFO m_Kept{};
    SPREAD_ENTRY m_KeptSpd{};
    std::vector<int> m_Chosen;
    int m_nPlaced = 0;
    int m_nSent = 0;
    int m_nFailed = 0;
    bool m_bBatch = false;  // a start 9020 went out and its end has not
};
