// How a request fills the multi-leg form: the form it opens, the leg it
// fills, the request legs the order object checks, and the completion of
// the form once filled (new orders, cross-currency rows, delivered orders).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/OrderEntrySettings.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/MultiLegContract.h"
#include "spread/MultiLegLayout.h"
#include "spread/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

using namespace multileg;
using orderentry::StringText;
using localdb::FieldText;

namespace {

constexpr COLORREF kBuyBack = 0x980606, kSellBack = 0x042DB2, kLegBack = 0xE1E116, kWhite = 0xFFFFFF;

bool IsFresh(const std::string& symbol) { return symbol.empty() || symbol == StringText(kTextSymbolField); }

}  // namespace

// ---- The form a request opens ----------------------------------------------------------------------

// The request's contract into `leg`, and its second one (when it has one) into
// the second leg; the leg written last.
int CMultiLegOrderWindow::TakeRequestContracts(const OT_INIT_INFO& request, int leg) {
    using localdb::FieldText;  // the request's fields, not the form's
    FillLegContract(m_RequestLegs.legs[leg], FieldText(request.instrument), FieldText(request.symbol),
                    FieldText(request.expiry), FieldText(request.strike), FieldText(request.optionType));
    if (request.instrument2[0] == 0) return leg;
    FillLegContract(m_RequestLegs.legs[1], FieldText(request.instrument2), FieldText(request.symbol2),
                    FieldText(request.expiry2), FieldText(request.strike2), FieldText(request.optionType2));
    return 1;
}

void CMultiLegOrderWindow::PrefillLegs(const OT_INIT_INFO& request) {
    CMDIChild* frame = GetFrame();
    const bool hidden = !frame || !frame->IsWindowVisible();
    const bool second = request.instrument2[0] != 0;
    auto setUp = [&] {
        SetupSpreadForSide(request.side);
        if (second) ShowSecondContract(request);
    };
    if (hidden && IsFresh(FieldText(FLD_SYMBOL))) setUp();
    if (m_RequestMode == 0 && !FieldEnabled(FLD_SYMBOL)) setUp();
    int leg = m_LastLeg;
    if (IsFresh(FieldText(FLD_SYMBOL))) {
        leg = 0;
    } else if (second) {
        leg = 0;
        setUp();
    } else {
        SPREAD_ENTRY_LEG& first = m_RequestLegs.legs[0];
        Copy(first.instrument_name, FieldText(FLD_INSTRUMENT));
        Copy(first.symbol, FieldText(FLD_SYMBOL));
        first.expiry = ExpiryOf(FieldText(FLD_EXPIRY));
        if (IsFresh(FieldText(ML_LEG2_SYMBOL))) leg = 1;
        else if (FieldEnabled(ML_LEG3_SYMBOL)) leg = 2;
        else leg = 1;  // both legs filled and no third: the request replaces leg 2
    }
    const int type = OrderTypeShown();
    if (type == kTypeTwoLeg || type == kTypeThreeLeg) {
        static const std::string kNoPrice = std::string(StringText(kTextNoPrice)) + "." + StringText(kTextNoPriceDecimals);
        if (leg == 0 && localdb::FieldText(m_pRequest->price) == kNoPrice)
            Copy(m_pRequest->price, IsFresh(FieldText(FLD_SYMBOL)) ? StringText(kTextPriceDiffField) : "");
        else if (leg == 1)
            Copy(m_pRequest->price, "");
    }
    m_RequestLegs.kind = type < 0 ? 0 : type;
    m_LastLeg = TakeRequestContracts(request, leg);
}

void CMultiLegOrderWindow::PrefillFromCrossCurrencyRow(const OT_INIT_INFO& request) {
    CMDIChild* frame = GetFrame();
    const bool hidden = !frame || !frame->IsWindowVisible();
    const bool second = request.instrument2[0] != 0;
    auto setUp = [&] {
        FillTwoLegList(ML_ORDER_TYPE);
        SelectOrderType(kTypeTwoLeg);
        SetupTwoLeg();
        if (second) ShowSecondContract(request);
    };
    if (hidden && IsFresh(FieldText(FLD_SYMBOL))) setUp();
    if (m_RequestMode == 0 && !FieldEnabled(FLD_SYMBOL)) setUp();
    int leg = 0;
    if (!IsFresh(FieldText(FLD_SYMBOL))) {
        if (second) setUp();
        else leg = IsFresh(FieldText(ML_LEG2_SYMBOL)) || !FieldEnabled(ML_LEG3_SYMBOL) ? 1 : 2;
    }
    SetLegSide(0, StringText(request.side == 2 ? kTextSideSell : kTextSideBuy));
    SetLegSide(1, StringText(request.side == 2 ? kTextSideBuy : kTextSideSell));
    if (OrderTypeShown() == kTypeTwoLeg) m_RequestLegs.kind = kTypeTwoLeg;
    m_LastLeg = TakeRequestContracts(request, leg);
}

