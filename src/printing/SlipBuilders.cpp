// The builder table of every slip family: online slip kinds and offline
// sub-codes to the handler's builders.
#include <cstring>

#include "localdb/records/UserRecords.h"
#include "printing/COTPrintHandler.h"
#include "printing/CPrintThrdHndlr.h"

namespace {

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
    SetOnlineBuilder(kSlipTrade, [](COTPrintHandler& h, const uint8_t* record) { h.PrintTradeSlip(record); });
    SetOfflineBuilder(kOfflineCmTrade, Stored<ldb_order_info, &COTPrintHandler::PrintKorvexTradeSlipOffline>());
    SetOfflineBuilder(kOfflineCdTrade, Stored<ldb_order_info, &COTPrintHandler::PrintTradeSlipOffline>());
    SetOnlineBuilder(kSlipGiveUp, [](COTPrintHandler& h, const uint8_t* record) { h.PrintGiveUpSlip(record); });
    SetOfflineBuilder(kOfflineGiveUp, [](COTPrintHandler& h, const uint8_t* bytes) {
        ldb_gvup_info giveUp;
        std::memcpy(&giveUp, bytes, sizeof giveUp);
        h.PrintGiveUpSlipOffline(giveUp);
    });
    SetOnlineBuilder(kSlipSpreadOrder, [](COTPrintHandler& h, const uint8_t* record) { h.PrintSpreadSlip(record); });
    SetOfflineBuilder(kOfflineSpreadOrder,
                      Stored<ldb_spd_order_info, &COTPrintHandler::PrintSpreadSlipOffline>());
    // The exercise builder turns the record's body in place: it gets a copy.
    SetOnlineBuilder(kSlipExercise, [](COTPrintHandler& h, const uint8_t* record) {
        uint8_t copy[160];
        std::memcpy(copy, record, sizeof copy);
        h.PrintExerciseSlip(copy);
    });
    SetOfflineBuilder(kOfflineExercise, Stored<ldb_expl_info, &COTPrintHandler::PrintExerciseSlipOffline>());
}
