// "Collateral Limit Setup" (window kind 46): the page that lists the trading
// member and participant codes the host offers, shows one code's set, used
// and remaining collateral limit, sends a new limit or "Unlimited", prints
// the shown limit and opens the view of all codes.
#pragma once

#include <memory>
#include <string>

#include "limits/CCollateralLimit.h"
#include "platform/framework/PropertySheet.h"

class CCollateralLimitDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CCollateralLimitDlg)
public:
    enum { IDD = 195 };
    enum : UINT {
        kCodes = 1004, kQuery = 1003, kUnlimited = 1002, kNewLimit = 1006, kCode = 1007, kName = 1008,
        kSetLimit = 1009, kUsedLimit = 1017, kRemaining = 1020, kModify = 1010, kPrint = 1011, kViewAll = 1035,
        kStatus = 1012, kCodeLabel = 1016, kNameLabel = 1015
    };
    static constexpr int kNewLimitWidth = 7;

    // helper: null for the derivatives market's own (tests give theirs).
    explicit CCollateralLimitDlg(std::unique_ptr<CCollateralLimit> helper = nullptr);
    ~CCollateralLimitDlg() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

    void RequestCodeList();
    void HandleReply(const HostMessage& reply);
    void OnQuery();
    void OnModify();
    void UpdateControls();
    void OnUnlimitedClicked();
    void OnNewLimitUpdate();
    void OnCodeSelChange();
    void OnPrint();
    void OnViewAll();
    // The printed report's lines: title, closing line, heading, body.
    std::vector<std::string> ReportLines() const;

    int State() const { return m_nState; }
    std::string Text(UINT id) const;

private:
    void SetText(UINT id, const std::string& text);
    void Enable(UINT id, bool on);
    void Focus(UINT id);
    void SetDefault(UINT id);
    void TakeFields();
    COLL_LIMIT_INPUT Input() const;

    std::string m_strCode, m_strName, m_strNewLimit;
    BOOL m_bUnlimited = FALSE;
    std::string m_strCodes, m_strSetLimit, m_strUsedLimit;
    std::unique_ptr<CCollateralLimit> m_pHelper;
    COLL_LIMIT_DISPLAY m_Display;
    COLL_LIMIT_INPUT m_Input;
    int m_nState = collateral::kCodeListAsked;
    bool m_bCodeChosen = false;
};
