// The single-leg order window (kind 20): a two-row strip of 36 validating
// edits and 12 labels, blue for a buy and red for a sell, with a status line.
// It takes the initiator's requests (entry, modification, cancellation, quick
// cancellation), lets the dealer fill the row from the keyboard, validates it
// with a fresh order object on keypad Enter, sends it on the confirm key
// (right-hand Ctrl) and shows the host's answers to its own inquiries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "orderentry/COrderFO.h"
#include "ui/CMDIChildView.h"

class COrderEntryLink;
class CMarketSession;
class CUtility;
struct ldb_client_info;
struct ldb_security_info;
struct ldb_instrument_info;
struct CONTRACT_DESC;

// The fields of the entry row, by control number.
enum OrderField : int {
    FLD_BUY_SELL = 0,
    FLD_BOOK_TYPE = 1,
    FLD_OPEN_CLOSE = 2,
    FLD_ORDER_CLASS = 3,
    FLD_INSTRUMENT = 4,
    FLD_SYMBOL = 5,
    FLD_SERIES = 6,
    FLD_EXPIRY = 7,
    FLD_STRIKE = 8,
    FLD_OPTION_TYPE = 9,
    FLD_QUANTITY = 10,
    FLD_PRICE_MODE = 11,
    FLD_PRICE_DEC = 12,
    FLD_PRICE_INT = 13,
    FLD_YIELD = 14,
    FLD_VALIDITY = 15,
    FLD_GTD_DATE = 16,
    FLD_DAYS = 17,
    FLD_AUCTION_NO = 18,
    FLD_DISCLOSED = 19,
    FLD_TRIGGER_DEC = 20,
    FLD_TRIGGER_INT = 21,
    FLD_CPID = 22,
    FLD_SETTLEMENT = 23,
    FLD_MF_AON = 24,
    FLD_TIME_1 = 25,
    FLD_MF_QTY = 26,
    FLD_TIME_2 = 27,
    FLD_PRO_CLI = 28,
    FLD_ACCOUNT = 29,
    FLD_PARTICIPANT = 30,
    FLD_REMARKS = 31,
    FLD_MARKET = 32,
    FLD_ORDER_NO = 33,
    FLD_BRANCH = 34,
    FLD_USER = 35,
    FLD_COUNT = 36,
};

// The window's eight colours, in the colour scheme's order.
struct COLOR_ORDER {
    COLORREF buyBack, buyText, sellBack, sellText;
    COLORREF buyMessageBack, buyMessageText, sellMessageBack, sellMessageText;
};
static_assert(sizeof(COLOR_ORDER) == 32);

// The right-hand Ctrl key: the extended bit of a key message's flags.
constexpr UINT kExtendedKeyFlag = 0x100;

class COrderWindow : public CMDIChildView {
    DECLARE_DYNCREATE(COrderWindow)
public:
    // Entry states.
    enum State : int32_t {
        kEntering = 0,
        kValidating = 1,
        kErrorShown = 2,
        kEditing = 3,
        kWaitingConfirm = 4,
        kSending = 5,
        kComplete = 6,
        kParked = 7,
    };
    static constexpr int kLabelCount = 12;

    COrderWindow();
    ~COrderWindow() override;

