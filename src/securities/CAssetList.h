// The asset list page (the security list sheet's third page): searches the
// underlying assets by the beginning of their names and hands the selected
// ones to the first visible market watch; and the asset precision page of
// the limits sheet, which shows every asset's price precision.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/PropertySheet.h"
#include "securities/PageControls.h"

class CKorvexDB;

class CAssetList : public CPropertyPage, public securities::PageControls {
public:
    static constexpr UINT IDD = 208;
    enum : UINT {
        kNameEdit = 1170,
        kSearch = 1035,
        kSetToMW = 1172,
        kList = 1171,
        kSelectAll = 1174,
        kClearAll = 1175,
        kStatus = 1177,
        kAssetCombo = 1173,
    };

    CAssetList();
    ~CAssetList() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnCancel() override {}

    void OnSearch() override;
    void OnSelectAll() override;
    void OnClearAll() override;
    void OnListClick(bool click) override;
    void OnSetToMW() override;

    // The tokens of the last hand-over; they outlive the page so that a post
    // the market watch takes after the page closed still finds them.
    static const std::vector<int32_t>& HandedTokens();
    std::string GetStatus() const { return Text(kStatus, 127); }
};

class CAssetPrecision : public CPropertyPage {
public:
    static constexpr UINT IDD = 209;
    enum : UINT { kList = 1154 };

    CAssetPrecision();
    BOOL OnInitDialog() override;
};
