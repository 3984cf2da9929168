// The security list page as order entry reads it: whether the page is open
// and shown, and the first selected row of its contract list (the page's
// market value and its first seven columns). The page's subsystem installs
// it; without one, a request takes nothing from the page.
#pragma once

#include <array>
#include <string>

class CSecurityListSelection {
public:
    virtual ~CSecurityListSelection() = default;
    // The columns of a contract row, in the list's order.
    enum Column : int { kBookType, kInstrument, kSymbol, kSeries, kExpiry, kStrike, kOptionType, kColumns };
    struct Row {
        int market = 0;  // 1 or more: the currency-derivatives market
        std::array<std::string, kColumns> columns;
    };
    // 1 while the page exists and is visible.
    virtual int IsPageVisible() = 0;
    // 1 and the first selected row; 0 when no row is selected.
    virtual int GetFirstSelectedRow(Row& out) = 0;

    static void Install(CSecurityListSelection* page);
    static CSecurityListSelection* Installed();
};
