#include "ui/UiServices.h"

#include <atomic>

namespace ui {
namespace {
std::atomic<CUiServices*> g_services{nullptr};
}
void SetUiServices(CUiServices* services) { g_services.store(services); }
CUiServices* GetUiServices() { return g_services.load(); }
}  // namespace ui
