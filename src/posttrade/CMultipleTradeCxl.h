// The "Multiple Trade Cxl/Mod" dialog: finds a traded order by client or by
// contract, checks all of its trades, and cancels them or moves them to a new
// client with one host request per trade, parked while the host allows none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"
#include "posttrade/MultipleTradeDetails.h"
#include "localdb/records/CommonRecords.h"
#include "runtime/CPendingMsgQ.h"
#include "ui/CGEdit.h"

class CBulkTradeLink;

class CMultipleTradeCxl : public CDialog {
public:
    enum : UINT {
        kTemplate = 218,
        kOk = 4,
        kExit = 2,
        kGetDetails = 1035,
        kSymbol = 1040,
        kExpiry = 1042,
        kStrike = 1043,
        kOrderOptionType = 1169,
        kOrderExpiry = 1044,
        kOrderStrike = 1045,
        kInstrument = 1047,
        kOptionType = 1048,
        kOrderSymbol = 1091,
        kOrderBuySell = 1157,
        kTradeList = 1158,
        kTradedQty = 1162,
        kOutstandingQty = 1163,
        kOrderNumber = 1164,
        kStatus = 1165,
        kCancelTrades = 1166,
        kCancellationRadio = 1175,
        kModificationRadio = 1176,
        kNewAccount = 1177,
        kNewParticipant = 1178,
        kModifyTrades = 1179,
        kOrderInstrument = 1180,
        kAccount = 1181,
        kParticipant = 1182,
    };

    explicit CMultipleTradeCxl(CWnd* parent = nullptr, CBulkTradeLink* link = nullptr);
    ~CMultipleTradeCxl() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Down in Account or New Account runs the client pick list for that pair of fields.
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnGetDetails();
    void OnCancelTrades();
    void OnModifyTrades();
    void OnSelectCancellation();
    void OnSelectModification();
    void OnInstrumentChange();
    void OnOrderNumberFocus();
    void OnOrderNumberEdit();
    void OnOrderNumberUpdate();
    void OnClientFieldUpdate(UINT id);
    void OnAccountKillFocus(UINT id);
    void OnStrikeUpdate();
    LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnClientPicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnInvitation();

    void SetStatusText(const std::string& text);
    std::string GetStatusText() const { return ItemText(kStatus); }
    void EnableSelection(BOOL on);
    void ClearOrderDetails();
    void ClearTradeList();
    void ClearNewClient();
    void ClearClientFilter();
    void ResetContract();
    void EnableContractFields();
    void FillInstrumentList();
    void FillOrderNumbersByClient();
    void FillOrderNumbersByContract();

    CListCtrl& List() { return m_List; }
    int Mode() const { return m_Mode; }
    int16_t PickTarget() const { return m_PickTarget; }
    const std::vector<multitrade::TRADE_WORK_INFO>& Trades() const { return m_Trades; }
    CPendingMsgQ& PendingQueue() { return m_Queue; }
    std::string ItemText(UINT id) const;

private:
    CBulkTradeLink* Link() const;
    void Enable(UINT id, bool on);
    void Focus(UINT id);
    void ClearResults();
    int SelectedInstrumentType() const;
    // Posts or parks one request; false when it could be neither.
    bool Send(const multitrade::TRADE_WORK_INFO& trade, int16_t code);
    bool ValidateNewAccount(const std::string& account);
    bool ValidateNewParticipant(const std::string& participant);
    bool FindClient(const std::string& account, ldb_client_info& out);
    void DropParkedRequests();

    CBulkTradeLink* m_Link;
    CListCtrl m_List;
    // Strike, expiry, symbol, new participant, new account, participant, account.
    CGEdit m_Edits[7];
    CPendingMsgQ m_Queue;
    std::vector<multitrade::TRADE_WORK_INFO> m_Trades;
    int m_Mode = multitrade::kCancellation;
    int16_t m_PickTarget = 1;
    bool m_Filling = false;
};
