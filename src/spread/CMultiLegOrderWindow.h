// The multi-leg order window (kind 21): the order window's entry row as leg 1
// plus the rows of legs 2 and 3, for spread orders priced by one difference
// ("BSP", "SSP") and two- and three-leg orders priced leg by leg ("2L", "3L").
// It takes the initiator's requests leg by leg, validates through the order
// object, sends on confirmation and takes back delivered orders for
// modification or cancellation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/OrderRecords.h"
#include "orderentry/COrderWindow.h"
#include "ordertrade/OrderWindowNotices.h"

struct CTRL_NOTIFY;

// The controls the window adds to the entry row, by number.
constexpr int ML_LEG2_SIDE = 36;
constexpr int ML_LEG2_OPEN_CLOSE = 37;
constexpr int ML_LEG2_COVER = 38;
constexpr int ML_LEG2_INSTRUMENT = 39;
constexpr int ML_LEG2_SYMBOL = 40;
constexpr int ML_LEG2_SERIES = 41;
constexpr int ML_LEG2_EXPIRY = 42;
constexpr int ML_LEG2_STRIKE = 43;
constexpr int ML_LEG2_OPTION_TYPE = 44;
constexpr int ML_LEG2_QUANTITY = 45;
constexpr int ML_LEG2_PRICE = 46;
constexpr int ML_LEG3_SIDE = 47;
constexpr int ML_LEG3_OPEN_CLOSE = 48;
constexpr int ML_LEG3_COVER = 49;
constexpr int ML_LEG3_INSTRUMENT = 50;
constexpr int ML_LEG3_SYMBOL = 51;
constexpr int ML_LEG3_SERIES = 52;
constexpr int ML_LEG3_EXPIRY = 53;
constexpr int ML_LEG3_STRIKE = 54;
constexpr int ML_LEG3_OPTION_TYPE = 55;
constexpr int ML_LEG3_QUANTITY = 56;
constexpr int ML_LEG3_PRICE = 57;
constexpr int ML_ORDER_TYPE = 58;
constexpr int ML_IOC = 59;
constexpr int ML_AON = 60;
constexpr int ML_COL = 61;
constexpr int ML_CROSS_PRICE = 62;
constexpr int ML_PRICE_MODE = 63;
constexpr int ML_CONTROL_COUNT = 64;
constexpr int ML_LABEL_COUNT = 24;

// The window's four colours, in the colour scheme's order. The window sets
// the first two by order type; a scheme load or push overwrites all four.
struct COLOR_SPREAD_ORDER {
    COLORREF background, text, errorBack, errorText;  // error: the message line
};
static_assert(sizeof(COLOR_SPREAD_ORDER) == 16);

// The four order types, by their list position and record code.
enum MultiLegType : int32_t { kTypeBsp = 0, kTypeSsp = 1, kTypeTwoLeg = 2, kTypeThreeLeg = 3 };

class CMultiLegOrderWindow : public COrderWindow, public IMultiLegOrderWindow {
    DECLARE_DYNCREATE(CMultiLegOrderWindow)
public:
    CMultiLegOrderWindow();
    ~CMultiLegOrderWindow() override;

    // ---- Hooks of the view ----------------------------------------------------------
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    void OnControlEnter(int id, LPARAM value) override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;

    // ---- The window's operations ------------------------------------------------------
    void ShowMessageLine(const std::string& text, int field);
    void LockForm();
    void RestoreControlState(int n);
    void ReadLeg(int leg);
    void ShowReplyRecord();
    void TakeReplyRecord(const SPREAD_ENTRY& record);
    void Repaint();
    void ClearField();
    void ClearForm();

    // ---- Forms and pre-filling ---------------------------------------------------------
    int RelayoutFirstLeg();
    int FillInstrumentList(int control);
    int FillOrderTypeList(int control);
    int FillTwoLegList(int control);
    int FillPriceModeList(int control);
    // A filled list shows `selected` and wraps round at its ends; 1.
    int SelectAndWrapList(int control, const std::string& selected);
    int ShowSecondContract(const OT_INIT_INFO& request);
    int ResetLegRows();
    void ResetControl(int control);
    // Leg 1's or leg 2's side, cover and open/close lists as an order type starts them:
    // the side given, open chosen, cover and open/close enabled where the session allows them.
    void StartLegLists(int leg, const char* side, bool sideEnabled);
    void SetupTwoLeg();
    void SetupThreeLeg();
    void SetupBuySpread();
    void SetupSellSpread();
    // A sell spread for side 2, else a buy spread, with the order type list showing it.
    void SetupSpreadForSide(int32_t side);
    void PrefillLegs(const OT_INIT_INFO& request);
    void PrefillFromCrossCurrencyRow(const OT_INIT_INFO& request);
    int TakeRequestContracts(const OT_INIT_INFO& request, int leg);
    int PrefillFromRequest();

    // ---- Interest-rate futures prices ---------------------------------------------------
    int ConvertLegPrice(int priceControl, std::string& message);
    int LookupLegTick(int priceControl, int32_t& tick, int& type);

    // ---- Validation and sending -----------------------------------------------------------
    int FocusErrorField(int field);
    // The order object's last refusal: its text, and into *field the field it names.
    std::string OrderErrorText(int32_t* field = nullptr);
    // Shows the order object's last refusal on the message line, with the field it names.
    void ShowOrderError();
    int SaveControlStates(int n);
    int IsAccountAllowed(const std::string& account);
    void UpdateStatusLines();

