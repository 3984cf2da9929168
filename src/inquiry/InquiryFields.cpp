// The criteria bar's field states per instrument class, the user filters of
// the subclasses, and the arrangement of the first row.
#include <string>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/InquirySessionValues.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/InquiryLayout.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/UiServices.h"

using namespace inquiry;

namespace {
// Placeholder for an expiry that has not been entered. The derivative states write it into an open
// field, ApplyAuctionFields into a closed one.
constexpr const char* kNoDate = "DDMMMYYYY";
}

// The cast gives null for a missing control or one that is not a CGEdit, and then nothing changes.
void CComInquiryWnd::SetSymbolCompletion(int n, bool derivatives) {
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(n))) e->SetCompanionList(ui::Services().GetSymbolList(derivatives));
}

// Text and enabled state are set together, so a switch of instrument class does not leave the old
// text behind in a field it closes.
void CComInquiryWnd::SetField(int n, const std::string& text, bool enable) {
    SetCtrlText(n, text);
    EnableCtrl(n, enable);
}

// Int and Div of the options bar (mode 2); Auc No of the auction-capable bar
// (mode 0), "0" and open for an auction book, else empty and closed.
void CComInquiryWnd::SetLeg1Extras(const char* intText, bool intEnabled, bool divEnabled, bool auction) {
    // In every mode but 0 and 2 both tests fail and no control is touched, so callers need not
    // check the mode first.
    if (m_nMode == 2) {
        SetField(kInt, intText, intEnabled);
        SetField(kDiv, "0", divEnabled);
    }
    if (m_nMode == 0) SetField(kAuctionNo, auction ? "0" : "", auction);
}

// Leg 1 uses controls 3-6, leg 2 13-16; Int, Div and Auc No belong to leg 1.
void CComInquiryWnd::ApplyInstrumentType(int leg) {
    // leg is the number of the instrument control, not 1 or 2. The offset turns a first-row number
    // into its second-row one: expiry is control 4, so leg 2 writes to 14.
    const int o = leg == kLeg2Instrument ? 10 : 0;
    SetField(kSeries + o, o ? "SE" : "GS", o != 0);
    for (int n : {kExpiry, kStrike, kOptionType}) SetField(n + o, "", false);
    // The book type is read from the control here, so PrefillFirstRow selects the book before it
    // calls this method. In the other order Auc No would follow the previous book.
    SetLeg1Extras("", false, false, m_nMode == 0 && GetCtrlText(kBookType) == "Auction");
    SetSymbolCompletion(kSymbol, false);
}

// States for instrument codes 201 to 1000: only the expiry of the leg is open. In mode 2 Int is
// closed and Div restarts at "0".
void CComInquiryWnd::ResetLegFields(int leg) {
    const int o = leg == kLeg2Instrument ? 10 : 0;
    SetField(kSeries + o, "", false);
    SetField(kExpiry + o, kNoDate, true);
    for (int n : {kStrike, kOptionType}) SetField(n + o, "", false);
    SetLeg1Extras("", false, true, false);
    SetSymbolCompletion(kSymbol, true);
}

// States for codes above 1000: expiry, strike and option type are all open. In mode 2 Int opens as
// well, at "0.00", where ResetLegFields closes it.
void CComInquiryWnd::ApplyOptionFields(int leg) {
    const int o = leg == kLeg2Instrument ? 10 : 0;
    SetField(kSeries + o, "", false);
    SetField(kExpiry + o, kNoDate, true);
    SetField(kStrike + o, "STRIKE", true);
    // Emptied first, so the previous choice does not stay if the list has no CA entry.
    SetCtrlText(kOptionType + o, "");
    SelectListText(kOptionType + o, "CA");
    EnableCtrl(kOptionType + o, true);
    SetLeg1Extras("0.00", true, true, false);
    SetSymbolCompletion(kSymbol, true);
}

// States that OnArrowKey applies for codes up to 200. Unlike ApplyInstrumentType it also forces
// market and book type to the auction ones, and it opens Auc No without changing its text.
void CComInquiryWnd::ApplyAuctionFields(int) {
    SetField(kSeries, "GS", false);
    SetField(kExpiry, kNoDate, false);
    for (int n : {kStrike, kOptionType}) SetField(n, "", false);
    // When the list has no such entry the text is written directly, so the field reads A either
    // way.
    if (!SelectListText(kMkt, "A")) SetCtrlText(kMkt, "A");
    EnableCtrl(kMkt, false);
    SelectListText(kBookType, "Auction");
    EnableCtrl(kAuctionNo, true);
    SetSymbolCompletion(kSymbol, false);
}

// ---- User filters -----------------------------------------------------------------------------

