/*
 * Follows the host's records by their kind byte: a header clears the report's two marks and notes
 * the user, a trailer posts the outcome to the status dialog, and any other kind marks a body as
 * received.
 */
#include "reports/CPlainReport.h"

#include "common/HostMessage.h"
#include "common/WindowMessages.h"
#include "host/HostWire.h"
#include "reports/CReportStatDialog.h"

CPlainReport::CPlainReport(int market) { m_Market = static_cast<int16_t>(market); }

void CPlainReport::BeginReport(const uint8_t* header, size_t length) {
    const HostMessage m{const_cast<uint8_t*>(header), length};
    m_UserId = m.Be32(report_record::kUserIdAt);
}

int CPlainReport::ProcessRecord(uint8_t* record, size_t length, int /*market*/) {
    if (record == nullptr || length <= report_record::kKindAt) return kProcessFailed;
    // A code that belongs to no interactive report gives a negative type and is passed over as
    // handled, before the type can index the tables.
    const int type = InteractiveTypeOfCode(host::HeaderCode(record));
    if (type < 0) return 0;
    const REPORT_TYPE_INFO& info = kReportTypes[type];
    const auto report = static_cast<InteractiveReport>(info.interactive);
    const char kind = static_cast<char>(record[report_record::kKindAt]);
    if (kind == report_record::kHeader) {
        BeginReport(record, length);
        BeginWriting(info.printTitle, info.complete);
        m_Received[report] = 0;
        m_Finished[report] = 0;
    } else if (kind == report_record::kTrailer) {
        // With no body since the header the report stays unfinished, and the dialog gets 1 and 1
        // instead of its number and 0.
        const bool body = m_Received[report] != 0;
        if (body) m_Finished[report] = 1;
        CReportStatDialog* dialog = GetStatusDialog();
        if (dialog && dialog->GetSafeHwnd())
            dialog->PostMessage(WM_REPORT_DONE, body ? info.dialogNumber : 1, body ? 0 : 1);
    } else {
        m_Received[report] = 1;
    }
    return 0;
}
