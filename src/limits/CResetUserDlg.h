// "Reset User Id" (window kind 63): a corporate or branch manager of either
// market asks the host to take another user of the member off as logged on;
// the market is chosen once, when the dialog opens.
#pragma once

#include <cstdint>
#include <string>

#include "limits/CUserAdminDialog.h"

class CResetUserDlg : public CUserAdminDialog {
public:
    enum : UINT {
        IDD = 203,
        kSelectCM = 1130, kSelectCD = 1131, kUserLabel = 1129, kUser = 1128,
        kReset = IDOK, kExit = IDCANCEL, kStatusLine = 1116,
    };
    static constexpr const char* kTextResetDone = "User ID: %d  reset successfully.";

    explicit CResetUserDlg(CWnd* parent = nullptr, useradmin::MarketSink sink = useradmin::InteractiveSink());
    ~CResetUserDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {
        if (IsEnabled(kReset)) OnReset();
    }
    void OnCancel() override { OnExit(); }

    void SelectCM();
    void SelectCD();
    void OnReset();
    void OnUserSelChange();
    void OnUserEditUpdate();
    void OnExit();
    int Market() const { return m_nMarket; }
    // The status text of a reset refusal by the chosen market; empty for a
    // code the market does not name.
    static std::string ErrorText(int market, int16_t error);

protected:
    void OnHostData(const HostMessage& reply) override;

private:
    void SelectMarket(int market);
    void OnUserList(const HostMessage& reply);
    void OnResetReply(const HostMessage& reply);
    void ShowErrorText(int16_t error);
    bool SendResetCM(int64_t user);
    bool SendResetCD(int64_t user);
    void Refuse(const char* text);

    int m_nMarket = useradmin::kMarketCD;
    bool m_bEditing = false;
};
