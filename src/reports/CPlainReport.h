// The report object of a market whose report layouts are not in this build:
// it follows each report's header, body and trailer, tells the status dialog
// when a report is finished, and writes and prints nothing.
#pragma once

#include "reports/CReport.h"

class CPlainReport : public CReport {
public:
    explicit CPlainReport(int market);
    void BeginReport(const uint8_t* header, size_t length) override;
    int ProcessRecord(uint8_t* record, size_t length, int market) override;
    void PrintFootnote() override {}
};
