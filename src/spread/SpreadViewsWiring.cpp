#include "spread/SpreadViewsWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/CPrimaryInquiry.h"
#include "common/ColourRecords.h"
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
    RegisterColourRecord({kKindSpdMBPDetails, sizeof(COLOR_SPREAD_MBP),
                          WindowColourRecord<CSpdMBPDetails, COLOR_SPREAD_MBP, &CSpdMBPDetails::Colours>,
                          SharedColourRecord<COLOR_SPREAD_MBP, &SpreadMBPColours>});
    RegisterColourRecord({kKindSpdActivityLog, sizeof(COLOR_SPD_ACTIVITY_LOG),
                          WindowColourRecord<CSpdActivityLog, COLOR_SPD_ACTIVITY_LOG, &CSpdActivityLog::Colours>,
                          SharedColourRecord<COLOR_SPD_ACTIVITY_LOG, &SpreadActivityLogColours>});
    RegisterColourRecord({kKindSpdOrderStatusWin, sizeof(COLOR_ORDSTAT),
                          WindowColourRecord<CSpdOrderStatusWin, COLOR_ORDSTAT, &CSpdOrderStatusWin::Colours>,
                          SharedColourRecord<COLOR_ORDSTAT, &SpreadOrderStatusColours>});
}
