// Printing the security list page's lists: the print view the page hands its
// lines to, and the lines themselves (title, closing text, column header,
// then one line per row).
#pragma once

#include <string>
#include <vector>

#include "securities/SecListItems.h"

// The shared print view as the page reaches it; the wiring installs the real
// one (tests a recorder). Null: the page has nothing to print through.
class CSecListPrintTarget {
public:
    virtual ~CSecListPrintTarget() = default;
    virtual bool IsPrinting() = 0;
    // Replaces the view's lines and sends it the print-preview command.
    virtual void PrintPreview(const std::vector<std::string>& lines) = 0;
};

void SetSecListPrintTarget(CSecListPrintTarget* target);
CSecListPrintTarget* GetSecListPrintTarget();

namespace seclist {

// The print lines of the contract list (the eligibility column is not printed).
std::vector<std::string> ContractListLines(const std::vector<SecListRow>& rows);
// The print lines of a portfolio list under its name.
std::vector<std::string> PortfolioListLines(const std::vector<SecListRow>& rows, const std::string& name);

}  // namespace seclist
