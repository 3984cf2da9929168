// The spread combination list page of the security list sheet: lists the
// exchange's spread contracts by instrument, leg symbols and expiries and
// hands the selected ones, once per checked match type, to a market watch.
#pragma once

#include "securities/CPairListPage.h"

class CSpreadCombinationList : public CPairListPage {
public:
    static constexpr UINT IDD = 210;
    enum : UINT { kSymbol2 = 1041, kNormal = 1166, kDirectional = 1167, kPriceVariation = 1168, kList = 1163 };

    CSpreadCombinationList();
    ~CSpreadCombinationList() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Empties the list, gives up the page's slot and hands the focus to the
    // sheet's security list page (the sheet's Cancel).
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSearch() override;

protected:
    std::vector<MW_PAIR_ITEM> BatchOf(const std::vector<int>& rows) override;
    std::vector<UINT> CriteriaFields() const override { return {kSymbol1, kSymbol2, kExpiry1, kExpiry2}; }
    std::vector<std::pair<const char*, int>> Columns() const override;
};
