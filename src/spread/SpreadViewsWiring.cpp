#include "spread/SpreadViewsWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/CPrimaryInquiry.h"
#include "common/WindowKinds.h"
#include "spread/CSpdAL.h"
#include "spread/CSpdActivityLog.h"
#include "spread/CSpdMBPDetails.h"
#include "spread/CSpdOrderStatusWin.h"

namespace {
constexpr int kModeSpreadMarketByPrice = 3;
constexpr int kModeSpreadActivityLog = 8;
}  // namespace

void InstallSpreadViews() {
    shell::SetViewClass(kKindSpdMBPDetails, RUNTIME_CLASS(CSpdMBPDetails));
    shell::SetViewClass(kKindSpdActivityLog, RUNTIME_CLASS(CSpdActivityLog));
    shell::SetViewClass(kKindSpdOrderStatusWin, RUNTIME_CLASS(CSpdOrderStatusWin));
    RegisterInquiryTask(kModeSpreadMarketByPrice, [] { return std::make_unique<CSpdMBP>(); });
    RegisterInquiryTask(kModeSpreadActivityLog, [] { return std::make_unique<CSpdAL>(); });
}