    // ---- Notifications and completion -----------------------------------------------------
    void ShowPriceModeLabels(int instrumentControl);
    void FormatLegPrice(int leg);
    void SetPriceDiffPlaceholder();
    int CheckInstrument();
    int IsNotCheckBoxFocus(int control);
    int CompleteNewForm(const OT_INIT_INFO& request);
    int CompleteCrossCurrencyForm();
    int ShowForModification(const SPREAD_ENTRY& record);
    int ShowForCancellation();
    // A hidden form starts again as a buy or sell spread (the request's side) before a reply is shown in it.
    void ResetHiddenFormToSpread();
    void ShowFrameFocused();
    // The form takes keys for a new entry: the status lines and the picture follow.
    void StartEntering();

    // ---- For the program and the tests ------------------------------------------------------
    const SPREAD_ENTRY& GetEnteredOrder() const { return m_Order; }
    const SPREAD_ENTRY* GetReplyCopy() const { return m_pReply.get(); }
    const SPREAD_ENTRY& GetRequestLegs() const { return m_RequestLegs; }
    int GetLastRequestLeg() const { return m_LastLeg; }
    int GetDeliveredFlag() const { return m_Delivered; }
    int GetRequestMode() const { return m_RequestMode; }
    const std::string& GetPriceModeText() const { return m_PriceModeText; }
    const COLOR_SPREAD_ORDER& GetLegColours() const { return m_Colours; }
    COLOR_SPREAD_ORDER& Colours() { return m_Colours; }
    // The colour code's record (then WM_COLOURS_CHANGED repaints).
    void SetColourRecord(const COLOR_SPREAD_ORDER& colours) { m_Colours = colours; }
    std::string ControlText(int n) const { return FieldText(n); }
    void SetControlText(int n, const std::string& text) { SetFieldText(n, text); }
    bool ControlShown(int n) const { return FieldShown(n); }
    bool ControlEnabled(int n) const { return FieldEnabled(n); }
    bool IsChecked(int n) const;
    void SetChecked(int n, bool on);
    int FocusedControl() const;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClientSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRepaint(WPARAM wParam, LPARAM lParam);

private:
    // The order type the list shows: 0-3, -1 for any other text.
    int OrderTypeShown() const;
    std::string OrderTypeText(int type) const;
    void SelectOrderType(int type);
    void SetColours(COLORREF back, COLORREF text);
    bool IsFutIrt(int instrumentControl) const { return FieldText(instrumentControl) == "FUTIRT"; }
    bool IsProShown() const;
    bool CrossCurrencyRow() const;
    bool CdLoggedOn() const;
    bool CmLoggedOn() const;
    void ShowLegLabels(int leg, bool show, bool captions);
    void ResetLegContract(int leg);
    void SetFutureLegFields(int instrument);
    void StepPrice(int control, int direction);
    void OnTab(int n, bool back);
    void DeriveLegTwoQuantity();
    int FirstEnabled(std::initializer_list<int> controls) const;
    int FirstEnabledRange(int from, int to, int skip = -1) const;
    void FocusControl(int n);
    void SendOrder(bool fromKey);
    void StoreClientDetails();
    int ConvertForValidation(int instrumentControl, int priceControl, int firstLabel, int failField, int leg);
    void RunValidation();
    void CheckAccountAfterTab(bool back);
    int DefaultQuantitySet() const;
    std::string DefaultQuantity() const;
    int ChooseTargetLeg() const;
    void FillTargetLeg(int leg, const OT_INIT_INFO& request, bool crossRow);
    void SetLegSide(int leg, const char* side);
    void ResetRefusedLeg(int leg, bool amounts);

    COLOR_SPREAD_ORDER m_Colours{0xE1E116, 0x000000, 0xFFFFFF, 0x0000FF};
    std::string m_PriceModeText;
    std::array<int, 4> m_TypeIds{61670, 61671, 61672, 61673};
    SPREAD_ENTRY m_Order{};
    std::unique_ptr<SPREAD_ENTRY> m_pReply;
    SPREAD_ENTRY m_RequestLegs{};
    int m_LastLeg = 0;
    int m_Delivered = 0;
    int m_RequestMode = 0;
    bool m_CrossRow = false;  // the request came from a cross-currency row
    std::array<int32_t, 62> m_Enabled{};
    CBrush* m_pLegBrush = nullptr;
};

// The pieces of the window that read no window: the treasury-bill quote
// checks and the quantity text check.
namespace multileg {

// 1 valid, 2 empty or zero, 3 not below the face value, 4 off the tick (or no tick).
int CheckQuotePrice(const std::string& text, int32_t tick);
// 1 for 1 to 9 characters, all digits; else 0.
int IsShortNumber(const std::string& text);
// The three label texts (quote, yield, value) of a price typed in a mode
// ("QP", "YD", else "VP"); 1, or 0 with the refusal's message.
int ConvertPrice(const std::string& mode, const std::string& price, int32_t tick, std::string out[3],
                 std::string& message);
// One tick up (+1) or down (-1) from a price text, in host units; 0 when the
// price is off the tick, the tick is not positive or the step leaves the range.
int StepPriceUnits(const std::string& price, int32_t tick, int direction, bool spread, int64_t& result);
// The leg-2 quantity of a cross-currency row: quantity times rate, halves up, capped.
int32_t DerivedQuantity(const std::string& quantity, const std::string& rate);

}  // namespace multileg

// Converts a multi-leg reply's details into the entry record the window
// keeps, field by field; the pro/client code stays as the reply gives it.
SPREAD_ENTRY SpreadEntryFromReply(const MULTILEG_ORDER_DETAILS& reply, int32_t kind);

// Makes the multi-leg window the view of kind 21.
void InstallSpreadWindows();
