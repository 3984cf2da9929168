// The multi-leg window between keystrokes: its controls' reports, the Tab
// order, the arrow keys in its pick lists, the price controls' formats and
// the placeholders the keypad keys bring back.
#include <cstdio>
#include <cstdlib>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/COrderWindowParts.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/MultiLegLayout.h"
#include "spread/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"

using namespace multileg;
using orderentry::StringText;
using localdb::FieldText;

namespace {

constexpr UINT kFocusCode = 7;
constexpr UINT kDoubleClickCode = 257;
constexpr UINT kClickCode = 513;
constexpr UINT kMainEnterFlags = 0x1C;
constexpr UINT kKeypadEnterFlags = 0x11C;

bool IsCheckBox(int n) { return n == ML_IOC || n == ML_AON || n == ML_COL; }

}  // namespace

BOOL CMultiLegOrderWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    CTRL_NOTIFY n = *reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const int control = static_cast<int>(wParam);
    UINT code = n.hdr.code;
    UINT flags = HIWORD(static_cast<UINT>(n.value));
    auto routeOn = [&] {
        n.hdr.code = code;
        n.value = static_cast<int32_t>(MAKELONG(LOWORD(static_cast<UINT>(n.value)), flags));
        return CMDIChildView::OnNotify(wParam, reinterpret_cast<LPARAM>(&n), result);
    };
    // 1. Gaining the focus.
    if (code == kFocusCode) {
        if (control == FLD_PARTICIPANT) FillParticipantFromAccount();
        else if (LegOfPrice(control) >= 0) FormatLegPrice(LegOfPrice(control));
        return FALSE;
    }
    // 2. Any reported key clears the last error.
    if (GetLabel(2) && !LabelText(2).empty()) {
        SetLabelText(2, "");
        ShowLabel(2, false);
        UpdateStatusLines();
    }
    // 3. Main Enter moves on like Tab; a double click is a keypad Enter.
    bool keypadOnCheckBox = false;
    if (code == VK_RETURN && flags == kMainEnterFlags) {
        code = VK_TAB;
    } else if (code == kDoubleClickCode) {
        code = VK_RETURN;
        flags = kKeypadEnterFlags;
    }
    if (code == VK_RETURN && flags == kKeypadEnterFlags && IsCheckBox(control)) {
        keypadOnCheckBox = true;
        OnDefaultAction();
    }
    // 4. Validating or sending: only the client details follow the form.
    if (m_EntryState == kValidating || m_EntryState == kSending) {
        StoreClientDetails();
        return FALSE;
    }
    // 5. After an error any key edits; a sent order takes Esc alone.
    if (m_EntryState == kErrorShown && !keypadOnCheckBox) {
        m_EntryState = kEditing;
        UpdateStatusLines();
    } else if (m_EntryState == kComplete) {
        if (code != VK_ESCAPE) return FALSE;
        m_EntryState = kEntering;
        UpdateStatusLines();
    }
    if (keypadOnCheckBox) return FALSE;
    // 6. Beyond the form, or from the labels.
    if (control >= ML_CONTROL_COUNT || !result) return routeOn();
    // 7. By key.
    switch (code) {
        case VK_DOWN:
            if (control == FLD_ACCOUNT) {
                auto& maker = ClientDetailsMaker();
                if (std::unique_ptr<IClientDetails> list = maker ? maker() : nullptr) {
                    list->SetFilter(1);
                    list->SetNotifyKind(kKindMultiLegOrderWindow);
                    list->DoModal();
                }
            } else if (LegOfPrice(control) >= 0) {
                StepPrice(control, -1);
            }
            FocusControl(control);
            break;
        case VK_UP:
            if (LegOfPrice(control) >= 0) StepPrice(control, +1);
            FocusControl(control);
            break;
        case VK_TAB:
            OnTab(control, ::GetKeyState(VK_SHIFT) < 0);
            *result = 1;
            return TRUE;
        case VK_CONTROL:
            if (m_EntryState != kWaitingConfirm) return FALSE;
            // With confirmation on only the right-hand Ctrl sends.
            if (orderwindow::OrderConfirmation() == 1 && (flags & kExtendedKeyFlag) == 0) break;
            SendOrder(false);
            return TRUE;
        case kClickCode:
            if (m_EntryState == kValidating || m_EntryState == kWaitingConfirm || m_EntryState == kSending)
                return FALSE;
            if (CWnd* f = CWnd::GetFocus())
                if (CGEdit* e = dynamic_cast<CGEdit*>(f)) e->SetSel(0, -1);
            break;
        default: break;
    }
    return routeOn();
}