int CMultiLegOrderWindow::ChooseTargetLeg() const {
    if (IsFresh(FieldText(FLD_SYMBOL))) return 0;
    if (IsFresh(FieldText(ML_LEG2_SYMBOL))) return 1;
    if (FieldEnabled(ML_LEG3_SYMBOL)) return 2;
    return 1;
}

// A leg whose contract the checks refused goes back to its placeholders.
void CMultiLegOrderWindow::ResetRefusedLeg(int leg, bool amounts) {
    const int instrument = LegInstrument(leg);
    if (amounts) {
        SetFieldText(LegQuantity(leg), StringText(kTextOrderQtyField));
        SetFieldText(LegPrice(leg), StringText(kTextOrderPriceField));
    }
    SetFieldText(instrument + 1, StringText(kTextSymbolField));
    SetFieldText(instrument + 3, StringText(kTextNoDate));
    SelectListEntry(instrument, "FUTCUR");
    ClearCtrlList(instrument + 5);
    SetFieldText(instrument + 5, "");
    FillOptionTypeList(instrument + 5);
    EnableField(instrument + 5, false);
    ShowField(instrument + 5, true);
    SetFieldText(instrument + 4, "");
    EnableField(instrument + 4, false);
    ShowField(instrument + 4, true);
}

int CMultiLegOrderWindow::PrefillFromRequest() {
    if (!m_pRequest) return 0;
    const OT_INIT_INFO& r = *m_pRequest;
    if (r.proClient == 1 || r.proClient == 2) {
        SelectListEntry(FLD_PRO_CLI, r.proClient == 1 ? "PRO" : "CLI");
        if (r.proClient == 1) SetProAccountFields();
        else ShowParticipantFields();
        const std::string account = localdb::FieldText(r.account);
        SetFieldText(FLD_ACCOUNT, account.empty() ? StringText(kTextAccount) : account);
        const CLIENT_DETAIL& kept = g_ClientDetail[1];
        std::string participant;
        if (kept.remember_participant == 1 && kept.participant[0] != 0) participant = localdb::FieldText(kept.participant);
        else LookupParticipant(account, participant);
        if (!participant.empty()) SetFieldText(FLD_PARTICIPANT, participant);
    }
    const int leg = ChooseTargetLeg();
    const int instrument = LegInstrument(leg);
    const std::string name = localdb::FieldText(r.instrument);
    int code = InstrumentCode(name);
    if (code < 201) {
        RefreshForm();
        if (!ResetLegRows() || !RelayoutFirstLeg()) return 0;
        if (r.side == 2) {
            SelectOrderType(kTypeSsp);
            SetupSellSpread();
        } else {
            SelectOrderType(kTypeBsp);
            SetupBuySpread();
        }
    } else {
        if (!CheckInstrument()) return 0;
        if (CGEdit* e = Edit(instrument)) e->SelectListItem(name.c_str(), 0, TRUE);
        code = InstrumentCode(FieldText(instrument));
        if (code < 201) return 0;
        SetFieldText(instrument + 2, "");
        ShowField(instrument + 2, false);
        SetFieldText(instrument + 3, localdb::FieldText(r.expiry));
        EnableField(instrument + 3, true);
        if (code > 1000) {
            const std::string strike = localdb::FieldText(r.strike);
            SetFieldText(instrument + 4, strike.empty() ? StringText(kTextStrikeField) : strike);
            EnableField(instrument + 4, true);
            FillOptionTypeList(instrument + 5);
            if (CGEdit* e = Edit(instrument + 5)) e->SelectListItem(localdb::FieldText(r.optionType).c_str(), 0, TRUE);
            EnableField(instrument + 5, true);
        } else {
            SetFieldText(instrument + 4, "");
            EnableField(instrument + 4, false);
            SetFieldText(instrument + 5, "");
            EnableField(instrument + 5, false);
        }
        SetFieldText(instrument + 1, localdb::FieldText(r.symbol));
        const int type = OrderTypeShown();
        const bool spread = type == kTypeBsp || type == kTypeSsp;
        const bool buys = FieldText(LegBase(leg)) == StringText(kTextSideBuy);
        // Quantity.
        if (spread) {
            if (leg == 0) {
                const bool given = (r.source == 4 || r.source == 24) || DefaultQuantitySet();
                SetFieldText(FLD_QUANTITY, given ? localdb::FieldText(r.quantity) : StringText(kTextOrderQtyField));
            }
        } else if (m_CrossRow && type == kTypeTwoLeg) {
            SetFieldText(FLD_QUANTITY, localdb::FieldText(r.quantity));
            SetFieldText(ML_LEG2_QUANTITY, localdb::FieldText(r.quantity2));
        } else {
            SetFieldText(LegQuantity(leg), buys ? localdb::FieldText(r.quantity) : localdb::FieldText(r.quantity2));
        }
        // Price.
        if (spread) {
            const std::string price = localdb::FieldText(r.price);
            if ((r.source == 4 || r.source == 24) && price != StringText(kTextPriceDiffField) && leg == 0)
                SetFieldText(FLD_PRICE_INT, price);
        } else if (m_CrossRow && type == kTypeTwoLeg) {
            SetFieldText(FLD_PRICE_INT, localdb::FieldText(r.price));
            SetFieldText(ML_LEG2_PRICE, localdb::FieldText(r.price2));
        } else {
            std::string price = buys ? localdb::FieldText(r.price) : localdb::FieldText(r.price2);
            if (leg > 0 && price.empty()) price = StringText(kTextOrderPriceField);
            SetFieldText(LegPrice(leg), price);
        }
        // The converted prices of a treasury-bill future.
        if (name != "FUTIRT") {
            ShowLegLabels(leg, false, false);
        } else {
            EnableField(ML_PRICE_MODE, true);
            ShowField(ML_PRICE_MODE, true);
            SelectListEntry(ML_PRICE_MODE, m_PriceModeText.c_str());
            ShowLegLabels(leg, true, true);
            const int priceControl = LegPrice(leg);
            if (m_PriceModeText == "QP") {
                std::string message;
                ConvertLegPrice(priceControl, message);
            } else {
                const double q = std::atof(FieldText(priceControl).c_str());
                if (q == 0) {
                    if (CGEdit* e = Edit(priceControl)) e->SetKind(CGEdit::kFree);
                    SetFieldText(priceControl, StringText(kTextOrderPriceField));
                    if (CGEdit* e = Edit(priceControl)) e->SetKind(CGEdit::kPrice);
                } else {
                    char yield[32] = "YIELD", value[32] = "VAL PRC";
                    const double y = CUtility::TBillQuoteToYield(q), v = CUtility::TBillQuoteToPrice(q);
                    if (y > 0) std::snprintf(yield, sizeof yield, "%.4lf", y);
                    if (v > 0) std::snprintf(value, sizeof value, "%.4lf", v);
                    const int first = LegFirstLabel(leg);
                    SetLabelText(first, FieldText(priceControl));
                    SetLabelText(first + 1, yield);
                    SetLabelText(first + 2, value);
                    SetFieldText(priceControl, m_PriceModeText == "YD" ? yield : value);
                }
            }
        }
    }
    const int type = OrderTypeShown();
    if (type == kTypeBsp || type == kTypeSsp) SetChecked(ML_COL, r.colOrder == 1);
    SetFieldText(FLD_REMARKS, "");
    EnableField(FLD_REMARKS, false);
    return 1;
}

