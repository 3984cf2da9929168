// The folder's reports reach the terminal's one print view through this
// adapter: the short descriptor dialog and the security list sheet fill its
// lines and ask for the preview.
#pragma once

#include <string>
#include <vector>

#include "securities/CShortDescriptor.h"
#include "securities/SecListPrinting.h"

namespace securities {

class CSecuritiesPrintAdapter : public CSecuritiesPrintView, public CSecListPrintTarget {
public:
    bool IsPrinting() const override;
    void Print(const std::vector<std::string>& lines, UINT command) override;
    bool IsPrinting() override { return static_cast<const CSecuritiesPrintAdapter*>(this)->IsPrinting(); }
    void PrintPreview(const std::vector<std::string>& lines) override;
};

}  // namespace securities
