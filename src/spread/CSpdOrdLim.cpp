/*
 * Runs a property page over one fixed-size limit record kept on disk per user. Opening the page
 * loads the record into the check boxes and fields, typing in the two price-difference fields
 * passes through a character filter, and Set validates the fields before it replaces the file.
 * Leaving by OK or by Cancel copies the file as it stands on disk to the backup, so edits that
 * were not Set do not reach either file. The file access and the character test are static and
 * need no window, while the two rewriting flags link the filter to the change notices its own
 * writes cause.
 */
#include "spread/CSpdOrdLim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/sys/WholeFile.h"
#include "runtime/CUtility.h"

namespace {

// Serves both as the market session index and as the market given to GetPath, so the user number
// in the file name and the folder belong to the same market.
constexpr int kCd = 1;

// The template is built in code and registered once per process, however many pages are
// constructed; call_once also makes a second thread wait until the first registration is done.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        using P = CSpdOrdLim;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Spread Order Price Limits";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 250;
        t.cy = 90;
        t.items = {
            {0, "Button", "Order Limits", WS_VISIBLE | BS_GROUPBOX, 0, 8, 6, 234, 56},
            {P::kBspCheck, "Button", "BSP PD", check, 0, 18, 22, 80, 10},
            {P::kBspField, "Edit", "", edit, 0, 110, 20, 80, 12},
            {P::kSspCheck, "Button", "SSP PD", check, 0, 18, 40, 80, 10},
            {P::kSspField, "Edit", "", edit, 0, 110, 38, 80, 12},
            // The quantity and value limits are kept in the file but not offered:
            // hidden, they take no room.
            {P::kQuantityCheck, "Button", "Quantity", WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED, 0, 18, 40, 80, 10},
            {P::kQuantityField, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED, 0, 110, 38, 80,
             12},
            {P::kValueCheck, "Button", "Order Value(in lacs)", WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED, 0, 18, 40,
             88, 10},
            {P::kValueField, "Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_DISABLED, 0, 110, 38, 80, 12},
            {P::kCheckLimits, "Button", "&Check Limits", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 18, 40, 80, 10},
            {P::kSet, "Button", "S&et", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 192, 68, 50, 14},
            {P::kMessage, "Static", "", WS_VISIBLE, 0, 10, 71, 176, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

// For user 12345 an empty tail gives \Pricediff12345.dat and the tail "CD" gives
// \Pricediff12345CD.dat. Without a session the user number is 0, so the name is still well formed.
std::string LimitFileName(const char* tail) {
    CAppSession* s = GetAppSession();
    const int32_t user = s ? s->GetMarketSession(kCd).m_UserId : 0;
    return "\\Pricediff" + std::to_string(user) + tail + ".dat";
}

}  // namespace

// The comma expression registers the template before the base class receives IDD; done in the
// constructor body, it would come after the base was built.
CSpdOrdLim::CSpdOrdLim() : CPropertyPage((RegisterTemplate(), IDD)) {}

std::string CSpdOrdLim::LimitFilePath() { return CUtility::GetPath(kCd, 7) + LimitFileName(""); }

// The logon copies the backup from the configured data folder (path kind 0),
// which stands where the system folder was.
std::string CSpdOrdLim::BackupFilePath() { return CUtility::GetPath(kCd, 0) + LimitFileName("CD"); }

// The record is kept as its raw 48 bytes, as the order object reads it: a
// text-mode stream would store a 0x0A byte of a double as 0x0D 0x0A and stop
// reading at a 0x1A byte, so some limits would come back changed.
bool CSpdOrdLim::ReadLimits(const std::string& path, PRICE_DIFF_LIMITS& out) {
    platform::CrtFile* file = platform::FOpen(path, "rb");
    if (!file) return false;
    PRICE_DIFF_LIMITS record{};
    const bool whole = platform::FRead(&record, sizeof record, 1, file) == 1;
    platform::FClose(file);
    if (whole) out = record;
    return whole;
}

bool CSpdOrdLim::WriteLimits(const std::string& path, const PRICE_DIFF_LIMITS& limits) {
    return platform::ReplaceWholeFile(path, &limits, sizeof limits);
}

BOOL CSpdOrdLim::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Nine digits give at most 999999999, which fits the 32-bit quantity that OnSet stores.
    if (HWND quantity = ::GetDlgItem(m_hWnd, kQuantityField)) ::SendMessage(quantity, EM_LIMITTEXT, 9, 0);
    LoadLimits();
    return TRUE;
}

// A switch counts as on only when its stored value is 1; otherwise the box is cleared and the
// field left empty, whatever number the record holds. The hidden quantity and value controls are
// filled too, because OnSet builds the new record from the controls: a stored quantity limit of
// 500 that is on goes back to the file as 500 when the trader sets only the price limits.
void CSpdOrdLim::LoadLimits() {
    PRICE_DIFF_LIMITS limits{};
    if (!ReadLimits(LimitFilePath(), limits)) {
        for (UINT id : {kBspField, kSspField, kQuantityField, kValueField}) SetText(id, "");
        SetChecked(kCheckLimits, false);
    } else {
        auto show = [this](int16_t on, UINT check, UINT field, const std::string& text) {
            SetChecked(check, on == 1);
            SetText(field, on == 1 ? text : "");
        };
        char buffer[64];
        const std::string format = BuildFloatFormat(-1, 7, 1);
        std::snprintf(buffer, sizeof buffer, format.c_str(), limits.bsp_limit);
        show(limits.bsp_on, kBspCheck, kBspField, buffer);
        std::snprintf(buffer, sizeof buffer, format.c_str(), limits.ssp_limit);
        show(limits.ssp_on, kSspCheck, kSspField, buffer);
        show(limits.quantity_on, kQuantityCheck, kQuantityField, std::to_string(limits.quantity_limit));
        std::snprintf(buffer, sizeof buffer, "%.2f", limits.value_limit);
        show(limits.value_on, kValueCheck, kValueField, buffer);
    }
    // Filling the fields above can raise change notices of its own; both flags end lowered so that
    // the trader's first keystroke is filtered and not taken for a write-back.
    m_bBspRewriting = false;
    m_bSspRewriting = false;
}

BOOL CSpdOrdLim::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kSet && code == BN_CLICKED) {
        OnSet();
        return TRUE;
    }
    // Each price field has its own flag, so a correction in one field cannot make the filter skip
    // a change in the other.
    if (code == EN_CHANGE && id == kBspField) {
        FilterPriceDiff(id, m_bBspRewriting);
        return TRUE;
    }
    if (code == EN_CHANGE && id == kSspField) {
        FilterPriceDiff(id, m_bSspRewriting);
        return TRUE;
    }
    if (code == EN_UPDATE && id == kValueField) {
        CUtility::FilterNumericInput(::GetDlgItem(m_hWnd, kValueField), 7, 2);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Checks the ticked limits in a fixed order and stops at the first one without a value, leaving
// the file untouched. An unticked limit may be empty; atof and atol turn empty text into 0.
void CSpdOrdLim::OnSet() {
    const std::string bsp = Text(kBspField), ssp = Text(kSspField);
    const std::string quantity = Text(kQuantityField), value = Text(kValueField);
    const bool bspOn = Checked(kBspCheck), sspOn = Checked(kSspCheck);
    const bool quantityOn = Checked(kQuantityCheck), valueOn = Checked(kValueCheck);
    const char* refusal = nullptr;
    if (bspOn && bsp.empty()) refusal = kTextEnterBsp;
    else if (sspOn && ssp.empty()) refusal = kTextEnterSsp;
    else if (quantityOn && quantity.empty()) refusal = kTextEnterQuantity;
    else if (valueOn && value.empty()) refusal = kTextEnterValue;
    if (refusal) {
        SetText(kMessage, refusal);
        return;
    }
    PRICE_DIFF_LIMITS limits{};  // the unused bytes are written as zeros
    limits.bsp_limit = std::atof(bsp.c_str());
    limits.ssp_limit = std::atof(ssp.c_str());
    limits.quantity_limit = static_cast<int32_t>(std::atol(quantity.c_str()));
    limits.value_limit = std::atof(value.c_str());
    limits.bsp_on = bspOn ? 1 : 0;
    limits.ssp_on = sspOn ? 1 : 0;
    limits.quantity_on = quantityOn ? 1 : 0;
    limits.value_on = valueOn ? 1 : 0;
    // A file that cannot be written is said so: the order object goes on
    // reading the limits of the earlier file.
    if (!WriteLimits(LimitFilePath(), limits)) {
        SetText(kMessage, kTextLimitsNotWritten);
        return;
    }
    // With every limit off the record is still written, but the message line keeps the text it
    // had.
    if (bspOn || sspOn || quantityOn || valueOn) SetText(kMessage, kTextLimitsUpdated);
}

// Copies what the last successful Set left on disk. When there is no readable limit file, an
// existing backup stays as it is.
void CSpdOrdLim::BackUp() {
    PRICE_DIFF_LIMITS limits{};
    if (ReadLimits(LimitFilePath(), limits)) WriteLimits(BackupFilePath(), limits);
}

void CSpdOrdLim::OnOK() {
    BackUp();
    CPropertyPage::OnOK();
}

void CSpdOrdLim::OnCancel() {
    CPropertyPage::OnCancel();
    BackUp();
}

// Judges only the character just before the caret, while the counts of signs, points and digits
// look at the whole text. In "12a3" with the caret at 3 the character is 'a' and is refused. An
// empty text or a caret outside it leaves nothing to judge and is accepted.
bool CSpdOrdLim::AcceptsTypedCharacter(const std::string& text, int caretAfter) {
    if (text.empty() || caretAfter <= 0 || caretAfter > static_cast<int>(text.size())) return true;
    const int at = caretAfter - 1;
    const char typed = text[static_cast<size_t>(at)];
    const bool digit = typed >= '0' && typed <= '9';
    if (!digit && typed != '.' && typed != '-' && typed != '\b' && typed != '\r') return false;
    if (digit || typed == '.' || typed == '-') {
        if (typed == '-' && at != 0) return false;
        if (typed == '-' && std::count(text.begin(), text.end(), '-') > 1) return false;
        if (std::count(text.begin(), text.end(), '.') > 1) return false;
    }
    const size_t point = text.find('.');
    // At most seven decimals: "1.12345678" has 10 - 1 - 1 = 8 characters after the point and is
    // refused.
    if (point != std::string::npos && text.size() - point - 1 > 7) return false;
    size_t whole = point == std::string::npos ? text.size() : point;
    // A minus sign already there counts among the three; one just typed does not.
    if (typed == '-' && text[0] == '-') --whole;
    return whole <= 3;
}

// Works after the edit has already changed, so a refused character is cut out again: "12a3" with
// the caret at 3 becomes "123" with the caret at 2. The flag must be raised before the text is
// written, because the edit sends its change notice during that call; the nested call lowers the
// flag and returns.
void CSpdOrdLim::FilterPriceDiff(UINT id, bool& rewriting) {
    if (rewriting) {
        rewriting = false;
        return;
    }
    HWND edit = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!edit) return;
    const std::string text = Text(id);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int caret = static_cast<int>(start);
    if (text.empty() || caret <= 0 || AcceptsTypedCharacter(text, caret)) return;
    const std::string corrected = text.substr(0, static_cast<size_t>(caret - 1)) + text.substr(static_cast<size_t>(caret));
    rewriting = true;
    ::SetWindowText(edit, corrected.c_str());
    ::SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(caret - 1), static_cast<LPARAM>(caret - 1));
}

std::string CSpdOrdLim::GetMessageText() const { return Text(kMessage); }

// Returns at most 127 characters, and an empty string when the page window or the control does not
// exist, so GetMessageText can be called before the page is created.
std::string CSpdOrdLim::Text(UINT id) const {
    char buffer[128] = {};
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr) ::GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

void CSpdOrdLim::SetText(UINT id, const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}

bool CSpdOrdLim::Checked(UINT id) const {
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    return h && ::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CSpdOrdLim::SetChecked(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
        ::SendMessage(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