// ---- Completing the form ------------------------------------------------------------------------------

int CMultiLegOrderWindow::CompleteNewForm(const OT_INIT_INFO& request) {
    CMDIChild* frame = GetFrame();
    const bool hidden = !frame || !frame->IsWindowVisible();
    if (hidden && IsFresh(FieldText(FLD_SYMBOL))) {
        RefreshForm();
        RelayoutFirstLeg();
        ResetLegRows();
        const bool chain = ui::GetUiServices() && ui::GetUiServices()->GetOptionChainSelectionFlag() != 0;
        if (chain) {
            SelectOrderType(kTypeTwoLeg);
            SetupTwoLeg();
        } else if (request.side == 2) {
            SelectOrderType(kTypeSsp);
            SetupSellSpread();
        } else {
            SelectOrderType(kTypeBsp);
            SetupBuySpread();
        }
        if (request.instrument2[0] != 0) ShowSecondContract(request);
    }
    if (m_RequestMode == 0 && !FieldEnabled(FLD_SYMBOL)) {
        RefreshForm();
        RelayoutFirstLeg();
        ResetLegRows();
        SetupBuySpread();
    }
    if (!PrefillFromRequest()) {
        OnEscape();
        return 0;
    }
    ShowFrameFocused();
    FocusControl(ML_ORDER_TYPE);
    const int type = OrderTypeShown();
    if (type == kTypeBsp) SetColours(kBuyBack, kWhite);
    else if (type == kTypeSsp) SetColours(kSellBack, kWhite);
    else SetColours(kLegBack, 0x000000);
    if (request.multiLegSide == 2 || request.multiLegSide == 3) {
        EnableField(ML_ORDER_TYPE, false);
        FocusControl(DefaultQuantitySet() ? FLD_PRICE_INT : FLD_QUANTITY);
    }
    if (request.iocValue == 2 || request.iocValue == 3) SetChecked(ML_IOC, true);
    StartEntering();
    SetFieldText(FLD_REMARKS, "");
    EnableField(FLD_REMARKS, false);
    return 1;
}