// ---- Tab -------------------------------------------------------------------------------------------

void CMultiLegOrderWindow::OnTab(int n, bool back) {
    if (FieldText(n).empty() && !IsCheckBox(n)) {
        if (n <= 12 || (n >= FLD_PRO_CLI && n <= FLD_REMARKS)) ResetFieldToDefault(n);
        else ResetControl(n);
    }
    FocusNextCtrl(n);
    const bool pro = IsProShown();
    const int type = OrderTypeShown();
    const bool legPrices = type == kTypeTwoLeg || type == kTypeThreeLeg;
    auto convert = [&](int priceControl) {
        const int leg = LegOfPrice(priceControl);
        if (!legPrices || !IsFutIrt(LegInstrument(leg))) return;
        std::string message;
        if (!ConvertLegPrice(priceControl, message)) ShowLegLabels(leg, true, true);
    };
    auto focus = [this](int c) {
        if (c >= 0) FocusControl(c);
    };
    if (back) {
        switch (n) {
            case FLD_BUY_SELL: focus(pro ? FLD_PRO_CLI : FLD_PARTICIPANT); break;
            case FLD_INSTRUMENT: {
                const int c = FirstEnabled({3, 2, 0});
                focus(c >= 0 ? c : pro ? FLD_PRO_CLI : FLD_PARTICIPANT);
                break;
            }
            case FLD_QUANTITY:
                if (m_CrossRow) {
                    focus(pro ? FLD_PRO_CLI : FLD_PARTICIPANT);
                    DeriveLegTwoQuantity();
                } else if (m_RequestMode == 2) {
                    focus(pro ? FLD_PRO_CLI : FLD_PARTICIPANT);
                }
                break;
            case FLD_PRICE_INT: case ML_LEG2_PRICE: case ML_LEG3_PRICE: convert(n); break;
            case FLD_PRO_CLI:
                if (FieldShown(ML_PRICE_MODE)) focus(ML_PRICE_MODE);
                else if (FieldShown(ML_COL) && FieldEnabled(ML_COL)) focus(ML_COL);
                else focus(ML_AON);
                break;
            case FLD_ACCOUNT: CheckAccountAfterTab(true); break;
            case ML_LEG2_SIDE: focus(FLD_PRICE_INT); break;
            case ML_LEG2_INSTRUMENT: {
                const int c = FirstEnabled({38, 37, 36});
                focus(c >= 0 ? c : FLD_PRICE_INT);
                break;
            }
            case ML_LEG2_SYMBOL:
                if (!FieldEnabled(ML_LEG2_INSTRUMENT)) focus(FLD_PRICE_INT);
                break;
            case ML_LEG2_QUANTITY:
                if (m_CrossRow) focus(FLD_PRICE_INT);
                break;
            case ML_IOC: {
                const int c = FirstEnabled({58, 57, 46});
                focus(c >= 0 ? c : m_RequestMode == 0 ? ML_LEG2_EXPIRY : FLD_PRICE_INT);
                break;
            }
            case ML_COL: case ML_PRICE_MODE: focus(ML_AON); break;
            default: break;
        }
        return;
    }
    switch (n) {
        case FLD_QUANTITY:
            if (m_CrossRow) DeriveLegTwoQuantity();
            break;
        case FLD_PRICE_INT: case ML_LEG2_PRICE: case ML_LEG3_PRICE:
            convert(n);
            if (n == FLD_PRICE_INT) focus(FirstEnabledRange(ML_LEG2_SIDE, ML_IOC));
            break;
        case FLD_PRO_CLI:
            if (pro) focus(FirstEnabledRange(0, 13, 1));
            break;
        case FLD_PARTICIPANT: focus(FirstEnabledRange(0, 13, 1)); break;
        case FLD_ACCOUNT: CheckAccountAfterTab(false); break;
        case ML_AON:
            if (m_RequestMode == 2) focus(FLD_QUANTITY);
            else if (FieldShown(ML_COL) && FieldEnabled(ML_COL)) focus(ML_COL);
            else if (FieldShown(ML_PRICE_MODE)) focus(ML_PRICE_MODE);
            else focus(FirstEnabledRange(FLD_PRO_CLI, FLD_REMARKS));
            break;
        case ML_COL:
            if (FieldShown(ML_PRICE_MODE)) focus(ML_PRICE_MODE);
            else focus(FirstEnabledRange(FLD_PRO_CLI, FLD_REMARKS));
            break;
        case ML_PRICE_MODE: focus(FLD_PRO_CLI); break;
        default: break;
    }
}