void CComInquiryWnd::CreateFilterRow(std::initializer_list<FILTER_FIELD> filters, DWORD digitStyle, bool labelFont) {
    // Positions are derived from the first row, whose height h is 70 - 57 = 13 pixels: labels run
    // from 83 to 96 and edits from 109 to 122. Only the horizontal edges scale with the screen.
    const float x = ScreenFactorX();
    const int h = kRow1Bottom - kRow1Top;
    CFont* font = labelFont ? ui::Services().GetAppFont(0) : nullptr;
    for (const FILTER_FIELD& f : filters) {
        // The right edge is scaled from left + width in one step. With left 30, width 60 and x
        // 1.28 it is 115; cutting 38.4 and 76.8 separately would give 114.
        const int left = static_cast<int>(f.left * x), right = static_cast<int>((f.left + f.width) * x);
        const RECT label{left, kRow1Top + 2 * h, right, kRow1Bottom + 2 * h};
        const RECT edit{left, kRow1Top + 4 * h, right, kRow1Bottom + 4 * h};
        CreateLabelCtrl(f.text, WS_CHILD | f.align, label, this, 0, m_Colours.colour[1], m_Colours.colour[0], f.label);
        const DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | (f.kind == CGEdit::kPickList ? ES_UPPERCASE : 0) |
                            (f.kind == CGEdit::kDigits ? digitStyle : 0);
        CreateEditCtrl("", style, edit, this, f.control, static_cast<uint32_t>(f.kind), 1);
        // A limit of 0 means no limit is set.
        if (f.limit > 0) LimitCtrlText(f.control, f.limit);
        if (f.kind == CGEdit::kPickList) SetCtrlListWrap(f.control, TRUE);
        if (CWnd* l = GetLabel(f.label); l && font)
            l->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    }
}

// Writes the user's own member, branch and dealer or user number into a, b and c, then lets the
// user type decide which of them can be edited. The texts come first because some user types empty
// them again.
void CComInquiryWnd::ApplyUserFilters(const CMarketSession& s, int a, int b, int c, bool derivatives) {
    const bool flag = InquirySessionValues::DealerFlag(s) != 0;
    // The length is bounded by the array, since an id that fills it has no terminating zero.
    SetCtrlText(a, std::string(s.m_MemberId, strnlen(s.m_MemberId, sizeof s.m_MemberId)));
    SetCtrlText(b, std::to_string(InquirySessionValues::BranchId(s)));
    SetCtrlText(c, std::to_string(flag ? InquirySessionValues::DealerNumber(s) : s.m_UserId));
    auto all = [&](bool enable) {
        for (int n : {a, b, c}) EnableCtrl(n, enable);
    };
    // Tells whether the mode 7 rule at the end applies. It starts true only for derivatives, and
    // types 1 and 2 and unknown types switch it off.
    bool modeRule = derivatives;
    switch (s.m_UserType) {
        case 0:
            all(flag);
            break;
        case 1:
        case 2:
            // These types start with empty filters and may fill in all three, in mode 7 too.
            for (int n : {a, b, c}) SetCtrlText(n, "");
            all(true);
            modeRule = false;
            break;
        case 4:
            if (!derivatives) {
                EnableCtrl(a, flag);
                EnableCtrl(b, true);
                EnableCtrl(c, true);
                break;
            }
            {
                const int level = InquirySessionValues::SessionLevel(s);
                // Levels 3 and 4 open the member filter even without the dealer flag.
                EnableCtrl(a, flag || level == 3 || level == 4);
                if (m_nMode == 6 && InquirySessionValues::ViewFlag(s) == 0) all(false);
                if (level == 3) {
                    // Level 3 works by member only: branch and dealer are emptied here and closed
                    // below.
                    SetCtrlText(b, "");
                    SetCtrlText(c, "");
                }
                EnableCtrl(b, level != 3);
                EnableCtrl(c, level != 3);
            }
            break;
        case 5:
            EnableCtrl(a, flag);
            EnableCtrl(b, flag);
            EnableCtrl(c, !(derivatives && !flag && m_nMode == 7));
            break;
        default:
            // For an unknown type the texts are written but the fields keep the enabled state they
            // had.
            modeRule = false;
            break;
    }
    // This has to follow the switch: in mode 7 it closes whatever types 0, 4 and 5 opened for
    // derivatives.
    if (modeRule && m_nMode == 7) all(false);
}

// Takes the user from market session 0, without the derivative rules. With no application session
// the filters stay as they are.
void CComInquiryWnd::InitUserFiltersCM(int a, int b, int c) {
    if (CAppSession* s = GetAppSession()) ApplyUserFilters(s->GetMarketSession(0), a, b, c, false);
}

// The same for market session 1, with the derivative rules.
void CComInquiryWnd::InitUserFiltersCD(int a, int b, int c) {
    if (CAppSession* s = GetAppSession()) ApplyUserFilters(s->GetMarketSession(1), a, b, c, true);
}

// ---- Arrangement ------------------------------------------------------------------------------

