// The validating edit: construction, settings, notifications and the order of
// the key-down and character steps. The filters, pick lists and dates are in
// CGEditFilters.cpp, CGEditList.cpp and CGEditDate.cpp.
#include "ui/CGEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/display/Keys.h"
#include "runtime/CUtility.h"

IMPLEMENT_DYNCREATE(CGEdit, CEdit)

BEGIN_MESSAGE_MAP(CGEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_WM_ENABLE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CGEdit::CGEdit() { Init(kFree, FALSE, -1); }

CGEdit::CGEdit(int kind, BOOL autoComplete, int listSubKind) { Init(kind, autoComplete, listSubKind); }

CGEdit::CGEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, uint32_t kindWord, BOOL autoComplete,
               int listSubKind) {
    // Only the low 16 bits hold the kind; the whole word goes on to Create, which reads bit 31
    // from it. Init runs first so that the modes are set before the window receives its first
    // messages.
    Init(static_cast<int>(kindWord & 0xFFFF), autoComplete, listSubKind);
    Create(style, rect, parent, id, kindWord);
}

CGEdit::CGEdit(const char* initialText, DWORD style, const RECT& rect, CWnd* parent, UINT id, uint32_t kindWord,
               int notifyValue, BOOL autoComplete, int listSubKind) {
    Init(static_cast<int>(kindWord & 0xFFFF), autoComplete, listSubKind);
    m_nNotifyValue = notifyValue;
    // The text is built and shown only when there is a window to hold it; if creation fails, the
    // pick list gets no entries from initialText either.
    if (Create(style, rect, parent, id, kindWord)) {
        const std::string shown = BuildInitialText(initialText);
        SetTextKeepNotify(shown);
    }
}

// An open calendar may be a child of the main window, so it would not go away with the edit's own
// window and has to be destroyed here.
CGEdit::~CGEdit() {
    m_list.clear();
    DestroyPopupCalendar();
}

void CGEdit::Init(int kind, BOOL autoComplete, int listSubKind) {
    m_nKind = kind;
    m_bAutoComplete = autoComplete != FALSE;
    m_nListSubKind = listSubKind;
    std::memset(&m_notify, 0, sizeof m_notify);
}

// The kind is taken from kindWord again, so it replaces the one the constructor set. For example,
// 0x80000002 gives kPrice without ES_AUTOHSCROLL. Completion state from an earlier use is cleared.
BOOL CGEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, uint32_t kindWord) {
    DWORD s = style | WS_CHILD;
    if (!(kindWord & kNoAutoScroll)) s |= ES_AUTOHSCROLL;
    m_dwCreateStyle = s;
    m_rcCreate = rect;
    m_nCreateId = id;
    m_nKind = static_cast<int>(kindWord & 0xFFFF);
    m_nCompanionIndex = -1;
    m_strLastCompleted.clear();
    return CEdit::Create(s, rect, parent, id);
}

// --- Settings ---------------------------------------------------------------------

int CGEdit::SetNotify(int value) {
    m_nNotifyValue = value;
    return 1;
}

int CGEdit::SetAutoComplete(BOOL on) {
    m_bAutoComplete = on != FALSE;
    return 1;
}

int CGEdit::SetFocusNotify(int value) {
    m_nFocusNotify = value;
    return 1;
}

// Returns the previous value, so that a caller can silence the notification for a while and put it
// back.
int CGEdit::SetKillFocusNotify(int value) {
    const int old = m_nKillFocusNotify;
    m_nKillFocusNotify = value;
    return old;
}

BOOL CGEdit::SetDblClkNotify(BOOL on) {
    const BOOL old = m_bDblClkNotify;
    m_bDblClkNotify = on != FALSE;
    return old;
}

int CGEdit::SetDateStepping(BOOL on) {
    m_bDateStepping = on != FALSE;
    return 1;
}

// Stores the counts without touching the text shown. A count of zero makes ApplyPrecision do
// nothing; a negative one also turns ValidateNumber off.
void CGEdit::SetPrecision(int integerDigits, int decimalDigits) {
    m_nIntegerDigits = integerDigits;
    m_nDecimalDigits = decimalDigits;
}

