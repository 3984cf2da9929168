// The yield calculator dialog: its controls, the checks of the typed value
// and the four quotations shown from it.
#include "options/CYieldCalculator.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "app/CAppSession.h"
#include "options/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

// Converts one typed Treasury bill figure (quote price, discount yield, valuation price or yield)
// into the other three. The combo selection sets m_nInput, which is also the index into kFields,
// and OnInputFieldChange leaves just that box enabled. OnCalculate has Validate check the text,
// runs the conversions for the chosen input and passes all four values to ShowResults, which
// blanks those that are out of range. Open keeps to one modeless dialog, found through the
// session's object table; it deletes itself once its window is gone.
BEGIN_MESSAGE_MAP(CYieldCalculator, CDialog)
    ON_CBN_SELCHANGE(kInputField, OnInputFieldChange)
    ON_BN_CLICKED(kCalculate, OnCalculate)
    ON_BN_CLICKED(kReset, OnReset)
    ON_EN_CHANGE(kQuotePrice, OnChangeQuote)
    ON_EN_CHANGE(kDiscountYield, OnChangeDiscount)
    ON_EN_CHANGE(kValuationPrice, OnChangePrice)
    ON_EN_CHANGE(kYield, OnChangeYield)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// Must keep the order of kFields and of the input constants, since the combo index is used as
// m_nInput without any mapping.
constexpr UINT kComboTexts[CYieldCalculator::kInputCount] = {
    kTextYieldCalcQuotePrice, kTextYieldCalcDiscountYield, kTextYieldCalcValuationPrice, kTextYieldCalcYield};

std::string Print4(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4lf", x);
    return text;
}

}  // namespace

void CYieldCalculator::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::StringText;
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = StringText(kTextYieldCalcCaption);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
        t.fontFace = "MS Sans Serif";
        t.fontPoints = 8;
        t.cx = 184;
        t.cy = 161;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD push = WS_VISIBLE | WS_TABSTOP;
        t.items = {
            {0xFFFF, "Static", "", WS_VISIBLE | SS_CENTER, 0, 7, 5, 170, 8},
            {0xFFFF, "Static", StringText(kTextYieldCalcSelectInput), label, 0, 10, 20, 80, 8},
            {kInputField, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 92, 18,
             82, 60},
            {0xFFFF, "Static", StringText(kTextYieldCalcQuotePriceLabel), label, 0, 10, 40, 90, 8},
            {kQuotePrice, "Edit", "", edit, 0, 110, 38, 64, 12},
            {0xFFFF, "Static", StringText(kTextYieldCalcDiscountYield), label, 0, 10, 58, 90, 8},
            {kDiscountYield, "Edit", "", edit, 0, 110, 56, 64, 12},
            {0xFFFF, "Static", StringText(kTextYieldCalcValuationPriceLabel), label, 0, 10, 76, 90, 8},
            {kValuationPrice, "Edit", "", edit, 0, 110, 74, 64, 12},
            {0xFFFF, "Static", StringText(kTextYieldCalcYield), label, 0, 10, 94, 90, 8},
            {kYield, "Edit", "", edit, 0, 110, 92, 64, 12},
            {kCalculate, "Button", StringText(kTextYieldCalcCalculate), push | BS_DEFPUSHBUTTON, 0, 30, 114, 55,
             14},
            {kReset, "Button", StringText(kTextYieldCalcReset), push, 0, 99, 114, 55, 14},
            {kMessage, "Static", "", WS_VISIBLE | SS_CENTER, 0, 7, 136, 170, 18},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CYieldCalculator::CYieldCalculator() : CDialog(IDD, nullptr) { RegisterTemplate(); }

CYieldCalculator::~CYieldCalculator() = default;

CYieldCalculator* CYieldCalculator::GetOpen() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CYieldCalculator*>(s->GetObjectEntry(kObjectSlot).window) : nullptr;
}

CYieldCalculator* CYieldCalculator::Open() {
    if (CYieldCalculator* open = GetOpen()) return open;
    auto* dialog = new CYieldCalculator;
    // A failed window deletes its object (PostNcDestroy).
    if (!dialog->Create(IDD, nullptr)) return nullptr;
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}

