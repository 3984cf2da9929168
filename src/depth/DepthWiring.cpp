/*
 * Ties the depth window kinds and inquiry modes to the classes that serve them. The one function
 * hands run-time classes, factories and colour records to the registries, which create the objects
 * later when a kind or mode is asked for. A new depth window needs an entry in each registry it
 * uses, under the same kind.
 */
#include "depth/DepthWiring.h"

#include <memory>

#include "app/ShellHooks.h"
#include "common/CMBOCM.h"
#include "common/ColourRecords.h"
#include "common/CPrimaryInquiry.h"
#include "common/WindowKinds.h"
#include "runtime/ThreadObjectFactory.h"
#include "depth/C91TBillMBP.h"
#include "depth/CMBAWnd.h"
#include "depth/COTCMBP.h"
#include "depth/CMBP.h"
#include "depth/CMBPFO.h"
#include "depth/CMBO.h"
#include "depth/CMBOThrdHndlr.h"
#include "depth/CMktInq.h"
#include "depth/CMktInqFO.h"

namespace {
// Inquiry modes are a separate numbering from the window kinds; they are the keys under which the
// tasks are registered.
constexpr int kModeMarketByOrder = 0;
constexpr int kModeMarketByPrice = 1;
constexpr int kModeMarketInquiry = 2;
constexpr int kModeTBillMarketByPrice = 11;
}  // namespace

void RegisterDepthViews() {
    shell::SetViewClass(kKindMBP, RUNTIME_CLASS(CMBP));
    shell::SetViewClass(kKindMBAWnd, RUNTIME_CLASS(CMBAWnd));
    shell::SetViewClass(kKindOTCMBP, RUNTIME_CLASS(COTCMBP));
    shell::SetViewClass(kKind91TBillMBP, RUNTIME_CLASS(C91TBillMBP));
    // Both market by price modes get a CMBPFO of their own from the same factory.
    for (int mode : {kModeMarketByPrice, kModeTBillMarketByPrice})
        RegisterInquiryTask(mode, [] { return std::make_unique<CMBPFO>(); });
    shell::SetViewClass(kKindMBO, RUNTIME_CLASS(CMBO));
    RegisterInquiryTask(kModeMarketByOrder, [] { return std::make_unique<CMBOCM>(); });
    // This creator returns a plain pointer from new, unlike the inquiry tasks, which are handed
    // over in a unique_ptr.
    ThreadObjectFactory::SetHandlerCreator(kKindMBOThrdHndlr, []() -> CWnd* { return new CMBOThrdHndlr; });
    shell::SetViewClass(kKindMktInq, RUNTIME_CLASS(CMktInq));
    RegisterInquiryTask(kModeMarketInquiry, [] { return std::make_unique<CMktInqFO>(); });

    RegisterColourRecord({kKindMBP, sizeof(COLOR_MBP), WindowColourRecord<CMBP, COLOR_MBP, &CMBP::Colours>});
    // This kind shares CMBP's colour accessor and record type, so a change to COLOR_MBP affects
    // both kinds.
    RegisterColourRecord({kKind91TBillMBP, sizeof(COLOR_MBP), WindowColourRecord<CMBP, COLOR_MBP, &CMBP::Colours>});
    RegisterColourRecord(
        {kKindOTCMBP, sizeof(OTC_COLOR_MBP), WindowColourRecord<COTCMBP, OTC_COLOR_MBP, &COTCMBP::Colours>});
    RegisterColourRecord({kKindMBAWnd, sizeof(COLOR_MBA), WindowColourRecord<CMBAWnd, COLOR_MBA, &CMBAWnd::Colours>});
    // Here a shared record, MBOColours, goes along with the window's own. The size given must be
    // that of the type named in both templates.
    RegisterColourRecord({kKindMBO, sizeof(COLOR_MBO), WindowColourRecord<CMBO, COLOR_MBO, &CMBO::Colours>,
                          SharedColourRecord<COLOR_MBO, &MBOColours>});
    RegisterColourRecord({kKindMktInq, sizeof(COLOR_SECMKTINQUIRY),
                          WindowColourRecord<CMktInq, COLOR_SECMKTINQUIRY, &CMktInq::Colours>,
                          SharedColourRecord<COLOR_SECMKTINQUIRY, &MktInqColours>});
}
