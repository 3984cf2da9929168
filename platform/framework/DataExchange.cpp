// The exchange and validation helpers over the standard controls' messages.
#include "platform/framework/DataExchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/CWnd.h"

namespace {

std::string TextOf(HWND h) {
    const int n = ::GetWindowTextLength(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    const int got = ::GetWindowText(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

void Complain(CDataExchange* dx, const char* text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
}

// Parses a whole signed or unsigned integer of the field; false on junk or overflow.
bool ParseInteger(const std::string& text, bool isSigned, long long minV, unsigned long long maxV, long long& out) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    if (!isSigned && t[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    if (v < minV || (v > 0 && static_cast<unsigned long long>(v) > maxV)) return false;
    out = v;
    return true;
}

bool ParseReal(const std::string& text, double& out) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (errno != 0 || !end || *end != '\0') return false;
    out = v;
    return true;
}

template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (!dx->m_bSaveAndValidate) {
        const std::string s = std::to_string(value);
        ::SetWindowText(h, s.c_str());
        return;
    }
    long long v = 0;
    constexpr bool isSigned = std::numeric_limits<T>::is_signed;
    if (!ParseInteger(TextOf(h), isSigned, static_cast<long long>(std::numeric_limits<T>::min()),
                      static_cast<unsigned long long>(std::numeric_limits<T>::max()), v)) {
        Complain(dx, isSigned ? "Enter an integer." : "Enter a positive integer.");
        return;
    }
    value = static_cast<T>(v);
}

template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (!dx->m_bSaveAndValidate) {
        char buf[64];
        snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        ::SetWindowText(h, buf);
        return;
    }
    double v = 0;
    if (!ParseReal(TextOf(h), v)) {
        Complain(dx, "Enter a number.");
        return;
    }
    value = static_cast<T>(v);
}

std::string ItemText(HWND h, UINT lenMsg, UINT textMsg, int index) {
    const LRESULT n = ::SendMessage(h, lenMsg, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    ::SendMessage(h, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    if (m_bFailed || !m_pDlgWnd) return nullptr;
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!h) return nullptr;
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    if (h) m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (!m_pDlgWnd || !m_idLastControl) return;
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
    if (!h) return;
    ::SetFocus(h);
    if (m_bEditLastControl) ::SendMessage(h, EM_SETSEL, 0, -1);
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        value = TextOf(h);
    } else {
        ::SetWindowText(h, value.c_str());
    }
}
void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, unsigned long& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, short& value) { ExchangeInteger(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, 6); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND first = dx->PrepareCtrl(id);
    if (!first) return;
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(h, GWL_STYLE));
        if (h != first && (style & WS_GROUP)) break;
        const DWORD type = style & BS_TYPEMASK;
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    } else {
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        const int sel = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
        value = sel >= 0 ? ItemText(h, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel) : TextOf(h);
    } else if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR) {
        ::SetWindowText(h, value.c_str());
    }
}

void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        DDX_CBString(dx, id, value);
        return;
    }
    const LRESULT at = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(value.c_str()));
    if (at == CB_ERR) {
        ::SetWindowText(h, value.c_str());
    } else {
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    } else {
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_LBString(CDataExchange* dx, int id, std::string& value) {
    HWND h = dx->PrepareCtrl(id);
    if (!h) return;
    if (dx->m_bSaveAndValidate) {
        const int sel = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
        value = sel >= 0 ? ItemText(h, LB_GETTEXTLEN, LB_GETTEXT, sel) : std::string();
    } else {
        ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return;  // bound by an earlier exchange
    if (!dx->m_pDlgWnd) return;
    HWND h = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!h) return;
    control.SubclassWindow(h);
}

namespace {
void RangeFail(CDataExchange* dx, const char* format, double a, double b, bool integral) {
    char buf[160];
    if (integral) {
        snprintf(buf, sizeof buf, format, static_cast<long long>(a), static_cast<long long>(b));
    } else {
        snprintf(buf, sizeof buf, format, a, b);
    }
    Complain(dx, buf);
}
template <class T>
void CheckRange(CDataExchange* dx, T v, T lo, T hi, bool integral) {
    if (!dx->m_bSaveAndValidate || dx->m_bFailed) return;
    if (v >= lo && v <= hi) return;
    RangeFail(dx, integral ? "Enter an integer between %lld and %lld." : "Enter a number between %g and %g.",
              static_cast<double>(lo), static_cast<double>(hi), integral);
}
}  // namespace

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars) {
    if (dx->m_bFailed) return;
    HWND h = dx->m_pDlgWnd && dx->m_idLastControl ? ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl) : nullptr;
    if (!dx->m_bSaveAndValidate) {
        if (h) ::SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    if (static_cast<int>(value.size()) <= maxChars) return;
    char buf[96];
    snprintf(buf, sizeof buf, "Enter no more than %d characters.", maxChars);
    Complain(dx, buf);
}
void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) { CheckRange(dx, v, lo, hi, true); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) { CheckRange(dx, v, lo, hi, true); }
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) { CheckRange(dx, v, lo, hi, true); }
void DDV_MinMaxDWord(CDataExchange* dx, DWORD v, DWORD lo, DWORD hi) { CheckRange(dx, v, lo, hi, true); }
void DDV_MinMaxDouble(CDataExchange* dx, double v, double lo, double hi) { CheckRange(dx, v, lo, hi, false); }
void DDV_MinMaxFloat(CDataExchange* dx, float v, float lo, float hi) { CheckRange(dx, v, lo, hi, false); }
