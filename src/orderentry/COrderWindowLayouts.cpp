// The order window's re-layouts when a pick list of the row takes a new
// value: the book type's trigger fields, the validity's date and days
// fields, and the account fields of a proprietary or client order.
#include "orderentry/COrderWindow.h"
#include "orderentry/OrderEntryTexts.h"

using orderentry::StringText;

void COrderWindow::OnArrowKey(int field) {
    if (!m_pRequest || m_pRequest->requestKind == 6) return;
    switch (field) {
        case FLD_BOOK_TYPE:
            LayoutBook();
            if (!IsAuctionBook()) RestoreEntryFields();
            break;
        case FLD_INSTRUMENT: LayOutIrfFields(); break;
        case FLD_PRICE_MODE: OnPriceModeChanged(); break;
        case FLD_VALIDITY: ApplyValidityRules(); break;
        case FLD_PRO_CLI:
            if (FieldText(FLD_PRO_CLI) == StringText(61481)) ShowParticipantFields();
            else SetProAccountFields();
            break;
        default: break;
    }
}

// The trigger price belongs to the stop-loss book only.
void COrderWindow::LayoutBook() {
    const bool stopLoss = FieldText(FLD_BOOK_TYPE) == "SL";
    for (int n : {FLD_TRIGGER_INT, FLD_TRIGGER_DEC}) {
        SetFieldText(n, stopLoss ? (n == FLD_TRIGGER_INT ? StringText(61651) : std::string(4, '0')) : "");
        EnableField(n, stopLoss);
        ShowField(n, stopLoss);
    }
    SetLabelText(8, stopLoss ? "." : "");
    ShowLabel(8, stopLoss);
    LimitPriceDecimals();
}

void COrderWindow::ApplyValidityRules() {
    const std::string validity = FieldText(FLD_VALIDITY);
    const bool date = validity == "GTDT", days = validity == "GTD";
    SetFieldText(FLD_GTD_DATE, date ? StringText(61647) : "");
    EnableField(FLD_GTD_DATE, date);
    ShowField(FLD_GTD_DATE, !days);
    SetFieldText(FLD_DAYS, "");
    EnableField(FLD_DAYS, days);
    ShowField(FLD_DAYS, days);
}
