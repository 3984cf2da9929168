/*
 * Supplies the contract that the inquiry window presets, from the market watch or the option
 * chain, and fills an order-entry record from the visible watch. Callers go through
 * InquirySelection(), which returns the installed source or else a built-in default. Both contract
 * methods zero their output before they look anything up, so an empty symbol means that there is
 * nothing to preset.
 */
#include "inquiry/InquirySelection.h"

#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChildView.h"
#include "ui/UiServices.h"

namespace inquiry {

// The selected row of the first market watch; a contract row is of the
// normal market, a spread row carries its legs.
void CInquirySelection::GetMarketWatchSelection(CONTRACT_SELECTION& out, int32_t& leg1, int32_t& leg2) {
    std::memset(&out, 0, sizeof out);
    leg1 = leg2 = 0;
    CAppSession* s = GetAppSession();
    auto* watch = dynamic_cast<CMarketWatch*>(s ? s->GetMarketWatch() : nullptr);
    // Without a live watch and grid the utility's own lookup answers, and the leg tokens stay 0.
    if (!watch || !CUtility::IsValidWindow(watch) || !watch->GetGrid()) {
        CUtility::GetMarketWatchSelection(out);
        return;
    }
    const int type = watch->GetSelectedContract(out);
    // The letter is written after GetSelectedContract has filled the record, so it replaces any
    // letter set there. Callers recognise a spread row by this S.
    if (type == kMwSpread) {
        out.book_type[0] = 'S';
        watch->GetSpreadLegTokens(watch->GetGrid()->GetSelectedRow(), leg1, leg2);
    } else if (type == kMwContract) {
        out.book_type[0] = 'N';
    } else {
        std::memset(&out, 0, sizeof out);
    }
}

bool CInquirySelection::GetOptionChainSelection(CONTRACT_SELECTION& out) {
    std::memset(&out, 0, sizeof out);
    ui::SelectedContract c;
    if (!ui::Services().GetOptionChainSelection(c)) return false;
    // With no letter the field stays zero, and the pre-filling then falls back to N if there is no
    // symbol either.
    if (c.bookTypeLetter != 0) out.book_type[0] = c.bookTypeLetter;
    localdb::SetText(out.instrument_name, c.instrument);
    localdb::SetText(out.symbol, c.symbol);
    localdb::SetText(out.expiry_date, c.expiry);
    localdb::SetText(out.strike_price, c.strike);
    localdb::SetText(out.option_type, c.optionType);
    return true;
}

bool CInquirySelection::FillOrderRecord(OT_INIT_INFO* info) {
    CAppSession* s = GetAppSession();
    CWnd* watch = s ? s->GetMarketWatch() : nullptr;
    auto* view = dynamic_cast<CMDIChildView*>(watch);
    if (!view || !CUtility::IsValidWindow(view) || !view->IsWindowVisible()) return false;
    view->GetSelection(info);
    return true;
}

namespace {
CInquirySelection g_DefaultSelection;
CInquirySelection* g_Selection = nullptr;
}  // namespace

// Keeps the bare pointer and never deletes it, so the object must live until it is replaced.
void SetInquirySelection(CInquirySelection* selection) { g_Selection = selection; }
CInquirySelection& InquirySelection() { return g_Selection ? *g_Selection : g_DefaultSelection; }

}  // namespace inquiry
