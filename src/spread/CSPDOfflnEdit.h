// The spread page of the offline order sheet: the dealer prepares one
// two-leg buy or sell spread, the page checks it as an online spread order
// would be checked and hands the record to the sheet's list; nothing is sent
// from here. The page lives on the sheet's thread and only posts to windows
// of the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "platform/framework/PropertySheet.h"
#include "ui/CGEdit.h"

class COrderEntryLink;
class CMarketSession;
class CKorvexDB;
struct ldb_client_info;

// What the page needs of the offline order sheet, which implements it.
class IOfflnOrd {
public:
    virtual ~IOfflnOrd() = default;
    // Back to the order list page.
    virtual void ShowOrderList() = 0;
    // A new spread row (row -1) or the new content of that row.
    virtual void AddOrderToList(SPREAD_ENTRY order, int row) = 0;
    // Activates the spread page on a record (all zero and -1 for a new order).
    virtual void EditSpreadOrder(SPREAD_ENTRY order, int row) = 0;
};

class CSPDOfflnEdit : public CPropertyPage {
    DECLARE_DYNCREATE(CSPDOfflnEdit)
public:
    enum : UINT {
        IDD = 217,
        kInstrument = 1047,
        kSymbol1 = 1040,
        kSymbol2 = 1045,
        kExpiry1 = 1156,
        kExpiry2 = 1157,
        kBspSsp = 1130,
        kQuantity = 1119,
        kPriceDiff = 1121,
        kOrdType = 1131,
        kAon = 1175,
        kCol = 1176,
        kProCli = 1132,
        kAccount = 1118,
        kPartId = 1048,
        kAccept = 1,  // IDOK
        kExit = 1091,
        kStatus = 1035,
    };
    static constexpr const char* kTextInvalidBuySell = "Invalid Buy/Sell";
    static constexpr const char* kTextInvalidDuration = "Invalid Duration";
    static constexpr const char* kTextInvalidProCli = "Invalid Pro/Cli";
    static constexpr const char* kTextQuantityInvalid = "Quantity entered is Invalid";
    static constexpr const char* kTextInvalidContract = "Invalid Contract";
    static constexpr const char* kTextOrderOk = "Order OK";
    static constexpr const char* kTextNoClient = "Client ID does not exist.";
    static constexpr const char* kTextSymbol1 = "SYMBOL1";
    static constexpr const char* kTextSymbol2 = "SYMBOL2";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit CSPDOfflnEdit(COrderEntryLink* link = nullptr);
    ~CSPDOfflnEdit() override;

    // ---- Called by the sheet --------------------------------------------------
    void SetOrder(const SPREAD_ENTRY& record, int row);
    void FillFromRequest(const OT_INIT_INFO& request);

    // ---- The framework's page -------------------------------------------------
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Handlers ---------------------------------------------------------------
    void InitControls();
    void ShowOrder();
    void ReadControls();
    void OnSelchangeProCli();
    void OnKillfocusAccount();
    void OnEditupdateAccount();
    void OnUpdatePartId();
    void OnSelchangeInstrument();
    void OnSetfocusPriceDiff();
    // Looks the account up in the client master: true when the participant
    // out was set from a client other than the one last checked.
    bool CheckClientAccount(const std::string& account, bool prompt, std::string& participant);
    // The quantity step of the two legs' contracts; 0 when either is unknown.
    int32_t GetSpreadLot();
    // Moves the focus to the control of an order object's field code.
    void FocusErrorField(int code);
    // The control a field code names (the code itself when none is listed).
    static UINT ErrorFieldControl(int code);
    // The quantity after an Up (up) or Down step of lot from value; value
    // itself when the step leaves the field's range.
    static int64_t StepQuantity(int64_t value, int32_t lot, bool up);

    const SPREAD_ENTRY& Record() const { return m_Order; }
    int Row() const { return m_nRow; }
    bool IsNewOrder() const { return m_bNewOrder; }
    std::string GetStatus() const { return Text(kStatus); }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    void SetStatus(const std::string& text) { SetText(kStatus, text); }
    HWND Ctl(UINT id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr; }
    void Focus(UINT id);

private:
    COrderEntryLink* Link() const;
    CKorvexDB* Db() const;
    std::string MemberId() const;
    void FillInstrumentCombo(int flags);
    int GetInstrumentCode(const std::string& name) const;
    // Selects the entry whose item data is data (none when missing).
    void SelectByData(UINT id, LPARAM data);
    LPARAM SelectedData(UINT id) const;
    bool HasSelection(UINT id) const;
    bool Checked(UINT id) const;
    void SetChecked(UINT id, bool on);
    // The client of an account in the client master.
    bool FindClient(const std::string& account, ldb_client_info& out) const;
    bool IsPanMissing() const;
    // Removes what is not a letter or digit from an edit (the account's
    // combo edit when combo), keeping the caret where it stood.
    void KeepAlphaNumeric(UINT id, bool combo);
    // The expiry of a date text at 14:30 of the day.
    static int32_t ExpiryOf(const std::string& date);
    IOfflnOrd* Sheet() const;

    CGEdit m_editQuantity{CGEdit::kDigits, FALSE, 0};
    CGEdit m_editSymbol1{CGEdit::kFree, TRUE, 0};
    CGEdit m_editSymbol2{CGEdit::kFree, TRUE, 0};
    CGEdit m_editExpiry2{CGEdit::kDate, FALSE, 0};
    CGEdit m_editExpiry1{CGEdit::kDate, FALSE, 0};
    CGEdit m_editPriceDiff{CGEdit::kValidatedNumber, FALSE, 0};

    COrderEntryLink* m_pLink;
    SPREAD_ENTRY m_Order{};
    int m_nRow = -1;
    bool m_bNewOrder = false;
    std::string m_LastAccount;
    bool m_bFiltering = false;  // set while a filter writes its correction back
};
