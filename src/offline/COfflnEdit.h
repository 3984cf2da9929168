// The offline sheet's page for one normal order: the dealer writes a new
// order (filled from a market watch's selection) or corrects one of the
// list; Accept checks it as an order window would, without sending, and
// hands it back to the sheet's list.
#pragma once

#include <cstdint>
#include <string>

#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "ui/CGEdit.h"
#include "ui/CPropPageTemplate.h"

class COrderEntryLink;
class CKorvexDB;
struct ldb_client_info;

class COfflnEdit : public CPropPageTemplate {
public:
    enum : UINT {
        IDD = 171,
        kBook = 1129,
        kBuySell = 1130,
        kOpenClose = 1115,
        kCoverUncover = 1116,
        kQuantity = 1119,
        kLimitPrice = 1155,
        kMarketPrice = 1156,
        kPriceWhole = 1121,
        kPriceDecimals = 1157,
        kOrdType = 1131,
        kGoodTill = 1123,
        kCol = 1245,
        kDisclosed = 1125,
        kProCli = 1132,
        kAccount = 1118,
        kPartId = 1048,
        kTrigger = 1127,
        kRemark = 1124,
        kMfAon = 1133,
        kMfQuantity = 1128,
        kStatus = 1035,
        kAccept = 1,  // IDOK
        kExit = 1091,
    };
    // Book, duration, MF/AON and Pro/Cli numbers.
    enum : int { kRL = 1, kST = 2, kSL = 3, kRD = 6, kMT = 10 };
    enum : int { kDay = 1, kIoc = 2, kGtc = 3, kGtd = 4, kGtDays = 5 };
    enum : int { kAon = 1, kMf = 2 };
    enum : int { kPro = 1, kCli = 2 };

    static constexpr const char* kTextInvalidBuySell = "Invalid Buy/Sell";
    static constexpr const char* kTextInvalidDuration = "Invalid Duration";
    static constexpr const char* kTextInvalidProCli = "Invalid Pro/Cli";
    static constexpr const char* kTextInvalidMfAon = "Invalid MF/AON";
    static constexpr const char* kTextPanMissing = "PAN ID is not associated with Account Number";
    static constexpr const char* kTextNoClient = "Client ID does not exist.";
    static constexpr const char* kTextOrderOk = "Order OK";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit COfflnEdit(COrderEntryLink* link = nullptr);
    ~COfflnEdit() override;

    // ---- Called by the sheet ------------------------------------------------------
    void LoadOrder(const ORDER_INFO& order, int index, int market);
    void FillFromSelection(const OT_INIT_INFO& selection);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Rules and checks -----------------------------------------------------------
    void ApplyBookRule();
    void ApplyDurationRule();
    void ApplyMfAonRule();
    void ApplyProCliRule();
    void FilterTrigger();
    void FilterGoodTill();
    void FilterAccount();
    void OnAccountKillFocus();
    // 1 when the account names a client other than the one last checked
    // (participant set); 0 otherwise (participant: the refusal's text, if any).
    int CheckClientId(const std::string& account, std::string& participant, bool prompt);
    bool IsPanMissing(const std::string& account);
    void BuildOrder();
    // The control an order object's field number names (0: none).
    static UINT ErrorFieldControl(int field);

    const ORDER_INFO& Order() const { return m_Order; }
    int Index() const { return m_nIndex; }
    int Market() const { return m_nMarket; }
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
    void SelectText(UINT id, const std::string& text);
    void ResetControls();
    void FillFromOrder0();
    void FillFromOrder1();
    void SplitPrice(const std::string& price);
    void FillDurations();
    bool FindClient(const std::string& account, ldb_client_info& out) const;
    int PriceDecimals(const std::string& symbol) const;
    void RemoveCharBeforeCaret(UINT id, const std::string& text, int caret);

    CGEdit m_editPriceWhole{CGEdit::kValidatedNumber, FALSE, 0};
    CGEdit m_editPriceDecimals{CGEdit::kDigits, FALSE, 0};
    CGEdit m_editTrigger{CGEdit::kValidatedNumber, FALSE, 0};

    COrderEntryLink* m_pLink;
    ORDER_INFO m_Order{};
    int m_nIndex = -1;
    int m_nMarket = 1;
    bool m_bNewOrder = false;
    std::string m_LastAccount;
    bool m_bFiltering = false;  // set while a filter writes its correction back
};
