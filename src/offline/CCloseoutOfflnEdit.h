// The close-out sheet's page for one close-out order: the dealer writes a new
// order for another trading member (filled from a market watch's selection)
// or corrects one of the list; Accept checks it as a regular-lot IOC order
// with its broker id and PAN, without sending, and hands it back to the list.
#pragma once

#include <string>

#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "platform/framework/PropertySheet.h"
#include "ui/CGEdit.h"

class COrderEntryLink;
class CKorvexDB;
struct ldb_client_info;

class CCloseoutOfflnEdit : public CPropertyPage {
public:
    enum : UINT {
        IDD = 243,
        kBook = 1286,
        kInstrument = 1287,
        kSymbol = 1288,
        kSeries = 1289,
        kExpiry = 1290,
        kStrike = 1291,
        kOptionType = 1292,
        kBuySell = 1293,
        kOpenClose = 1294,
        kCoverUncover = 1295,
        kProCli = 1296,
        kAccount = 1297,
        kQuantity = 1298,
        kPartId = 1299,
        kLimitPrice = 1300,
        kMarketPrice = 1301,
        kPriceWhole = 1302,
        kPriceDecimals = 1303,
        kOrdType = 1304,
        kRemark = 1306,
        kPanLabel = 1308,
        kColLabel = 1309,
        kCol = 1310,
        kBrokerId = 1049,
        kPan = 1213,
        kStatus = 1036,
        kAccept = 1,  // IDOK
        kExit = 1281,
    };
    enum : int { kPro = 1, kCli = 2 };

    static constexpr const char* kTextInvalidBuySell = "Invalid Buy/Sell";
    static constexpr const char* kTextInvalidProCli = "Invalid Pro/Cli";
    static constexpr const char* kTextInvalidBrokerId = "Invalid Broker Id";
    static constexpr const char* kTextEnterBrokerId = "Enter Broker ID";
    static constexpr const char* kTextBrokerIsOwn = "Broker Id cannot be same as the logged in!";
    static constexpr const char* kTextInvalidPan = "Invalid PAN";
    static constexpr const char* kTextPanEmpty = "PAN cannot be empty";
    static constexpr const char* kTextPanShort = "Insufficient PAN length";
    static constexpr const char* kTextOrderOk = "Order OK";
    static constexpr const char* kBrokerIdCaption = "Broker Id";
    static constexpr const char* kPanCaption = "PAN";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit CCloseoutOfflnEdit(COrderEntryLink* link = nullptr);
    ~CCloseoutOfflnEdit() override;

    // ---- Called by the sheet ------------------------------------------------------
    void LoadOrder(const ORDER_INFO& order, int index, int market);
    void FillFromSelection(const OT_INIT_INFO& selection);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Rules and checks -----------------------------------------------------------
    void ApplyProCliRule();
    void EnableContractFields();
    void FilterAccount();
    // 1 when the account names a client other than the one last checked.
    int CheckClientId(const std::string& account);
    void BuildOrder();
    // The control an order object's field number names (0: none).
    static UINT ErrorFieldControl(int field);

    const ORDER_INFO& Order() const { return m_Order; }
    int Index() const { return m_nIndex; }
    bool IsNewOrder() const { return m_bNewOrder; }
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    // The number of the selected entry of a list; -1 when none.
    int Selected(UINT id) const;
    void SelectNumber(UINT id, int number);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    COrderEntryLink* Link() const;
    CKorvexDB* Db() const;
    std::string MemberId() const;
    HWND Ctl(UINT id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr; }
    void Enable(UINT id, bool on);
    void EnableEmpty(UINT id, bool on);
    void Focus(UINT id);
    bool Checked(UINT id) const;
    void SetChecked(UINT id, bool on);
    int InstrumentType() const;
    void ResetControls();
    void FillFromOrder();
    void SplitPrice(const std::string& price);
    int PriceDecimals(const std::string& symbol) const;

    CGEdit m_editPriceDecimals{CGEdit::kDigits, FALSE, 0};
    CGEdit m_editPriceWhole{CGEdit::kValidatedNumber, FALSE, 0};
    CGEdit m_editSymbol{CGEdit::kFree, FALSE, 0};
    COrderEntryLink* m_pLink;
    ORDER_INFO m_Order{};
    int m_nIndex = -1;
    int m_nMarket = 1;
    bool m_bNewOrder = false;
    std::string m_LastAccount;
    bool m_bFiltering = false;  // set while the filter writes its correction back
};