void CMultiLegOrderWindow::CheckAccountAfterTab(bool back) {
    if (FieldText(FLD_ACCOUNT) == StringText(kTextAccount)) {
        ShowMessageLine(StringText(kTextAccountNoMustBeEntered), back ? 11 : 19);
        return;
    }
    CheckClientAccount(0, 0);
}

void CMultiLegOrderWindow::DeriveLegTwoQuantity() {
    const int32_t q = DerivedQuantity(FieldText(FLD_QUANTITY), FieldText(ML_CROSS_PRICE));
    if (q == 0) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", q);
    SetFieldText(ML_LEG2_QUANTITY, buffer);
}

// ---- Arrow keys in the pick lists --------------------------------------------------------------------

void CMultiLegOrderWindow::OnArrowKey(int id) {
    COrderWindow::OnArrowKey(id);
    switch (id) {
        case FLD_INSTRUMENT:
            ResetControl(FLD_PRICE_INT);
            ShowPriceModeLabels(FLD_INSTRUMENT);
            break;
        case ML_LEG2_INSTRUMENT: case ML_LEG3_INSTRUMENT: {
            const int code = InstrumentCode(FieldText(id));
            SetFieldText(id + 2, "");
            ShowField(id + 2, false);
            SetFieldText(id + 3, StringText(kTextNoDate));
            EnableField(id + 3, true);
            const bool option = code > 1000;
            SetFieldText(id + 4, option ? StringText(kTextStrikeField) : "");
            EnableField(id + 4, option);
            SetFieldText(id + 5, "");
            if (option) {
                FillOptionTypeList(id + 5);
                if (CGEdit* e = Edit(id + 5)) e->SelectListItem(StringText(kTextOptionCa), 0, TRUE);
            }
            EnableField(id + 5, option);
            SetFieldText(id + 1, StringText(kTextSymbolField));
            ShowPriceModeLabels(id);
            break;
        }
        case ML_ORDER_TYPE:
            switch (OrderTypeShown()) {
                case kTypeSsp: SetupSellSpread(); break;
                case kTypeTwoLeg: SetupTwoLeg(); break;
                case kTypeThreeLeg: SetupThreeLeg(); break;
                default: SetupBuySpread(); break;
            }
            break;
        case ML_PRICE_MODE:
            m_PriceModeText = FieldText(ML_PRICE_MODE);
            for (int leg = 0; leg < 3; ++leg)
                if (IsFutIrt(LegInstrument(leg))) {
                    SetFieldText(LegPrice(leg), StringText(kTextOrderPriceField));
                    ShowLegLabels(leg, true, true);
                }
            break;
        default: break;
    }
}

void CMultiLegOrderWindow::ShowPriceModeLabels(int instrumentControl) {
    const int type = OrderTypeShown();
    const int leg = instrumentControl == FLD_INSTRUMENT ? 0 : instrumentControl == ML_LEG2_INSTRUMENT ? 1 : 2;
    const bool typeFits = leg == 2 ? type == kTypeThreeLeg : type == kTypeTwoLeg || type == kTypeThreeLeg;
    if (IsFutIrt(instrumentControl) && typeFits) {
        ShowLegLabels(leg, true, true);
        EnableField(ML_PRICE_MODE, true);
        ShowField(ML_PRICE_MODE, true);
        SelectListEntry(ML_PRICE_MODE, m_PriceModeText.c_str());
    } else {
        ShowLegLabels(leg, false, false);
    }
    const bool leg3 = FieldShown(ML_LEG3_INSTRUMENT) && IsFutIrt(ML_LEG3_INSTRUMENT);
    const bool any = IsFutIrt(FLD_INSTRUMENT) || IsFutIrt(ML_LEG2_INSTRUMENT);
    if ((type == kTypeTwoLeg && !any) || (type == kTypeThreeLeg && !any && !leg3)) {
        EnableField(ML_PRICE_MODE, false);
        ShowField(ML_PRICE_MODE, false);
    }
}

