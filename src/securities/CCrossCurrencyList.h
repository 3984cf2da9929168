// The cross-currency contract list page: lists the cross-currency contracts
// by instrument, symbol and expiries and hands the selected ones to a market
// watch. No sheet of this edition holds it; it is made by its run-time class.
#pragma once

#include "securities/CPairListPage.h"

class CCrossCurrencyList : public CPairListPage {
public:
    static constexpr UINT IDD = 214;
    enum : UINT { kList = 1170 };

    CCrossCurrencyList();
    ~CCrossCurrencyList() override;

    // The open page, read by the market watch while it adds the rows; null when none.
    static CCrossCurrencyList* GetOpen();

    BOOL OnInitDialog() override;
    void OnSearch() override;

protected:
    std::vector<UINT> CriteriaFields() const override { return {kSymbol1, kExpiry1, kExpiry2}; }
    std::vector<std::pair<const char*, int>> Columns() const override;
};
