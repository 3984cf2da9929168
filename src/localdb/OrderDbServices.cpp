// The services the order families ask of the rest of the terminal.
#include <atomic>

#include "localdb/OrderQueryTypes.h"

namespace {

std::atomic<COrderDbServices*> g_services{nullptr};

}  // namespace

COrderDbServices* localdb::GetOrderDbServices() { return g_services.load(); }
void localdb::SetOrderDbServices(COrderDbServices* services) { g_services.store(services); }
