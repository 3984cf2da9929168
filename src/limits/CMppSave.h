// The "MPP" page of the limits sheet: the logged-on user's market price
// protection percent, which order entry applies to a market order, kept in
// the market session and in a one-line file in his folder.
#pragma once

#include <string>

#include "platform/framework/PropertySheet.h"

class CMppSave : public CPropertyPage {
public:
    enum : UINT { IDD = 230, kPercent = 1093, kSave = 1, kSelectCM = 1096, kSelectCD = 1097, kStatus = 1035 };
    // When the file cannot be written (the upload texts' code 2).
    static constexpr int kUploadTextWriteFailed = 2;

    CMppSave();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The sheet's OK and Cancel save nothing; "&Set" is the page's own.
    void OnOK() override {}
    void OnCancel() override {}

    void OnSelectCM();
    void OnSelectCD();
    void OnPercentChanged();
    // "&Set".
    void OnSave();

    int Market() const { return m_nMarket; }
    std::string Text(UINT id) const;

private:
    void ShowPercent();
    int m_nMarket = 1;
    bool m_bFiltering = false;
};
