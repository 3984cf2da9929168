/*
 * Registers three inquiry views with the shell by window kind, each with a colour record that ties
 * the kind to the window's own colours and to a shared set. It must run before the shell is asked
 * for one of these kinds.
 */
#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/WindowKinds.h"
#include "inquiry/CActivityLogInq.h"
#include "inquiry/CAucInquiry.h"
#include "inquiry/CSnapQuote.h"

void InstallInquiryViews() {
    shell::SetViewClass(kKindActivityLogInq, RUNTIME_CLASS(CActivityLogInq));
    shell::SetViewClass(kKindAucInquiry, RUNTIME_CLASS(CAucInquiry));
    shell::SetViewClass(kKindSnapQuote, RUNTIME_CLASS(CSnapQuote));
    // The size, the window accessor and the shared accessor must name the same colour structure.
    // The activity log and auction views both use the colours member of CComInquiryWnd, but
    // separate shared sets.
    RegisterColourRecord({kKindActivityLogInq, sizeof(COLOR_INQUIRY),
                          WindowColourRecord<CComInquiryWnd, COLOR_INQUIRY, &CComInquiryWnd::Colours>,
                          SharedColourRecord<COLOR_INQUIRY, &ActivityLogColours>});
    RegisterColourRecord({kKindAucInquiry, sizeof(COLOR_INQUIRY),
                          WindowColourRecord<CComInquiryWnd, COLOR_INQUIRY, &CComInquiryWnd::Colours>,
                          SharedColourRecord<COLOR_INQUIRY, &AuctionInquiryColours>});
    RegisterColourRecord({kKindSnapQuote, sizeof(COLOR_SNAPQUOTE),
                          WindowColourRecord<CSnapQuote, COLOR_SNAPQUOTE, &CSnapQuote::Colours>,
                          SharedColourRecord<COLOR_SNAPQUOTE, &SnapQuoteColours>});
}