int CGEdit::ApplyPrecision() {
    if (m_nIntegerDigits > 0 && m_nDecimalDigits > 0) return TruncateNumber(m_nIntegerDigits, m_nDecimalDigits);
    return 0;
}

namespace {
// Digits with at most one '.', not empty.
bool IsNumberText(const std::string& t) {
    if (t.empty()) return false;
    int points = 0;
    for (char c : t) {
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c < '0' || c > '9') {
            // A sign or a space fails the test as well, so TruncateNumber leaves signed text
            // alone. A point needs no digits around it: "5." and "." both pass.
            return false;
        }
    }
    return true;
}
}  // namespace

// Cuts surplus digits off the end of each part, without rounding: "12345.6789" with 3 and 2
// becomes "123.67". Returns 1 for any number text, even if nothing had to be cut, and 0 for
// another kind, a count that is not positive, or text that is empty or not a number.
int CGEdit::TruncateNumber(int integerDigits, int decimalDigits) {
    if (m_nKind != kPrice || integerDigits <= 0 || decimalDigits <= 0) return 0;
    const std::string t = Text();
    if (!IsNumberText(t)) return 0;
    const size_t p = t.find('.');
    std::string ip = t.substr(0, p);
    std::string dp = p == std::string::npos ? "" : t.substr(p + 1);
    bool cut = false;
    if (ip.size() > static_cast<size_t>(integerDigits)) {
        ip.resize(static_cast<size_t>(integerDigits));
        cut = true;
    }
    if (dp.size() > static_cast<size_t>(decimalDigits)) {
        dp.resize(static_cast<size_t>(decimalDigits));
        cut = true;
    }
    // The text is written only after a cut, so a number that already fits causes no change
    // notification and keeps its caret. The point stays if there was one.
    if (cut) SetTextKeepNotify(ip + (p == std::string::npos ? "" : ".") + dp);
    return 1;
}

int CGEdit::GetCtrlId(const CGEdit* edit) { return edit && edit->m_hWnd ? edit->GetDlgCtrlID() : -1; }

// --- Notifications ----------------------------------------------------------------

HWND CGEdit::NotifyTarget() const {
    // A child window has no owner, so for an ordinary edit the parent is the receiver.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    return owner ? owner : ::GetParent(m_hWnd);
}

void CGEdit::PostCtrlNotify(UINT code, int value, int flag) {
    m_notify = CTRL_NOTIFY{};
    m_notify.hdr.hwndFrom = m_hWnd;
    m_notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());  // a dialog's control reports its own id
    m_notify.hdr.code = code;
    m_notify.value = value;
    m_notify.flag = flag;
    // A copy travels with the message: the view reads this key's values
    // however late it handles them, even after the edit is gone.
    if (HWND target = NotifyTarget()) ::PostNotify(target, &m_notify, sizeof m_notify);
}

// --- Keys ---------------------------------------------------------------------------

void CGEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The watch runs before anything else, even for keys that the steps below swallow.
    if (m_keyDownWatch) m_keyDownWatch(key, flags);
    // Kept to test afterwards whether the window survived a step that can run other code, such as
    // the modal calendar.
    const HWND self = m_hWnd;
    const int keyFlags = static_cast<int>(MAKELONG(repeat, flags));
    // 1. Every key while the notify value is set.
    if (m_nNotifyValue != 0) PostCtrlNotify(key, keyFlags, m_nNotifyValue);
    // 2. Completion from the companion list takes the key whole.
    if (m_bAutoComplete && !m_bListTypeAhead) {
        // Returning here skips both the edit's own handling and the Tab, Enter and Esc report of
        // step 4; those keys are then reported only if the notify value is set.
        CompleteFromCompanion(key, false);
        return;
    }
    // 3. The kind's own step.
    switch (m_nKind) {
        case kPrice:
            PriceKeyStep(key, m_nIntegerDigits);
            break;
        case kDate:
            OnDateKey(key);
            break;
        case kTime:
            // A refused Delete never reaches the edit's own handling, so the text stays; step 1
            // may already have reported the key.
            if (key == VK_DELETE && !AcceptsTimeDelete()) return;
            break;
        case kPickList:
            if (m_nListSubKind == kPrice) PriceKeyStep(key, m_nIntegerDigits);
            if (m_nListSubKind == kDate) OnDateKey(key);
            // The fixed-price filter passes 3 whatever SetPrecision has stored.
            if (m_nListSubKind == kFixedPrice) PriceKeyStep(key, 3);
            // Delete does nothing to the text of a pick list. Backspace also arrives as a
            // character, and OnChar decides about that one.
            if (key == VK_BACK || key == VK_DELETE) return;
            if (key == VK_UP || key == VK_DOWN) {
                CycleList(key);
                // Posted after CycleList has run. With a notify value set, step 1 has already
                // reported the key, and the test for zero prevents a second record; step 4 uses
                // the same test.
                if (::IsWindow(self) && m_nNotifyValue == 0) PostCtrlNotify(key, keyFlags, 0);
                return;
            }
            break;
        case kFixedPrice:
            PriceKeyStep(key, 3);
            break;
        case kValidatedNumber:
            ValidatedKeyStep(key);
            break;
        default:
            break;
    }
    if (!::IsWindow(self)) return;  // a modal calendar's owner may have closed meanwhile
    // 4. Tab, Enter and Esc.
    if (m_nNotifyValue == 0 && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE))
        PostCtrlNotify(key, keyFlags, 0);
    // 5. The edit's own handling.
    Default();
}