int CMultiLegOrderWindow::CompleteCrossCurrencyForm() {
    if (!PrefillFromRequest()) {
        OnEscape();
        return 0;
    }
    ShowFrameFocused();
    FocusControl(ML_ORDER_TYPE);
    if (m_pRequest && (m_pRequest->multiLegSide == 2 || m_pRequest->multiLegSide == 3)) {
        EnableField(ML_ORDER_TYPE, false);
        FocusControl(g_CrossCcyDefOn.load() != 0 ? FLD_PRICE_INT : FLD_QUANTITY);
    }
    SetChecked(ML_IOC, true);
    StartEntering();
    SetFieldText(FLD_REMARKS, "");
    EnableField(FLD_REMARKS, false);
    for (int n = 0; n <= 9; ++n) EnableField(n, false);
    for (int n = ML_LEG2_SIDE; n <= ML_LEG2_OPTION_TYPE; ++n) EnableField(n, false);
    return 1;
}

int CMultiLegOrderWindow::ShowForModification(const SPREAD_ENTRY& record) {
    ResetHiddenFormToSpread();
    if (record.kind == kTypeTwoLeg) SetupTwoLeg();
    else if (record.kind == kTypeThreeLeg) SetupThreeLeg();
    ShowReplyRecord();
    for (int n : {36, 39, 40, 41, 42, 43, 44, 47, 50, 51, 52, 53, 54, 55, 0, 4, 5, 6, 7, 8, 9, 58}) EnableField(n, false);
    const int type = OrderTypeShown();
    EnableField(ML_IOC, true);
    if (type == kTypeBsp || type == kTypeSsp) {
        ShowField(ML_COL, true);
        EnableField(ML_COL, false);
    }
    EnableField(ML_AON, true);
    for (int n : {28, 30, 29}) EnableField(n, false);
    SetFieldText(FLD_REMARKS, "");
    EnableField(FLD_REMARKS, false);
    EnableField(FLD_QUANTITY, true);
    EnableField(FLD_PRICE_INT, true);
    EnableField(ML_LEG3_QUANTITY, type == kTypeThreeLeg);
    EnableField(ML_LEG3_PRICE, type == kTypeThreeLeg);
    ShowFrameFocused();
    FocusControl(FLD_QUANTITY);
    StartEntering();
    return 1;
}

int CMultiLegOrderWindow::ShowForCancellation() {
    ResetHiddenFormToSpread();
    if (m_pReply && m_pReply->kind == kTypeTwoLeg) SetupTwoLeg();
    else if (m_pReply && m_pReply->kind == kTypeThreeLeg) SetupThreeLeg();
    ShowReplyRecord();
    for (int n = ML_LEG2_SIDE; n <= ML_COL; ++n) EnableField(n, false);
    for (int n = 0; n <= FLD_REMARKS; ++n) EnableField(n, false);
    SetFieldText(FLD_REMARKS, "");
    ShowFrameFocused();
    SetFocus();
    StartEntering();
    return 1;
}

void CMultiLegOrderWindow::ResetHiddenFormToSpread() {
    CMDIChild* frame = GetFrame();
    if (frame && frame->IsWindowVisible()) return;
    RefreshForm();
    RelayoutFirstLeg();
    ResetLegRows();
    SetupSpreadForSide(m_pRequest ? m_pRequest->side : 0);
    Repaint();
}

void CMultiLegOrderWindow::SetupSpreadForSide(int32_t side) {
    if (side == 2) {
        SelectOrderType(kTypeSsp);
        SetupSellSpread();
    } else {
        SelectOrderType(kTypeBsp);
        SetupBuySpread();
    }
}

void CMultiLegOrderWindow::ShowFrameFocused() {
    if (CMDIChild* frame = GetFrame()) {
        frame->ShowFrame(SW_SHOW);
        frame->SetFocus();
    }
}

void CMultiLegOrderWindow::StartEntering() {
    m_EntryState = kEntering;
    UpdateStatusLines();
    Repaint();
}
