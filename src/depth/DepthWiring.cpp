#include "depth/DepthWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/CPrimaryInquiry.h"
#include "common/WindowKinds.h"
#include "depth/C91TBillMBP.h"
#include "depth/CMBAWnd.h"
#include "depth/COTCMBP.h"
#include "depth/CMBP.h"
#include "depth/CMBPFO.h"

namespace {
constexpr int kModeMarketByPrice = 1;
constexpr int kModeTBillMarketByPrice = 11;
}  // namespace

void RegisterDepthViews() {
    shell::SetViewClass(kKindMBP, RUNTIME_CLASS(CMBP));
    shell::SetViewClass(kKindMBAWnd, RUNTIME_CLASS(CMBAWnd));
    shell::SetViewClass(kKindOTCMBP, RUNTIME_CLASS(COTCMBP));
    shell::SetViewClass(kKind91TBillMBP, RUNTIME_CLASS(C91TBillMBP));
    for (int mode : {kModeMarketByPrice, kModeTBillMarketByPrice})
        RegisterInquiryTask(mode, [] { return std::make_unique<CMBPFO>(); });
}