void CGEdit::OnChar(UINT ch, UINT, UINT) {
    // The point and Backspace bypass completion and go through the filter below like characters in
    // an edit without it.
    if (m_bAutoComplete && ch != '.' && ch != VK_BACK) {
        if (m_bListTypeAhead) {
            TypeAhead(ch);
        } else {
            // The character goes in first, so the text already contains it when
            // CompleteFromCompanion runs.
            Default();
            CompleteFromCompanion(ch, true);
        }
        return;
    }
    if (ch == 22 && !m_bPasteAllowed) return;  // Ctrl+V
    const int kind = m_nKind == kPickList ? m_nListSubKind : m_nKind;
    // A pick list takes typed characters only if its sub-kind names one of these filters. With the
    // default sub-kind of -1 every character is dropped here, and the entry changes by other
    // means, such as Up and Down.
    if (m_nKind == kPickList && !((kind >= 1 && kind <= 5) || (kind >= 8 && kind <= 10))) return;
    if (Accepts(kind, ch)) Default();
}

BOOL CGEdit::TypeChar(UINT ch) {
    if (!m_hWnd) return FALSE;
    // Text and selection are both compared, because a character can be let in without changing the
    // text: typing 5 over a selected "5" leaves "5" but moves the selection from 0-1 to 1-1, which
    // counts as TRUE.
    const std::string before = Text();
    int s0 = 0, e0 = 0;
    GetSel(s0, e0);
    ::SendMessage(m_hWnd, WM_CHAR, ch, 1);
    int s1 = 0, e1 = 0;
    GetSel(s1, e1);
    return Text() != before || s1 != s0 || e1 != e0;
}

UINT CGEdit::OnGetDlgCode() {
    UINT code = static_cast<UINT>(Default());
    // Added to the edit's own codes, not put in their place, so that arrows and characters still
    // arrive. Without this flag the dialog would use Tab to move the focus.
    if (m_bKeepTab) code |= DLGC_WANTTAB;
    return code;
}

// --- Focus, menu, enable, double click ---------------------------------------------

void CGEdit::OnSetFocus(CWnd*) {
    Default();
    // With everything selected, typing straight away replaces the old entry.
    SetSel(0, -1);
    // -1 means that no limit is remembered, and the control's present limit then stays as it is.
    if (m_nSavedLimit != -1) {
        SetLimitText(static_cast<UINT>(m_nSavedLimit));
        m_nCurrentLimit = m_nSavedLimit;
    }
    if (m_nFocusNotify != 0) PostCtrlNotify(7, 0, m_nFocusNotify);
}

void CGEdit::OnKillFocus(CWnd*) {
    // Without this the calendar would stay on the screen after the user has moved to another
    // control.
    DestroyPopupCalendar();
    if (m_nKillFocusNotify != 0) PostCtrlNotify(8, 0, m_nKillFocusNotify);
    Default();
}

void CGEdit::OnContextMenu(CWnd*, CPoint) {
    // The edit's standard menu offers Paste, which would get around the Ctrl+V check in OnChar, so
    // the whole menu is withheld.
    if (m_bPasteAllowed) Default();
}