void CMultiLegOrderWindow::FormatLegPrice(int leg) {
    const int instrument = LegInstrument(leg), price = LegPrice(leg);
    CGEdit* e = Edit(price);
    if (!e || !GetCtrl(instrument) || !GetCtrl(instrument + 1) || !GetCtrl(instrument + 3)) return;
    int32_t tick = 0;
    int decimals = 7;
    if (CUtility* u = Utility()) u->GetInstrumentDetails(FieldText(instrument + 1), tick, decimals);
    LimitCtrlText(price, 3 + decimals + 2);
    e->SetPrecision(3, decimals);
    const std::string text = FieldText(price);
    const bool caption = text == StringText(kTextMarket) || text == StringText(kTextOrderPriceField) ||
                         (leg == 0 && text == StringText(kTextPriceDiffField));
    if (!caption && !text.empty()) {
        std::string formatted = text;
        CUtility::FormatNumberInput(formatted, 3, decimals, leg == 0 ? 1 : 0, 1);
        if (formatted != text) {
            e->SetKind(CGEdit::kFree);
            SetFieldText(price, formatted);
            e->SetKind(leg == 0 ? CGEdit::kValidatedNumber : CGEdit::kPrice);
        }
    }
    e->SetSel(0, -1);
}

void CMultiLegOrderWindow::SetPriceDiffPlaceholder() {
    CGEdit* e = Edit(FLD_PRICE_INT);
    if (!e) return;
    e->SetKind(CGEdit::kFree);
    std::string text;
    const bool depth = m_pRequest && (m_pRequest->source == 4 || m_pRequest->source == 24);
    if (depth && g_PriceDiffOption.load() == 0) {
        text = StringText(kTextPriceDiffField);
    } else {
        // The spread price the active market watch offers for the side.
        if (m_pRequest && localdb::FieldText(m_pRequest->quantity) != StringText(kTextOrderQtyField))
            text = CUtility::GetSelectedRowColumnText(m_pRequest->side);
        if (m_pRequest && m_pRequest->iocValue == 3) text.clear();
        if (text.empty()) text = StringText(kTextPriceDiffField);
    }
    SetFieldText(FLD_PRICE_INT, text);
    e->SetKind(CGEdit::kValidatedNumber);
}

int CMultiLegOrderWindow::CheckInstrument() {
    if (!m_pRequest) return 0;
    const int code = InstrumentCode(localdb::FieldText(m_pRequest->instrument).substr(0, 6));
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    if (!cd && cm) return 0;
    if (cd && !cm && code < 201) {
        orderentry::ShowMessage("Error in instrument");
        return 0;
    }
    return 1;
}

int CMultiLegOrderWindow::IsNotCheckBoxFocus(int control) {
    const int focused = FocusedControl();
    for (int box : {ML_AON, ML_IOC, ML_COL})
        if (focused == box || control == box) return 0;
    return 1;
}

// ---- The keypad's clear keys -----------------------------------------------------------------------------

void CMultiLegOrderWindow::ClearField() {
    const int focused = FocusedControl();
    const int type = OrderTypeShown();
    if (focused == FLD_PRICE_INT) {
        if (type == kTypeBsp || type == kTypeSsp) {
            SetPriceDiffPlaceholder();
        } else if (!IsFutIrt(FLD_INSTRUMENT) || m_PriceModeText == "QP") {
            CGEdit* e = Edit(FLD_PRICE_INT);
            if (e) e->SetKind(CGEdit::kFree);
            const bool market = FieldText(FLD_PRICE_INT) == StringText(kTextMarket);
            SetFieldText(FLD_PRICE_INT, market ? StringText(kTextOrderPriceField) : StringText(kTextMarket));
            if (e) e->SetKind(CGEdit::kValidatedNumber);
        }
        FocusControl(FLD_PRICE_INT);
    } else if (focused >= ML_LEG2_SIDE && focused <= ML_AON) {
        ResetControl(focused);
        FocusControl(focused);
    }
}

void CMultiLegOrderWindow::ClearForm() {
    if (m_CrossRow) return;
    for (int n = 0; n <= 13; ++n)
        if (n != 1 && n != 8 && n != 9) ResetFieldToDefault(n);
    ResetFieldToDefault(FLD_PRO_CLI);
    SelectListEntry(FLD_ORDER_CLASS, StringText(kTextCoverLetterU));
    for (int n = ML_LEG2_SIDE; n <= ML_AON; ++n)
        if (n != ML_LEG2_STRIKE && n != ML_LEG3_STRIKE && n != ML_LEG2_OPTION_TYPE && n != ML_LEG3_OPTION_TYPE)
            ResetControl(n);
}