// Binds the members to their controls. CDialog::OnInitDialog runs it, so the members can be used
// only after that base call.
void CYieldCalculator::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kInputField, m_InputField);
    DDX_Control(dx, kQuotePrice, m_Quote);
    DDX_Control(dx, kDiscountYield, m_Discount);
    DDX_Control(dx, kYield, m_Yield);
    DDX_Control(dx, kValuationPrice, m_Price);
}

BOOL CYieldCalculator::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CAppSession* s = GetAppSession()) {
        OBJECT_TABLE_ENTRY entry{};
        entry.object = this;
        entry.window = this;
        entry.thread_id = ::GetCurrentThreadId();
        s->SetObjectEntry(kObjectSlot, entry);
    }
    m_nInput = kInputQuote;
    for (CGEdit* e : {&m_Quote, &m_Discount, &m_Price, &m_Yield}) {
        e->EnablePaste(FALSE);
        e->SetKeepEnabledLook(TRUE);
    }
    for (UINT text : kComboTexts) m_InputField.AddString(platform::StringText(text));
    m_InputField.SetCurSel(kInputQuote);
    // SetCurSel sends no CBN_SELCHANGE, so the handler is called by hand to clear the boxes and
    // enable the quote box.
    OnInputFieldChange();
    CenterWindow();
    return TRUE;
}

void CYieldCalculator::SetText(UINT id, const std::string& text) {
    ::SetDlgItemText(m_hWnd, static_cast<int>(id), text.c_str());
}

std::string CYieldCalculator::Text(UINT id) const {
    char text[64] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CYieldCalculator::OnInputFieldChange() {
    for (UINT id : kFields) SetText(id, "");
    SetText(kMessage, "");
    const int selected = m_InputField.GetCurSel();
    // No selection gives -1, which would index before kFields; it falls back to the quote.
    m_nInput = selected >= 0 && selected < kInputCount ? selected : kInputQuote;
    // One box stays enabled. OnChangeField and OnCtlColor both tell the input from the results by
    // this state.
    for (int i = 0; i < kInputCount; ++i)
        ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kFields[i])), i == m_nInput);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kCalculate)), TRUE);
    HWND input = ::GetDlgItem(m_hWnd, static_cast<int>(kFields[m_nInput]));
    ::SendMessage(input, EM_SETSEL, 0, -1);
    ::SendMessage(input, EM_SCROLLCARET, 0, 0);
}

void CYieldCalculator::OnReset() {
    SetText(kMessage, "");
    for (UINT id : kFields) SetText(id, "");
    m_InputField.SetCurSel(kInputQuote);
    OnInputFieldChange();
    m_InputField.SetFocus();
}

// The texts ShowResults writes raise EN_CHANGE too. Disabled boxes are left out, so the typing
// limits act on the input box alone.
void CYieldCalculator::OnChangeField(UINT id) {
    HWND edit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (::IsWindowEnabled(edit)) CUtility::FilterNumericInput(edit, kIntegerDigits, kDecimalDigits);
}

// Returns 0 when the value passes, otherwise the string id of the message. Blank is tested first
// because atof turns an empty text into 0, which would give the other message; a text such as "."
// is caught there.
int CYieldCalculator::Validate(const std::string& text) const {
    if (text.empty()) return kTextYieldCalcBlank;
    const double x = std::atof(text.c_str());
    if (x == 0) return kTextYieldCalcInvalidPrice;
    const bool price = m_nInput == kInputQuote || m_nInput == kInputPrice;
    if (price && x >= kFaceValue) return kTextYieldCalcAboveFace;
    // The tick test runs on an integer, since a value such as 95.005 has no exact double and a
    // remainder taken from it would be unreliable. It is printed as 95.005000 and turned into
    // implied-decimal digits, whose remainder by kTickUnits must be 0.
    if (m_nInput == kInputQuote || m_nInput == kInputDiscount) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%f", x);
        std::string units = printed;
        CUtility::ToImpliedDecimalText(units);
        if (std::strtoll(units.c_str(), nullptr, 10) % kTickUnits != 0) return kTextYieldCalcOffTick;
    }
    return 0;
}

