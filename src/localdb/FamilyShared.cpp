#include "localdb/FamilyShared.h"

#include "localdb/CRDMAppDatabase.h"

std::atomic<int> g_DebarredClientsPresent{0};

namespace localdb {
namespace {
std::atomic<bool> g_sequenceMode{false};
}  // namespace

bool SequenceNumberMode() { return g_sequenceMode.load(); }
void SetSequenceNumberMode(bool on) { g_sequenceMode.store(on); }

void LogRejectedRecord(const char* what, const std::string& id) {
    std::string text = std::string("Restore left out ") + (what ? what : "a record") + " " + id;
    CRDMAppDatabase::RDMErrHandler(0, text.data());
}

}  // namespace localdb