void CComInquiryWnd::ArrangeFields(float factor) {
    const float x = ScreenFactorX();
    // Only mode 2 with reduced spacing drops the widths of Book Type and Auc No, which moves Int
    // and Div to the left.
    const bool market = m_nMode == 2 && factor < 1.0f;
    const FieldEdges e = ArrangeRow(x, factor, market);
    for (int k = 0; k <= kDiv; ++k) {
        if (market && k == kBookType) continue;  // hidden in the market inquiry: left where it is
        const int right = market && k == kAuctionNo ? e.left[k] : e.right[k];
        if (CGStatic* l = GetLabel(k)) l->MoveWindow(e.left[k], kLabelTop, right - e.left[k], kLabelBottom - kLabelTop);
        if (CWnd* c = GetCtrl(k)) {
            int left = e.left[k], r = right;
            if (k == kMkt) {
                // The label spans the full 30 X while the control is a 20-pixel box set in by 7.5
                // X. With x 1.28 and factor 0.5 the label runs from 19 to 57 and the control from
                // 28 to 48.
                left = e.left[k] + static_cast<int>(7.5f * x);
                r = left + 20;
            }
            // This also gives Auc No its height, as it is created with none.
            c->MoveWindow(left, kRow1Top, r - left, kRow1Bottom - kRow1Top);
        }
    }
}

void CComInquiryWnd::ArrangeStandard() { ArrangeFields(1.0f); }

// Reads m_fSpacing, so ShowView sets the factor before it arranges the fields. At 0.5 and x 1 the
// first field starts at 15 instead of 30.
void CComInquiryWnd::ArrangeCompact() { ArrangeFields(m_fSpacing); }

// Expects ShowView to have hidden all fields and set the mode and spacing. It shows what the mode
// uses and gives it a first state, parts of which FillCriteriaLists and the pre-filling overwrite.
void CComInquiryWnd::ArrangeFieldsForMode() {
    auto show = [this](int n, bool on) {
        ShowCtrl(n, on);
        // Only controls up to Div have a label with their own number.
        if (n <= kDiv) ShowLabel(n, on);
    };
    const bool spread = IsSpreadMode(m_nMode);
    for (int n = kLeg2Instrument; n <= kLeg2BookType; ++n) ShowCtrl(n, false);
    ShowLabel(kLabelLeg1, spread);
    ShowLabel(kLabelLeg2, spread);
    if (m_nMode == 0) {
        ArrangeCompact();
        show(kMkt, true);
        if (!SelectListText(kMkt, "A")) SetCtrlText(kMkt, "A");
        show(kInstrument, true);
        show(kSymbol, true);
        show(kSeries, true);
        SetField(kSeries, "GS", true);
        for (int n : {kExpiry, kStrike, kOptionType}) {
            show(n, true);
            SetField(n, "", false);
        }
        show(kBookType, true);
        // Closed because mode 0 offers just the auction book.
        EnableCtrl(kBookType, false);
        show(kInt, false);
        show(kDiv, false);
        show(kAuctionNo, true);
        SetField(kAuctionNo, "0", true);
        return;
    }
    if (m_nMode == 2) {
        ArrangeCompact();
        show(kMkt, true);
        if (!SelectListText(kMkt, "N")) SetCtrlText(kMkt, "N");
        show(kInstrument, true);
        show(kSymbol, true);
        show(kSeries, true);
        SetField(kSeries, "", false);
        show(kExpiry, true);
        SetField(kExpiry, "DDMMMYYYY", true);
        for (int n : {kStrike, kOptionType}) {
            show(n, true);
            SetField(n, "", false);
        }
        show(kBookType, false);
        show(kInt, true);
        SetField(kInt, "", false);
        show(kDiv, true);
        SetField(kDiv, "0", true);
        show(kAuctionNo, false);
        return;
    }
    ArrangeStandard();
    // In the spread modes the "Leg 1" label takes the place of Mkt, at the same 30 X edge.
    show(kMkt, !spread);
    if (!spread && !SelectListText(kMkt, "N")) SetCtrlText(kMkt, "N");
    show(kInstrument, true);
    show(kSymbol, true);
    show(kSeries, true);
    SetField(kSeries, "", false);
    show(kExpiry, true);
    SetField(kExpiry, "DDMMMYYYY", true);
    show(kStrike, true);
    show(kOptionType, true);
    show(kBookType, m_nMode != 8 && m_nMode != 6 && m_nMode != 7);
    for (int n : {kInt, kDiv, kAuctionNo}) show(n, false);
    if (!spread) return;
    // The second row's list must be filled here, since FillCriteriaLists later selects an entry in
    // it without filling it.
    FillInstrumentCombo(kLeg2Instrument);
    SelectListText(kLeg2Instrument, "FUIIDX");
    for (int n = kLeg2Instrument; n <= kLeg2OptionType; ++n) ShowCtrl(n, true);
    SetField(kLeg2Series, "", false);
    SetField(kLeg2Expiry, "DDMMMYYYY", true);
    EnableCtrl(kLeg2Strike, false);
    FillOptionTypeList(kLeg2OptionType);
    EnableCtrl(kLeg2OptionType, false);
    // Mode 8 has no book type on either row.
    if (m_nMode != 8) {
        FillBookTypeList(kLeg2BookType);
        ShowCtrl(kLeg2BookType, true);
    }
}