void CYieldCalculator::OnCalculate() {
    SetText(kMessage, "");
    if (CWnd* button = GetDlgItem(kCalculate)) button->SetFocus();
    const UINT field = kFields[m_nInput];
    const std::string text = Text(field);
    if (const int message = Validate(text)) {
        SetText(kMessage, platform::StringText(static_cast<UINT>(message)));
        ::SetFocus(::GetDlgItem(m_hWnd, static_cast<int>(field)));
        return;
    }
    const double x = std::atof(text.c_str());
    double q = 0, d = 0, p = 0, y = 0;
    // Each result comes straight from the typed value, not from another result, so no error is
    // carried along. The default branch is the yield: m_nInput is kept within the four inputs.
    switch (m_nInput) {
        case kInputQuote:
            q = x;
            p = CUtility::TBillQuoteToPrice(q);
            d = CUtility::TBillQuoteToDiscount(q);
            y = CUtility::TBillQuoteToYield(q);
            break;
        case kInputDiscount:
            d = x;
            p = CUtility::TBillDiscountToPrice(d);
            q = CUtility::TBillDiscountToQuote(d);
            y = CUtility::TBillDiscountToYield(d);
            break;
        case kInputPrice:
            p = x;
            q = CUtility::TBillPriceToQuote(p);
            d = CUtility::TBillPriceToDiscount(p);
            y = CUtility::TBillPriceToYield(p);
            break;
        default:
            y = x;
            p = CUtility::TBillYieldToPrice(y);
            d = CUtility::TBillYieldToDiscount(y);
            q = CUtility::TBillYieldToQuote(y);
            break;
    }
    // The typed value goes along as well, so its own box is rewritten in the four-decimal form: a
    // yield typed as 6.5 is written back as 6.5000.
    ShowResults(q, d, p, y);
    m_InputField.SetFocus();
}

void CYieldCalculator::ShowResults(double quote, double discount, double price, double yield) {
    // Judged on the printed value, as the dealer sees it.
    const std::string priceText = Print4(CUtility::Round4(price));
    const double shownPrice = std::atof(priceText.c_str());
    SetText(kValuationPrice, shownPrice > 0 && shownPrice < kFaceValue ? priceText : "");

    const std::string yieldText = Print4(CUtility::Round4(yield));
    SetText(kYield, std::atof(yieldText.c_str()) > 0 ? yieldText : "");

    std::string quoteText;
    if (quote > 0) {
        const double onTick = CUtility::RoundToMultiple(quote, kTickUnits);
        // Tested after the rounding: a small quote can round to 0 and one just below the face
        // value up to it, and both leave the box empty.
        if (onTick != 0 && onTick < kFaceValue) quoteText = Print4(onTick);
    }
    SetText(kQuotePrice, quoteText);

    std::string discountText;
    if (discount > 0) {
        const double onTick = CUtility::RoundToMultiple(discount, kTickUnits);
        if (onTick != 0) discountText = Print4(onTick);
    }
    SetText(kDiscountYield, discountText);
}

HBRUSH CYieldCalculator::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // A disabled edit asks as an edit or, as read-only text, as a static.
    const bool ours = wnd && dc && (wnd == &m_Quote || wnd == &m_Discount || wnd == &m_Price || wnd == &m_Yield);
    if (ours && (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_STATIC) && !wnd->IsWindowEnabled()) {
        dc->SetTextColor(RGB(0, 0, 0));
        // This colour fills behind the letters, the returned brush the rest of the box. The brush
        // is a member because it is still used after this method returns and the system does not
        // free it.
        dc->SetBkColor(kDisabledBack);
        return m_DisabledBrush;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CYieldCalculator::PreTranslateMessage(MSG* msg) {
    // Taken before the dialog's own key handling, which would turn Esc into a cancel command.
    // OnClose ends in the delete of this object, so TRUE is returned at once without touching a
    // member.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnClose();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// The dialog is modeless, so it has to be destroyed; EndDialog would only hide it.
void CYieldCalculator::OnClose() { DestroyWindow(); }

// An entry left behind would have Open return a deleted object, while an entry of another window
// must stay. The delete comes last because no member may be used after it.
void CYieldCalculator::PostNcDestroy() {
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(kObjectSlot).window == this)
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{});
    delete this;
}