void CGEdit::OnEnable(BOOL) {
    // The enabled state has already changed when this message arrives. Withholding it only keeps
    // the edit from reacting to the change; the window still takes no input while disabled.
    if (!m_bKeepEnabledLook) Default();
}

void CGEdit::OnLButtonDown(UINT flags, CPoint) {
    // An edit that reports every key reports a click too (code 513, no
    // position), posted: its owner handles it after the edit took the focus.
    if (m_nNotifyValue != 0) PostCtrlNotify(513, static_cast<int>(flags), m_nNotifyValue);
    Default();
}

void CGEdit::OnLButtonDblClk(UINT flags, CPoint) {
    // The message below is sent, so the view may destroy the edit before the call returns; the
    // saved handle shows whether Default may still run.
    const HWND self = m_hWnd;
    if (m_bDblClkNotify) {
        m_notify = CTRL_NOTIFY{};
        m_notify.hdr.hwndFrom = m_hWnd;
        m_notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        m_notify.hdr.code = 257;
        m_notify.value = static_cast<int>(flags);
        m_notify.flag = 1;
        // Sent: the view handles it before the click goes on.
        if (HWND target = NotifyTarget())
            ::SendMessage(target, WM_NOTIFY, m_notify.hdr.idFrom, reinterpret_cast<LPARAM>(&m_notify));
        if (!::IsWindow(self)) return;
    }
    Default();
}

// --- Validated number -----------------------------------------------------------------

void CGEdit::ValidatedKeyStep(UINT key) {
    // The text before the key is what ValidateNumber falls back to if the key leads to an invalid
    // number.
    m_strSaved = Text();
    if (key == VK_SUBTRACT) {
        int s = 0, e = 0;
        GetSel(s, e);
        const int len = static_cast<int>(m_strSaved.size());
        // The minus key gives a sign in two cases: with the whole text selected it replaces the
        // text by "-", and with the caret at the start "12" becomes "-12". Both leave the caret
        // behind the sign. Elsewhere no sign is inserted.
        if (e - s != 0 && e - s == len) {
            SetTextKeepNotify("-");
            SetSel(1, 1);
        } else if (s == 0 && e == 0) {
            SetTextKeepNotify("-" + m_strSaved);
            SetSel(1, 1);
        }
    }
    // The '-' character that follows the key is undone back to this text, so
    // the sign stays (saved before the step, the character would undo it too).
    if (key == VK_SUBTRACT) m_strSaved = Text();
    // Read after the sign has been placed, so a restore puts the caret behind it.
    GetSel(m_nSavedSelStart, m_nSavedSelEnd);
}

void CGEdit::ValidateNumber() {
    // Writing the text below raises another EN_CHANGE, which leads back here through
    // OnChildNotify; the flag ends that recursion.
    if (m_bValidating || m_nIntegerDigits < 0 || m_nDecimalDigits < 0) return;
    std::string t = Text();
    if (CUtility::FormatNumberInput(t, m_nIntegerDigits, m_nDecimalDigits, 1, 1)) return;
    std::string saved = m_strSaved;
    m_bValidating = true;
    // The saved text has to pass the same check before it is put back, since it may have been
    // invalid already. If it fails too, the edit is emptied.
    if (CUtility::FormatNumberInput(saved, m_nIntegerDigits, m_nDecimalDigits, 1, 1)) {
        SetWindowText(m_strSaved.c_str());
        SetSel(m_nSavedSelStart, m_nSavedSelEnd);
    } else {
        SetWindowText("");
    }
    m_bValidating = false;
}

BOOL CGEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The parent still hears of the change: the check only rides along.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_nKind == kValidatedNumber) ValidateNumber();
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

// --- Text helpers -------------------------------------------------------------------

std::string CGEdit::Text() const {
    std::string t;
    if (m_hWnd) GetWindowText(t);
    return t;
}

void CGEdit::SetTextKeepNotify(const std::string& text) {
    // A single-line edit sends EN_CHANGE for this as it does for typing, so in the validated kind
    // ValidateNumber also sees text set here.
    if (m_hWnd) SetWindowText(text.c_str());
}
