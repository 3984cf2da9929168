// The forms of the four order types, the placeholders of the leg rows and
// the lists the window fills itself.
#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderEntryLink.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/MultiLegLayout.h"
#include "spread/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/UiServices.h"

using namespace multileg;
using orderentry::StringText;

namespace {

// COLORREF holds blue in the high byte and red in the low one, so 0x980606 is a dark blue and
// 0x042DB2 a red.
constexpr COLORREF kBuyBack = 0x980606, kSellBack = 0x042DB2, kLegBack = 0xE1E116, kWhite = 0xFFFFFF;

}  // namespace

// Moves the first leg's controls into the multi-leg layout and refills its instrument list. The
// result is that of the list: 0 when no instruments could be read.
int CMultiLegOrderWindow::RelayoutFirstLeg() {
    const double s = ScaleX();
    auto move = [this, s](int n, const XPlace& p, int top) {
        if (CWnd* c = GetCtrl(n)) {
            const RECT r = PlaceRect(p, top, s);
            c->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
    };
    for (const Leg1Move& m : kLeg1Moves) move(m.control, m.place, kLeg1Top);
    for (const Leg1Move& m : kClientMoves) move(m.control, m.place, kOptionsTop);
    if (CGEdit* e = Edit(FLD_PRICE_INT)) {
        // The old limit is lifted before the kind changes, and the new one of 11 characters is set
        // last.
        e->ResetLimit();
        e->SetKind(CGEdit::kValidatedNumber);
    }
    LimitCtrlText(FLD_PRICE_INT, 11);
    // The three labels share one row. The first two split it at 351 and the third spans the full
    // width from 1 to 791, so they are alternatives for the same space.
    const RECT m0 = PlaceRect({1, 0, 351, 0}, kMessageTop, s), m1 = PlaceRect({351, 0, 791, 0}, kMessageTop, s),
               m2 = PlaceRect({1, 0, 791, 0}, kMessageTop, s);
    const RECT rects[3] = {m0, m1, m2};
    for (int l = 0; l < 3; ++l)
        if (CGStatic* label = GetLabel(l))
            label->MoveWindow(rects[l].left, rects[l].top, rects[l].right - rects[l].left,
                              rects[l].bottom - rects[l].top, TRUE);
    for (int n : {1, 6, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27}) ShowField(n, false);
    return FillInstrumentList(FLD_INSTRUMENT);
}

int CMultiLegOrderWindow::FillInstrumentList(int control) {
    ClearCtrlList(control);
    SetFieldText(control, "");
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    // Without a link or a database the vector stays empty, which ends in the same error message as
    // a read that finds nothing.
    if (CKorvexDB* db = Link() ? Link()->Db() : nullptr) db->GetAllInstruments(all);
    if (all.empty()) {
        orderentry::ShowMessage(StringText(kTextErrorLoadingData));
        return 0;
    }
    // The instrument id travels with each entry as its item value. Ids of 200 and below are left
    // out.
    for (const auto& i : all)
        if (i && i->instrument_id > 200)
            AddCtrlListItem(control, localdb::FieldText(i->instrument_name).c_str(),
                            static_cast<UINT>(i->instrument_id));
    return SelectAndWrapList(control, "FUTCUR");
}

int CMultiLegOrderWindow::FillOrderTypeList(int control) {
    // Refused when CM is the one session logged on. With neither logged on the list is still
    // filled.
    if (!CdLoggedOn() && CmLoggedOn()) return 0;
    EnableField(control, true);
    ClearCtrlList(control);
    const bool chain = ui::GetUiServices() && ui::GetUiServices()->GetOptionChainSelectionFlag() != 0;
    const bool allTypes = m_pRequest && m_pRequest->multiLegSide == 4;
    // A request with multiLegSide 4 offers all four types, any other case just the two spreads.
    // The option chain flag then takes the spreads out, so with side 4 the other two types remain.
    for (int type = 0; type < 4; ++type) {
        const bool spread = type == kTypeBsp || type == kTypeSsp;
        if (!allTypes && !spread) continue;
        if (chain && spread) continue;
        AddCtrlListItem(control, OrderTypeText(type).c_str(), static_cast<UINT>(type));
    }
    return SelectAndWrapList(control, OrderTypeText(chain ? kTypeTwoLeg : kTypeBsp));
}

// The same session rule as FillOrderTypeList, but the list holds a single type and so fixes the
// form to two legs.
int CMultiLegOrderWindow::FillTwoLegList(int control) {
    if (!CdLoggedOn() && CmLoggedOn()) return 0;
    EnableField(control, true);
    ClearCtrlList(control);
    AddCtrlListItem(control, OrderTypeText(kTypeTwoLeg).c_str(), kTypeTwoLeg);
    return SelectAndWrapList(control, OrderTypeText(kTypeTwoLeg));
}

int CMultiLegOrderWindow::FillPriceModeList(int control) {
    EnableField(control, true);
    ClearCtrlList(control);
    for (const char* mode : {"QP", "YD", "VP"}) AddCtrlListItem(control, mode, 0);
    // The member must follow the selection: ResetLegRows takes a text here as a sign that the list
    // is filled, and ResetControl and SetupTwoLeg read the mode from it.
    m_PriceModeText = "QP";
    return SelectAndWrapList(control, "QP");
}

// The result is 1 even when the control is no edit field, so the fill methods that return it
// report failure just by their own early exits.
int CMultiLegOrderWindow::SelectAndWrapList(int control, const std::string& selected) {
    if (CGEdit* e = Edit(control)) e->SelectListItem(selected.c_str(), 0, FALSE);
    SetCtrlListWrap(control, TRUE);
    return 1;
}

int CMultiLegOrderWindow::ShowSecondContract(const OT_INIT_INFO& r) {
    using localdb::FieldText;
    if (CGEdit* e = Edit(ML_LEG2_INSTRUMENT)) e->SelectListItem(localdb::FieldText(r.instrument2).c_str(), 0, TRUE);
    SetFieldText(ML_LEG2_SYMBOL, localdb::FieldText(r.symbol2));
    SetFieldText(ML_LEG2_SERIES, localdb::FieldText(r.series2));
    SetFieldText(ML_LEG2_EXPIRY, localdb::FieldText(r.expiry2));
    SetFieldText(ML_LEG2_STRIKE, localdb::FieldText(r.strike2));
    const std::string option = localdb::FieldText(r.optionType2);
    // "XX" is the filler for no option type and is shown as an empty field, not looked up in the
    // list.
    if (option.empty() || option == "XX") SetFieldText(ML_LEG2_OPTION_TYPE, "");
    else if (CGEdit* e = Edit(ML_LEG2_OPTION_TYPE)) e->SelectListItem(option.c_str(), 0, TRUE);
    return 1;
}

// The cover list of a leg: "U" alone, chosen only where the session allows it.
namespace {
void FillCoverList(CMultiLegOrderWindow& w, int control, bool permitted) {
    w.ClearCtrlList(control);
    w.AddCtrlListItem(control, StringText(kTextCoverLetterU), 0);
    // The letter is selected in both cases; permitted decides just whether the control is enabled.
    if (CGEdit* e = dynamic_cast<CGEdit*>(w.GetCtrl(control))) e->SelectListItem(StringText(kTextCoverLetterU), 0, TRUE);
    w.GetCtrl(control)->EnableWindow(permitted ? TRUE : FALSE);
}
}  // namespace

// Puts the rows of the second and third leg, index 1 and 2, back to their placeholders. The order
// type's setup methods then switch on or off what each form needs.
int CMultiLegOrderWindow::ResetLegRows() {
    for (int leg = 1; leg <= 2; ++leg) {
        // A leg's controls are numbered in a run from its base: side, open/close, cover,
        // instrument, symbol, series, expiry, strike, option type, quantity and price at 0 to 10.
        // The offsets here and in ResetLegContract depend on that order.
        const int b = LegBase(leg);
        FillBuySellList(b);
        EnableField(b, false);
        ShowField(b, true);
        SetFieldText(b + 1, "");
        FillOpenCloseList(b + 1);
        ShowField(b + 1, true);
        SetFieldText(b + 2, "");
        // Flag 2 of the session's high system flags permits the cover field, and flag 1 the
        // open/close field in the setup methods.
        FillCoverList(*this, b + 2, Session(1).m_SystemFlagsHigh[2] == 1);
        FillInstrumentList(b + 3);
        EnableField(b + 3, true);
        SetFieldText(b + 4, StringText(kTextSymbolField));
        EnableField(b + 4, true);
        // FillInstrumentList selects "FUTCUR", a future, so the series is hidden here and left out
        // of the loop that shows the rest, while strike and option type are shown but disabled.
        ShowField(b + 5, false);
        SetFieldText(b + 6, StringText(kTextNoDate));
        EnableField(b + 6, true);
        SetFieldText(b + 7, "");
        EnableField(b + 7, false);
        FillOptionTypeList(b + 8);
        SetFieldText(b + 8, "");
        EnableField(b + 8, false);
        SetFieldText(b + 9, StringText(kTextOrderQtyField));
        EnableField(b + 9, true);
        SetFieldText(b + 10, StringText(kTextOrderPriceField));
        EnableField(b + 10, true);
        for (int n : {b, b + 1, b + 2, b + 3, b + 4, b + 6, b + 7, b + 8, b + 9, b + 10}) ShowField(n, true);
    }
    SetFieldText(ML_ORDER_TYPE, "");
    FillOrderTypeList(ML_ORDER_TYPE);
    EnableField(ML_ORDER_TYPE, true);
    ShowField(ML_ORDER_TYPE, true);
    for (int l : {2, 0, 1}) SetLabelText(l, "");
    ShowField(FLD_ORDER_CLASS, true);
    // A mode already chosen survives the reset; the list is filled just the first time.
    if (m_PriceModeText.empty()) {
        SetFieldText(ML_PRICE_MODE, "");
        FillPriceModeList(ML_PRICE_MODE);
    }
    SetFieldText(ML_COL, StringText(kTextColField));
    ShowField(ML_COL, true);
    for (int n : {ML_IOC, ML_AON}) ShowField(n, true);
    for (int l = 12; l < 15; ++l) ShowLabel(l, true);
    return 1;
}

// Puts one control back to its starting value. Prices depend on the order type shown, since a
// spread has one price difference where the other types have a price for each leg.
void CMultiLegOrderWindow::ResetControl(int control) {
    const int type = OrderTypeShown();
    const bool spread = type == kTypeBsp || type == kTypeSsp;
    auto setPrice = [this](int n, const std::string& text, int kind) {
        CGEdit* e = Edit(n);
        // The placeholder is not a number, so the field takes free text while it is written and
        // gets its checking kind back afterwards.
        if (e) e->SetKind(CGEdit::kFree);
        SetFieldText(n, text);
        if (e) e->SetKind(kind);
    };
    switch (control) {
        case FLD_PRICE_INT:
            if (spread) setPrice(control, StringText(kTextPriceDiffField), CGEdit::kValidatedNumber);
            else setPrice(control, StringText(kTextOrderPriceField), CGEdit::kPrice);
            break;
        case ML_LEG2_SIDE: case ML_LEG3_SIDE: SelectListEntry(control, StringText(kTextSideSell)); break;
        case ML_LEG2_OPEN_CLOSE: case ML_LEG3_OPEN_CLOSE: SelectListEntry(control, StringText(kTextOpenLetter)); break;
        case ML_LEG2_COVER: case ML_LEG3_COVER: SelectListEntry(control, StringText(kTextCoverLetterU)); break;
        case ML_LEG2_INSTRUMENT: case ML_LEG3_INSTRUMENT:
            SelectListEntry(control, "FUTCUR");
            // Selecting a future leaves the series, strike and option type without meaning, so
            // they are cleared along with it.
            SetFutureLegFields(control);
            break;
        case ML_LEG2_SYMBOL: case ML_LEG3_SYMBOL: SetFieldText(control, StringText(kTextSymbolField)); break;
        case ML_LEG2_SERIES: case ML_LEG3_SERIES: SetFieldText(control, StringText(kTextSeries)); break;
        case ML_LEG2_EXPIRY: case ML_LEG3_EXPIRY: SetFieldText(control, StringText(kTextNoDate)); break;
        case ML_LEG2_STRIKE: case ML_LEG3_STRIKE: SetFieldText(control, StringText(kTextStrikeField)); break;
        case ML_LEG2_QUANTITY: case ML_LEG3_QUANTITY: SetFieldText(control, StringText(kTextOrderQtyField)); break;
        case ML_LEG2_PRICE: case ML_LEG3_PRICE: {
            if (spread) {
                SetFieldText(control, StringText(kTextPriceDiffField));
            } else if (type >= 0) {
                const int instrument = control == ML_LEG2_PRICE ? ML_LEG2_INSTRUMENT : ML_LEG3_INSTRUMENT;
                // Each reset flips the price: a market or empty field gets the price placeholder,
                // and anything else becomes market. For an instrument that IsFutIrt accepts, this
                // works in "QP" mode alone.
                if (!IsFutIrt(instrument) || m_PriceModeText == "QP") {
                    const std::string t = FieldText(control);
                    SetFieldText(control, t == StringText(kTextMarket) || t.empty() ? StringText(kTextOrderPriceField)
                                                                                    : StringText(kTextMarket));
                }
            }
            break;
        }
        case ML_ORDER_TYPE:
            // Resetting the type means returning to a buy spread, and the form has to be rebuilt
            // to match.
            SelectOrderType(kTypeBsp);
            SetupBuySpread();
            break;
        case ML_IOC: case ML_AON: SetChecked(control, false); break;
        default: break;
    }
}

// Leg 3 off: its side and type lists emptied, the rest empty and disabled.
void CMultiLegOrderWindow::ResetLegContract(int leg) {
    const int b = LegBase(leg);
    ClearCtrlList(b);
    SetFieldText(b, "");
    EnableField(b, false);
    // These two are hidden as well, and SetupThreeLeg has to show them again. It also refills the
    // side and instrument lists emptied here.
    for (int n : {b + 1, b + 2}) ShowField(n, false);
    ClearCtrlList(b + 3);
    SetFieldText(b + 3, "");
    EnableField(b + 3, false);
    for (int n : {b + 4, b + 6, b + 7, b + 8, b + 9, b + 10}) {
        SetFieldText(n, "");
        EnableField(n, false);
    }
}

// A future's contract fields after its instrument: an expiry to type, no
// series, strike or option type.
void CMultiLegOrderWindow::SetFutureLegFields(int instrument) {
    // The offsets count from the instrument control: 2 is the series, 3 the expiry, 4 the strike
    // and 5 the option type. They hold for any leg numbered in that order.
    SetFieldText(instrument + 2, "");
    EnableField(instrument + 2, false);
    ShowField(instrument + 2, false);
    SetFieldText(instrument + 3, StringText(kTextNoDate));
    EnableField(instrument + 3, true);
    ShowField(instrument + 3, true);
    for (int n : {instrument + 4, instrument + 5}) {
        SetFieldText(n, "");
        EnableField(n, false);
    }
}

// Text and visibility are set apart: SetupTwoLeg writes the captions even when it keeps the labels
// hidden, while a spread form empties and hides them.
void CMultiLegOrderWindow::ShowLegLabels(int leg, bool show, bool captions) {
    static const char* const kCaptions[3] = {"QUOTE PRC", "YIELD", "VAL PRC"};
    for (int i = 0; i < 3; ++i) {
        const int l = LegFirstLabel(leg) + i;
        SetLabelText(l, captions ? kCaptions[i] : "");
        ShowLabel(l, show);
    }
}

// Selects from the list as it stands, so FillBuySellList has to come first.
void CMultiLegOrderWindow::SetLegSide(int leg, const char* side) {
    const int b = LegBase(leg);
    if (CGEdit* e = Edit(b)) e->SelectListItem(side, 0, TRUE);
}

// Prepares side, cover and open/close for index 0 or 1. The table has no row for the third leg,
// which SetupThreeLeg sets up itself.
void CMultiLegOrderWindow::StartLegLists(int leg, const char* side, bool sideEnabled) {
    struct LegLists {
        int side, openClose, cover;
    };
    // The first leg lies outside the numbered run of the others, with its cover list in
    // FLD_ORDER_CLASS, so the controls are named here one by one.
    static constexpr LegLists kLegLists[2] = {{FLD_BUY_SELL, FLD_OPEN_CLOSE, FLD_ORDER_CLASS},
                                              {ML_LEG2_SIDE, ML_LEG2_OPEN_CLOSE, ML_LEG2_COVER}};
    const LegLists& l = kLegLists[leg];
    FillBuySellList(l.side);
    SetLegSide(leg, side);
    EnableField(l.side, sideEnabled);
    FillCoverList(*this, l.cover, Session(1).m_SystemFlagsHigh[2] == 1);
    // The open/close list is not filled here, just selected from; for leg 2 ResetLegRows has
    // filled it.
    SelectListEntry(l.openClose, StringText(kTextOpenLetter));
    EnableField(l.openClose, Session(1).m_SystemFlagsHigh[1] == 1);
}

// Builds the form with two separately priced legs, first buy and then sell, both sides open to
// change. SetupThreeLeg starts from this state.
void CMultiLegOrderWindow::SetupTwoLeg() {
    StartLegLists(0, StringText(kTextSideBuy), true);
    const int type = OrderTypeShown();
    // Free while the placeholder goes in, as in ResetControl, and then the kind that fits the
    // order type shown.
    if (CGEdit* e = Edit(FLD_PRICE_INT)) e->SetKind(CGEdit::kFree);
    SetFieldText(FLD_PRICE_INT, StringText(kTextOrderPriceField));
    if (CGEdit* e = Edit(FLD_PRICE_INT))
        e->SetKind(type == kTypeBsp || type == kTypeSsp ? CGEdit::kValidatedNumber : CGEdit::kPrice);
    SetFieldText(FLD_QUANTITY, DefaultQuantity());
    ShowLegLabels(0, IsFutIrt(FLD_INSTRUMENT), true);
    if (IsFutIrt(FLD_INSTRUMENT)) {
        EnableField(ML_PRICE_MODE, true);
        ShowField(ML_PRICE_MODE, true);
        SelectListEntry(ML_PRICE_MODE, m_PriceModeText.c_str());
    }
    StartLegLists(1, StringText(kTextSideSell), true);
    ShowField(ML_LEG2_SIDE, true);
    const std::string q2 = FieldText(ML_LEG2_QUANTITY);
    // A quantity already typed for leg 2 is kept together with its price. The spread forms leave
    // the field empty, so coming from one of them brings the defaults in.
    if (q2.empty() || q2 == StringText(kTextOrderQtyField)) {
        SetFieldText(ML_LEG2_QUANTITY, DefaultQuantity());
        SetFieldText(ML_LEG2_PRICE, StringText(kTextOrderPriceField));
        if (CGEdit* e = Edit(ML_LEG2_PRICE)) e->SetKind(CGEdit::kPrice);
    }
    for (int n : {ML_LEG2_QUANTITY, ML_LEG2_PRICE}) {
        EnableField(n, true);
        ShowField(n, true);
    }
    ShowLegLabels(1, IsFutIrt(ML_LEG2_INSTRUMENT), true);
    if (IsFutIrt(ML_LEG2_INSTRUMENT)) {
        EnableField(ML_PRICE_MODE, true);
        ShowField(ML_PRICE_MODE, true);
        SelectListEntry(ML_PRICE_MODE, m_PriceModeText.c_str());
    }
    SetLabelText(14, "");
    ShowLabel(14, false);
    ShowLegLabels(2, false, false);
    ResetLegContract(2);
    // IOC is ticked and locked for this form, while AON stays the user's choice.
    SetChecked(ML_IOC, true);
    EnableField(ML_IOC, false);
    SetChecked(ML_AON, false);
    EnableField(ML_AON, true);
    if (CrossCurrencyRow()) {
        // The cross-currency row's price for the order's side, as the market watch shows it.
        SetFieldText(ML_CROSS_PRICE, CUtility::GetSelectedRowColumnText7(m_pRequest ? m_pRequest->side : 1));
        EnableField(ML_CROSS_PRICE, false);
        ShowField(ML_CROSS_PRICE, true);
        SetColours(m_pRequest && m_pRequest->side == 2 ? kSellBack : kBuyBack, kWhite);
    } else {
        SetColours(kLegBack, 0x000000);
    }
    Repaint();
    SetFieldText(ML_COL, "");
    ShowField(ML_COL, false);
    // One leg that IsFutIrt accepts is enough to keep the price mode: with leg 1 failing the test
    // and leg 2 passing it, the field stays.
    if (!IsFutIrt(FLD_INSTRUMENT) && !IsFutIrt(ML_LEG2_INSTRUMENT)) {
        EnableField(ML_PRICE_MODE, false);
        ShowField(ML_PRICE_MODE, false);
    }
}

void CMultiLegOrderWindow::SetupThreeLeg() {
    // This has to come first, because SetupTwoLeg empties and disables leg 3 through
    // ResetLegContract. The steps below build that leg up again.
    SetupTwoLeg();
    const bool coverOn = Session(1).m_SystemFlagsHigh[2] == 1, openCloseOn = Session(1).m_SystemFlagsHigh[1] == 1;
    SetLabelText(14, "LEG 3");
    ShowLabel(14, true);
    FillBuySellList(ML_LEG3_SIDE);
    SetLegSide(2, StringText(kTextSideSell));
    EnableField(ML_LEG3_SIDE, true);
    ShowField(ML_LEG3_SIDE, true);
    FillCoverList(*this, ML_LEG3_COVER, coverOn);
    ShowField(ML_LEG3_COVER, true);
    FillOpenCloseList(ML_LEG3_OPEN_CLOSE);
    EnableField(ML_LEG3_OPEN_CLOSE, openCloseOn);
    ShowField(ML_LEG3_OPEN_CLOSE, true);
    FillInstrumentList(ML_LEG3_INSTRUMENT);
    EnableField(ML_LEG3_INSTRUMENT, true);
    SetFieldText(ML_LEG3_SYMBOL, StringText(kTextSymbolField));
    EnableField(ML_LEG3_SYMBOL, true);
    // The list has just selected a future, so the fields after the instrument are set to match.
    SetFutureLegFields(ML_LEG3_INSTRUMENT);
    SetFieldText(ML_LEG3_QUANTITY, DefaultQuantity());
    SetFieldText(ML_LEG3_PRICE, StringText(kTextOrderPriceField));
    for (int n : {ML_LEG3_QUANTITY, ML_LEG3_PRICE}) {
        EnableField(n, true);
        ShowField(n, true);
    }
    // A braced list in a range loop needs one type for its entries, hence the int around the
    // first.
    for (int n : {int{FLD_PRICE_INT}, ML_LEG3_PRICE})
        if (CGEdit* e = Edit(n)) e->SetKind(CGEdit::kPrice);
    // SetupTwoLeg has hidden these labels, so they need a step here just for the case where they
    // show.
    if (IsFutIrt(ML_LEG3_INSTRUMENT)) ShowLegLabels(2, true, true);
    SetChecked(ML_IOC, true);
    EnableField(ML_IOC, false);
    SetChecked(ML_AON, false);
    // Replaces the side colours SetupTwoLeg may have set for a cross-currency row.
    SetColours(kLegBack, 0x000000);
    Repaint();
}

// A buy spread sells leg 1 and buys leg 2, the reading the outstanding-orders window also uses for
// its rows. Both sides follow from the type and are locked.
void CMultiLegOrderWindow::SetupBuySpread() {
    StartLegLists(0, StringText(kTextSideSell), false);
    SetPriceDiffPlaceholder();
    // Set after the placeholder text, which the numeric kind is not meant for.
    if (CGEdit* e = Edit(FLD_PRICE_INT)) e->SetKind(CGEdit::kValidatedNumber);
    StartLegLists(1, StringText(kTextSideBuy), false);
    // A spread is entered with one quantity and one price difference on the first row, so leg 2's
    // own fields are emptied and locked.
    for (int n : {ML_LEG2_QUANTITY, ML_LEG2_PRICE}) {
        SetFieldText(n, "");
        EnableField(n, false);
    }
    SetLabelText(14, "");
    ShowLabel(14, false);
    ResetLegContract(2);
    ShowField(ML_LEG3_SIDE, false);
    // Undoes the IOC lock of the two- and three-leg forms and makes the conditions free to choose.
    for (int n : {ML_IOC, ML_AON, ML_COL}) {
        SetChecked(n, false);
        EnableField(n, true);
    }
    SetFieldText(ML_COL, StringText(kTextColField));
    ShowField(ML_COL, true);
    SetColours(kBuyBack, kWhite);
    Repaint();
    EnableField(ML_PRICE_MODE, false);
    ShowField(ML_PRICE_MODE, false);
    for (int leg = 0; leg < 3; ++leg) ShowLegLabels(leg, false, false);
}

void CMultiLegOrderWindow::SetupSellSpread() {
    // The buy form is built in full and then changed where a sell differs. Sides and colours must
    // come after this call, which sets those of a buy.
    SetupBuySpread();
    SetLegSide(0, StringText(kTextSideBuy));
    SetLegSide(1, StringText(kTextSideSell));
    // The sides stay locked after the swap, as the spread type fixes them.
    EnableField(FLD_BUY_SELL, false);
    EnableField(ML_LEG2_SIDE, false);
    SetColours(kSellBack, kWhite);
    Repaint();
    SetFieldText(ML_COL, StringText(kTextColField));
    EnableField(ML_COL, true);
}

int CMultiLegOrderWindow::DefaultQuantitySet() const {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    const ldb_ord_default_info& d = s->GetOrderDefaultHolder().GetOrderDefault(1);
    // A default counts when its mode is 2 and its text reads as a number other than 0: "25" gives
    // 1, while "0", an empty text or no session gives 0.
    return d.quantity_mode == 2 && std::atoi(localdb::FieldText(d.default_quantity).c_str()) != 0 ? 1 : 0;
}

std::string CMultiLegOrderWindow::DefaultQuantity() const { return GetDefaultQtyText(); }
