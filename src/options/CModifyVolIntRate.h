// "Volatility and Interest Rate": the editor of one asset's custom volatility
// and foreign rate, run modally from the settings dialog. Its owner fills the
// three texts before it runs and reads the two values back after OK.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"

class CModifyVolIntRate : public CDialog {
public:
    enum { IDD = 221 };
    enum : UINT { kAssetName = 1203, kVolatility = 1078, kForeignRate = 1199 };
    static constexpr int kVolatilityLimit = 8;
    static constexpr int kRateLimit = 5;

    explicit CModifyVolIntRate(CWnd* parent = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    // "&Save": the checks in order, each with its text; OK when all pass.
    void OnSave();
    void OnOK() override { OnSave(); }
    void DoDataExchange(CDataExchange* dx) override;

    // The texts the owner fills and reads.
    std::string m_strAssetName;
    std::string m_strVolatility;
    std::string m_strForeignRate;

protected:
    afx_msg void OnVolatilityChange();
    afx_msg void OnForeignRateChange();
    DECLARE_MESSAGE_MAP()

private:
    std::string ItemText(UINT id) const;
    void Tell(int textId);

    std::string m_strOpenedVolatility;
    std::string m_strOpenedForeignRate;
};