    // ---- Hooks of the view ------------------------------------------------------------
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    void SetFocusFlag(int value) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int field) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Status line and message line ------------------------------------------------------
    void UpdateStatusLine();
    int GetConfirmPrompt(std::string& text);
    void ShowError(const std::string& text, int field);
    int FocusErrorField(int& field);
    void RestoreFieldPositions();

    // ---- Requests ----------------------------------------------------------------------------
    void StoreRequest(const OT_INIT_INFO* info);
    void StoreRetrievedOrder(const ORDER_INFO* order);
    int RequestFromOrder(const ORDER_INFO* order);
    int SetupEntry(OT_INIT_INFO* request);
    int SetupModification(OT_INIT_INFO* request);
    int SetupCancellation(OT_INIT_INFO* request);
    void ShowOrderForModify(const ORDER_INFO* order);
    void ShowOrderForCancel(const ORDER_INFO* order);
    void ShowAuctionOrder(const ORDER_INFO* order);
    int LimitCmPriceDecimals();
    int ApplyRequestToRow(const OT_INIT_INFO* request);
    // 1 when the logged-on markets trade the request's contract and book; else
    // the refusal is shown and 0.
    int CheckRequestMarket();
    // The client master's participant of an account (empty when unknown); 1.
    int LookupParticipant(const std::string& account, std::string& participant) const;
    void ApplyBookToClient(const std::string& book);
    std::string GetDefaultQtyText() const;
    int FillParticipantFromAccount();
    void OnToggleMarketPrice();
    void OnResetRow();
    void ShowOrderNumberEntry();
    int SetupQuickCancel(OT_INIT_INFO* request);
    int LayOutQuickCancelRow(OT_INIT_INFO* request);
    void PlaceQuickCancelFields();
    void SetQuickCancelAccountFields();
    int FillBranchUserFields();
    // The criteria lists of a quick cancellation for market m (0 CM, 1 CD).
    void FillQuickCancelMarketList(int market);
    void FillQuickCancelBookList(int market);
    void FillQuickCancelInstruments(int market);
    void FillQuickCancelProCliList(int market);
    void SetQuickCancelBranchUser(int market);
    // The market field's choice and the contract fields of that market; 1.
    int ApplyQuickCancelMarket();
    // The auction's contract ("UNDIRD", series "GS") and back to the row's own.
    void SetQuickCancelAuctionContract();
    void FillAuctionInstruments();
    void RestoreQuickCancelContract();
    // The instruments of a family (0 CM, 1 CD), then "INSTR".
    void FillInstrumentsByFamily(int family);
    // 1 "CD", 0 "CM", -1 any other text of the market field.
    int QuickCancelMarketId() const;
    // A quick cancellation's criterion changed by the dealer.
    void OnQuickCancelFieldChanged(int field);
    void OnQuickCancelBookChanged();
    void OnQuickCancelMarketChanged();
    void ShowAccountOnly();
    void FillQuickCancelInfo(ORDER_INFO* record);
    void SubmitQuickCancel();
    void FillMarketList(int field);

    // ---- The row -------------------------------------------------------------------------------
    void RefreshForm();
    void ResetFieldToDefault(int field);
    void LimitPriceDecimals();
    // A typed paisa part shorter than the contract's decimals is filled out
    // with zeros ("5" reads "5000" on a four-decimal contract).
    void PadPriceDecimals();
    // The pick lists of the row, each for the field given (a multi-leg row
    // fills its own); 1 when the list was built, 0 when the field was left
    // empty and off.
    int FillBuySellList(int field);
    int BuildBookTypeList(int field);
    int FillOpenCloseList(int field);
    int FillOrderClassList(int field);
    int FillInstrumentList(int field);
    int FillOptionTypeList(int field);
    int FillValidityList(int field);
    int FillSettlementList(int field);
    int FillMfAonList(int field);
    int FillProCliList(int field);
    int FillParticipantList(int field);
    // The market of the row's contract: 0 CM, 1 CD, -1 with neither logged on.
    int ContractMarket() const;
    void SetProAccountFields();
    void ShowParticipantFields();
    void LayoutBook();
    void SetAuctionContract();
    void ResetExpiryFields(int field);
    void SetDerivativeContractFields(int field);
    void SetBookFields(int field);
    void ApplyMarketToContract();
    void ApplyValidityRules();
    void ShowGoodTillDateField();
    void ShowGoodForDaysField();
    void ShowMinFillQtyField();
    void HideMinFillFields();
    int GetBookTypeCode();
    int IsAuctionBook();

    // ---- Interest-rate futures ---------------------------------------------------------------------
    // 1 and the record of the instrument named in a field; 0 without one.
    int GetInstrumentRecord(int field, ldb_instrument_info& out) const;
    // The tick of the contract the entry fields name; 0 without that contract.
    int32_t GetContractTick() const;
    // 1 a usable price, 2 none, 3 a quote of 100 or more, 4 no tick or a quote off the tick.
    int CheckIrfPrice() const;
    void FillPriceModeList(int field);
    void UpdatePriceConversions(double requestQuote);
    void UpdateYieldField();
    void RestoreEntryFields();

    // ---- Submission ------------------------------------------------------------------------------
    void BuildOrder();
    int CheckMarketType();
    void BuildModification();
    int RetrieveOrderToCancel();
    void ConfirmCancellation();
    // The instrument row FillOrderInfo read, handed on to the order object.
    struct InstrumentRead {
        bool read = false;  // false when there was no database or no name
        std::string name;
        bool found = false;
        int code = 0;
    };
    // -1, or the error field of a price that does not fit the record.
    int FillOrderInfo(ORDER_INFO* record, InstrumentRead* instrumentRead = nullptr);
    void CheckClientAccount(int ask, int refill);
    int IsAccountWithoutPan();
    std::string LookupAccountPan();
    void SaveFieldEnabled(int field);
    void RestoreFieldEnabled(int field);
    void SetClientTexts(const std::string& account, const std::string& participant);

    // ---- For the program and the tests -------------------------------------------------------------
    int32_t GetEntryState() const { return m_EntryState; }
    int32_t GetReloadFlag() const { return m_ReloadFlag; }
    int32_t GetReplyKind() const { return m_ReplyKind; }
    const OT_INIT_INFO* GetRequest() const { return m_pRequest; }
    const ORDER_INFO* GetRetrievedOrder() const { return m_pRetrieved; }
    const COrderFO* GetOrderObject() const { return m_pOrder ? &*m_pOrder : nullptr; }
    const COLOR_ORDER& GetColours() const { return m_Colours; }
    COLOR_ORDER& Colours() { return m_Colours; }
    std::string FieldText(int field) const;
    void SetFieldText(int field, const std::string& text);
    std::string LabelText(int label) const;
    bool FieldShown(int field) const;
    bool FieldEnabled(int field) const;

    // The order-entry right (CUtility::HasUserRight by default; tests replace it).
    static std::function<int(int kind)>& UserRight();
    // The link the order objects are made with (null: the installed one).
    static COrderEntryLink*& ObjectLink();
    // Makes the multi-leg window a multi-leg order is handed to when none is
    // open (the window factory's; tests replace it).
    static std::function<CWnd*()>& MultiLegWindowMaker();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPendingFlushed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInvitation(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMassCancelSent(WPARAM wParam, LPARAM lParam);
public:
    // A client chosen in the client pick list (wParam 1: none chosen).
    afx_msg LRESULT OnClientPicked(WPARAM wParam, LPARAM lParam);
    // Keys handed on by the order lists (wParam the key): Enter fetches the
    // order shown, Esc closes, the paging keys and arrows bring the list's
    // order number (lParam a double*) or auction number (lParam the number).
    afx_msg LRESULT OnOrderListKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOrderLogKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAuctionListKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSpreadListKey(WPARAM wParam, LPARAM lParam);
    // A key a depth window hands on (wParam the key): Esc closes the window
    // and gives the focus back to the market watch; other keys do nothing.
    afx_msg LRESULT OnDepthKey(WPARAM wParam, LPARAM lParam);
protected:

    // The row's helpers and state, shared with the multi-leg window.
    class CGEdit* Edit(int field) const;
    // The width of the row that shows: the client's, cut where the MDI area ends.
    int ShownRowWidth() const;
    // Lays every field and label out again when the shown width asks for
    // other gaps in the first line.
    void FitRowToWidth();
    RECT LabelRect(int label) const;
    void ShowField(int field, bool show);
    void EnableField(int field, bool enable);
    void ShowLabel(int label, bool show);
    void SetLabelText(int label, const std::string& text);
    void FocusField(int field, bool selectAll = true);
    void SelectListEntry(int field, const char* text);
    void NewOrderObject();
    void DeleteOrderObject();
    // The confirm key in state 4: sends the order (or the cancellation).
    void SendConfirmed(bool storeClient);
    void LockRow();
    // The row lock of an Enter that sends at once, done once its request is posted.
    void LockRowAfterPost();
    // A request will be posted unless a check refuses it: the interactive
    // connection's thread is told to stay awake for it.
    void ExpectRequest() const;
    // A field's key as it arrives: a keypad Enter that sends a new order at
    // once announces its request before the key's notification is handled.
    void OnFieldKeyDown(UINT key, UINT flags);
    void LeaveConfirmation();
    void StoreClientDetail();
    void SetState(int32_t state);
    // Entry state 1 of a new order whose status line waits: it is drawn only
    // when something could show it (a message box, the message line, a build
    // that ends still validating); a later status line replaces it unseen.
    void EnterValidatingUnshown();
    // Draws the waiting "Validating..." line, if one waits.
    void ShowPendingStatus();
    void ShowObjectError();
    // The key a field reported, seen as the window does (main Enter is Tab).
    bool RowContract(int direction, bool priceStep, ldb_security_info& out) const;
    void StepPrice(int direction);
    void StepRupee(int direction);
    void StepQuantity(int direction);
    void ShowProtectedPrice(int field);
    bool AuctionJump() const;
    void OpenClientPickList();
    CONTRACT_DESC EntryContractKey(bool bySeries) const;
    bool ReadEntryContract(bool bySeries, ldb_security_info& out) const;
    void ShowIdleConversions();
    void LayOutIrfFields();
    void OnPriceModeChanged();
    void OnInstrumentChanged();
    void BindSymbolList(int code);
    void SetDerivativeDigitLimits();
    struct EntryLimits {
        int priceInt;
        bool pricePoint;
        int priceDec;
        int triggerInt;
        bool triggerPoint;
        int triggerDec;
        int remarks;
        bool cdSymbols;
    };
    void SetEntryLimits(const EntryLimits& limits);
    void SetCdDigitLimits();
    void ShowDisclosedField();
    void SetCmWholePriceLimits();
    bool CmLoggedOn() const;
    bool CdLoggedOn() const;
    int RequestMarket() const;
    void OnPriceFieldLeft();
    void ShowAuctionPeriods();
    void RefillEmptyField(int field);
    int TabTarget(int from, bool back) const;
    int QuickCancelTabTarget(int from, bool back) const;
    int MemberMarket() const;
    void ShowRetrievedOrder(const ORDER_INFO* order, bool modify);
    void AskAuctionContract();
    bool CheckClientAndPan(ORDER_INFO& r, bool newOrder);
    void WaitForConfirmation(const ORDER_INFO& r, bool newOrder);
    void SliceOrder();
    void SendAndCount();
    void ShowSendFailure();
    int LoadForChange(bool modify);
    void HandOverMultiLegOrder(SPREAD_ENTRY& spread, bool modify);
    COrderEntryLink* Link() const;
    CMarketSession& Session(int market) const;
    CUtility* Utility() const;
    int InstrumentCode(const std::string& instrument) const;
    InstrumentRead ReadInstrument(const std::string& instrument) const;
    bool FindClient(const std::string& account, ldb_client_info& out) const;

    std::string m_PriceMode;
    int32_t m_QuoteConverted = 0;
    std::string m_RequestInstrument;
    std::string m_RequestSymbol;
    int32_t m_MarketPrice = 0;
    COLOR_ORDER m_Colours;
    OT_INIT_INFO* m_pRequest = nullptr;
    int32_t m_EntryState = kEntering;
    ORDER_INFO* m_pRetrieved = nullptr;
    ORDER_INFO m_OrderRecord{};
    ORDER_INFO m_ModifyRecord{};
    int32_t m_ReplyKind = -1;
    std::string m_PriceText;
    int32_t m_SentFlag = 0;
    bool m_LockRowAfterPost = false;
    bool m_StatusPending = false;
    // The order object of the row, made afresh for each order in the window's
    // own storage: the send path allocates nothing for it.
    std::optional<COrderFO> m_pOrder;
    int32_t m_ReloadFlag = 0;
    std::string m_AccountText;
    std::string m_ParticipantText;
    std::array<bool, FLD_COUNT> m_EnableFlags{};
    std::array<int32_t, 3> m_Settlement{};
    CBrush* m_pBrush = nullptr;
    double m_GapShare = 0;  // of the first line's gaps kept: 1 all, 0 none yet laid out
    int m_ShownWidth = 0;
};
