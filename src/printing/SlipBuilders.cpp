// The builder table of every slip family: online slip kinds and offline
// sub-codes to the handler's builders.
#include <cstring>

#include "localdb/records/UserRecords.h"
#include "printing/COTPrintHandler.h"

namespace {
// The offline sub-codes of the offline print dialog.
constexpr int kOfflineCmOrder = 1;
constexpr int kOfflineCdOrder = 3;

// Offline records come as bytes; the builders read them as the stored record.
template <typename Record, void (COTPrintHandler::*Build)(const Record&)>
SlipBuilder Stored() {
    return [](COTPrintHandler& handler, const uint8_t* bytes) {
        Record record;
        std::memcpy(&record, bytes, sizeof record);
        (handler.*Build)(record);
    };
}
}  // namespace

void COTPrintHandler::InstallSlipBuilders() {
    SetOnlineBuilder(kSlipOrder, [](COTPrintHandler& h, const uint8_t* record) { h.PrintOrderSlip(record); });
    SetOfflineBuilder(kOfflineCmOrder, Stored<ldb_order_info, &COTPrintHandler::PrintKorvexOrderSlipOffline>());
    SetOfflineBuilder(kOfflineCdOrder, Stored<ldb_order_info, &COTPrintHandler::PrintOrderSlipOffline>());
}
