// The trade window (kind 22): a two-row strip in which the dealer names one of
// the day's trades by its number, sees it, and modifies (quantity, cover flags,
// accounts) or cancels it; the request goes to the host on the right-hand Ctrl.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "trades/CTrade.h"
#include "trades/TradeColours.h"
#include "ui/CMDIChildView.h"

// Control runs in steps that the mode and the details flag keep apart. A request shows the market
// and trade number fields, a fetch through the trade object posts the trade back to the window,
// and the details then replace those two fields. A modification is validated before it waits for
// confirmation, while a cancellation goes straight to waiting. The confirm key sends through the
// same trade object, which also reads the host's replies. The stored request, the trade record and
// the trade object are shared by these steps, so the record must be stored before the details are
// shown.
class COrderEntryLink;
class CMarketSession;
class CGEdit;
struct ldb_client_info;

class CTradeWindow : public CMDIChildView {
    DECLARE_DYNCREATE(CTradeWindow)
public:
    static constexpr int kFieldCount = 23;
    // Labels 0 to 2 are shown and hidden with the market and trade number fields, label 6 appears
    // with the trade's details, and a text in label 5 makes the next key refresh the status.
    static constexpr int kLabelCount = 7;
    // Fields by number.
    enum Field : int {
        // The order matters: loops from kBuyMarker up to kFieldCount treat fields 2 to 22 as the
        // trade's details, while 0 and 1 belong to the number entry. A field inserted before
        // kBuyMarker would escape those loops.
        kMarket = 0, kTradeNumber = 1, kBuyMarker = 2, kBuyMember = 3, kBookType = 4, kBuyOpenClose = 5,
        kBuyCover = 6, kInstrument = 7, kSymbol = 8, kSeries = 9, kExpiry = 10, kStrike = 11, kOptionType = 12,
        kQuantity = 13, kPrice = 14, kBuyAccount = 15, kBuyParticipant = 16, kSellMarker = 17, kSellMember = 18,
        kSellOpenClose = 19, kSellCover = 20, kSellAccount = 21, kSellParticipant = 22,
    };
    // Modes.
    enum Mode : int {
        // A modification passes from kWaiting through kValidating to kConfirming, then kSending
        // and kComplete; a cancellation skips kValidating. A failed check gives kErrorShown, which
        // the next field key turns into kEditing, and leaving the confirmation also leads to
        // kEditing.
        kWaiting = 0, kValidating = 1, kErrorShown = 2, kEditing = 3, kConfirming = 4, kSending = 5, kComplete = 6,
    };
    enum : UINT { kCmdSystemConfig = 51, kCmdCaption = 52 };

    CTradeWindow();
    ~CTradeWindow() override;

    // ---- Hooks ---------------------------------------------------------------------------
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- The window (11.107) -----------------------------------------------------------------
    void StoreRequest(const OT_INIT_INFO* info);
    void ShowModificationRequest();
    void ShowCancellationRequest();
    void ShowTradeNumberEntry();
    void UpdateStatus();
    void ShowError(const std::string& text, int field);
    void FocusErrorField(int field);
    void ResetField(int field);
    void RememberControlEnable(int field);
    void RestoreControlEnable(int field);
    void OnResetField();

    // ---- The trade (11.108) ------------------------------------------------------------------
    void FillMarketList();
    int FetchModificationTrade();
    int FetchCancellationTrade();
    void StoreTradeRecord(const ORDER_INFO* record);
    void ShowModificationDetails();
    void ShowCancellationDetails();
    void ShowTradeDetails();
    void SetCashContractFields();
    void SetDerivativeContractFields(bool option);
    void ShowTradeSide(bool buy, const TRADE_INFO& trade, const std::string& member);
    bool EnterOrEscape(UINT key);
    void PutTradeNumber(const std::string& text, bool focusField);
    static void GetBookTypeText(const char* digit, std::string& text);
    void FillOpenCloseList(int field);
    void FillCoverList(int field);
    void FillLetterList(int field, const char* first, const char* second, char current, int flag);
    void FillParticipantList(int field);
    int LookupClientParticipant(int accountField);
    void CheckClientInMaster(int accountField, int ask);
    int ValidateModification();
    int PrepareCancellation();
    void ConfirmAndSend(bool bothModesFirst);

