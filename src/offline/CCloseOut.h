// The close-out order dialog: a clearing member enters one regular-lot IOC
// order on a currency-derivatives contract for the trading member named in
// its broker id field; Enter validates it, the confirm key (Ctrl) sends it.
// Modeless on the main thread, at most one.
#pragma once

#include <memory>
#include <string>

#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "platform/framework/CDialog.h"
#include "ui/CGEdit.h"

class COrderEntryLink;
class COrderFO;

class CCloseOut : public CDialog {
public:
    enum : UINT {
        IDD = 215,
        kBuySell = 1174,
        kBook = 1176,
        kOpenClose = 1177,
        kCoverUncover = 1178,
        kInstrument = 1154,
        kSymbol = 1040,
        kExpiry = 1181,
        kStrike = 1182,
        kOptionType = 1183,
        kQuantity = 1184,
        kPrice = 1185,
        kBrokerId = 1187,
        kOrderTerm = 1188,
        kProCli = 1192,
        kAccount = 1190,
        kPartId = 1099,
        kStatus = 1193,
    };
    enum State : int { kConstructed = -1, kEditing = 1, kValidated = 2, kSending = 3, kSent = 4 };
    enum : int { kPro = 1, kCli = 2 };
    static constexpr const char* kCaption = "Close Out Order Entry";
    static constexpr const char* kTextInvalidMemberId = "Invalid Member ID.";
    static constexpr const char* kBrokerIdCaption = "BROKER ID";
    static constexpr const char* kNoPrice = "000";
    static constexpr const char* kMarketCode = "MKT";

    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit CCloseOut(CWnd* parent = nullptr, COrderEntryLink* link = nullptr);
    ~CCloseOut() override;

    // Creates the window from its template; false when it could not.
    bool Open();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnInstrumentChange();
    void OnProCliChange();
    void LeaveValidated();
    void FillFromSelection(const OT_INIT_INFO& selection);
    void Validate();
    void SendOrder();
    void ToggleMarketPrice();
    void BuildOrder();

    int State() const { return m_nState; }
    const ORDER_INFO& Order() const { return m_Order; }
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    int Selected(UINT id) const;
    void SelectNumber(UINT id, int number);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    void PostNcDestroy() override;

private:
    COrderEntryLink* Link() const;
    HWND Ctl(UINT id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr; }
    void Enable(UINT id, bool on);
    void Focus(UINT id);
    void ShowStatus(const std::string& text);
    void Refuse(const std::string& text, UINT focus);
    int InstrumentType() const;
    void SetPrecisionFor(CGEdit& edit);
    void AskForSelection();

    CGEdit m_editBrokerId{CGEdit::kAlphaNumeric, FALSE, 0};
    CGEdit m_editSymbol{CGEdit::kFree, FALSE, 0};
    CGEdit m_editAccount{CGEdit::kAlphaNumeric, FALSE, 0};
    CGEdit m_editExpiry{CGEdit::kFree, FALSE, 0};
    CGEdit m_editPrice{CGEdit::kFree, FALSE, 0};
    CGEdit m_editStrike{CGEdit::kFree, FALSE, 0};
    COrderEntryLink* m_pLink;
    std::unique_ptr<COrderFO> m_pOrder;
    ORDER_INFO m_Order{};
    int m_nState = kConstructed;
    bool m_bFilling = false;  // set while the dialog writes its own fields
};