    // ---- Messages ----------------------------------------------------------------------------
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTradeNumberKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTradeLogNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClientSelected(WPARAM wParam, LPARAM lParam);

    // ---- For the program and the tests --------------------------------------------------------
    int GetMode() const { return m_nMode; }
    int GetDetailsShown() const { return m_nDetailsShown; }
    const OT_INIT_INFO* GetRequest() const { return m_pRequest; }
    const ORDER_INFO* GetTradeRecord() const { return m_pTradeRecord; }
    CTradeFO* GetTradeObject() const { return m_pTrade; }
    const COLOR_TRADE& GetColours() const { return m_Colours; }
    COLOR_TRADE& Colours() { return m_Colours; }
    const std::string& GetLastReplyText() const { return m_strLastReply; }
    // Side 1 is the buy side and every other value reads the sell side's lock.
    bool AccountLocked(int side) const { return (side == 1 ? m_nBuyAccountLocked : m_nSellAccountLocked) != 0; }
    std::string FieldText(int field) const;
    void SetFieldText(int field, const std::string& text);
    std::string LabelText(int label) const;
    bool FieldShown(int field) const;
    bool FieldEnabled(int field) const;
    bool LabelShown(int label) const;

    // The window's right (CUtility::HasUserRight by default; tests replace it).
    static std::function<int(int kind)>& UserRight();
    // The link the trade objects are made with (null: the installed one).
    static COrderEntryLink*& ObjectLink();
    // The question about an account missing from the client master (a
    // message box by default; tests answer it).
    static std::function<bool(const std::string&)>& AskQuestion();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);

private:
    CGEdit* Edit(int field) const;
    void ShowField(int field, bool show);
    void EnableField(int field, bool enable);
    void ShowLabel(int label, bool show);
    void SetLabelText(int label, const std::string& text);
    void FocusField(int field);
    void SelectListEntry(int field, const std::string& text);
    void SetMode(int mode);
    void ShowObjectError();
    void LeaveConfirmation();
    int FocusedField() const;
    bool MoveInFieldOrder(int field, bool backward);
    void AccountCheck(int field);
    CMarketSession* Session(int market) const;
    bool LoggedOn(int market) const;
    std::string MemberId() const;
    int InstrumentType(const std::string& instrument) const;
    bool FindClient(const std::string& account, ldb_client_info& out) const;
    CWnd* FirstWindowOfKind(int kind) const;

    std::string m_strLastReply;
    // The account texts last looked up or checked. Comparing a field with them avoids a new client
    // lookup, which could overwrite the participant, while the account is unchanged.
    std::string m_strLastBuyAccount;
    std::string m_strLastSellAccount;
    // Set to 1 when a modification shows the side's account closed to editing; CheckClientInMaster
    // then returns at once for that side.
    int m_nBuyAccountLocked = 0;
    int m_nSellAccountLocked = 0;
    // The account field from which the client pick list was opened. The choice arrives later as a
    // message that doesn't name the field, so it is kept here.
    int m_nClientTarget = kBuyAccount;
    COLOR_TRADE m_Colours;
    // Zero while a trade number is being entered, 1 once a fetched trade is on show. It decides
    // whether Enter fetches the trade or submits it.
    int m_nDetailsShown = 0;
    // Replaced by each fetch, and made on demand when a host reply arrives without one.
    // Validation, sending and reply handling all go through this object.
    CTradeFO* m_pTrade = nullptr;
    // The window's own copy of the fetched trade, null until one arrives. It is typed as an order
    // but read and written as a TRADE_INFO through memory copies.
    ORDER_INFO* m_pTradeRecord = nullptr;
    int m_nMode = kWaiting;
    // The window's own copy of the latest request. It stays null until the first one is stored, so
    // its users test it.
    OT_INIT_INFO* m_pRequest = nullptr;
    ORDER_INFO m_ModifyBuffer{};
    ORDER_INFO m_CancelBuffer{};
    // One slot for each field, so that the mixture of open and closed fields can return after
    // validation has closed them all.
    std::array<int, kFieldCount> m_EnableStates{};
    CBrush* m_pBrush = nullptr;
};
