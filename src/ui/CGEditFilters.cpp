// The character filters of the validating edit's kinds and the price kinds'
// key-down step that merges the decimal point away.
#include <algorithm>

#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"

namespace {
bool IsEditKey(UINT ch) { return ch == VK_BACK || ch == VK_TAB || ch == VK_RETURN; }
bool IsDigitChar(UINT ch) { return ch < 256 && CUtility::IsDigit(static_cast<int>(ch)); }
bool IsLetterChar(UINT ch) { return ch < 256 && CUtility::IsAlpha(static_cast<int>(ch)); }
}  // namespace

bool CGEdit::Accepts(int kind, UINT ch) {
    switch (kind) {
        case kDigits:
            if (m_bDecimalRules) return AcceptsDigitsWithPoint(ch);
            return IsDigitChar(ch) || IsEditKey(ch);
        case kPrice:
            return AcceptsPrice(ch, m_nIntegerDigits, m_nDecimalDigits, false);
        case kAlphaNumeric:
            return (ch < 256 && CUtility::IsAlphaNumeric(static_cast<int>(ch))) || IsEditKey(ch);
        case kDate:
            return AcceptsDate(ch);
        case kTime:
            return AcceptsTime(ch);
        case kSignedInteger: {
            int s = 0, e = 0;
            GetSel(s, e);
            return ((ch == '-' || ch == '+') && s == 0) || IsDigitChar(ch) || IsEditKey(ch);
        }
        case kSignedDecimal:
            return AcceptsSignedDecimal(ch);
        case kFixedPrice:
            return AcceptsPrice(ch, 3, 7, true);
        default:
            return true;  // free, any text, validated number and unknown kinds
    }
}

bool CGEdit::AcceptsPrice(UINT ch, int intDigits, int decDigits, bool fixed) {
    const int n = intDigits + decDigits + 1;
    if (m_nSavedLimit == -1) {
        m_nSavedLimit = n;
        m_nCurrentLimit = n;
    }
    if (!m_bFilterArmed) {
        // The Backspace that follows a decimal-point merge: already done.
        m_bFilterArmed = true;
        return false;
    }
    if (!IsDigitChar(ch) && ch != '.') return ch == VK_BACK;
    const std::string t = Text();
    const bool numeric = std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    const int len = numeric ? static_cast<int>(t.size()) : 0;
    int s = 0, e = 0;
    GetSel(s, e);
    const bool allSelected = e - s != 0 && e - s == len;
    if (!fixed && len == Limit()) return true;  // the control itself refuses to grow
    if (len >= n) return false;
    const size_t point = numeric ? t.find('.') : std::string::npos;
    if (point != std::string::npos) {
        const int p = static_cast<int>(point);
        if (ch == '.' && !allSelected) return false;
        if (ch != '.') {
            if (s > p) {
                if (len - p - 1 >= decDigits) return false;
            } else if (p >= intDigits) {
                return false;  // the integer part is full
            }
        }
    } else if (!allSelected) {
        if (IsDigitChar(ch) && len >= intDigits) return false;
        if (ch == '.' && len - s > decDigits) return false;
    }
    SetLimitText(static_cast<UINT>(n));
    return true;
}

bool CGEdit::AcceptsDate(UINT ch) {
    const bool digit = IsDigitChar(ch), letter = IsLetterChar(ch), key = IsEditKey(ch);
    if (!digit && !letter && !key) return false;
    const std::string text = Text();
    // A text without a digit is the field's placeholder ("DDMMMYYYY"), never a
    // date begun (the day comes first): a date typed into it replaces it
    // wherever a click left the caret.
    if (digit && !text.empty() && std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        SetSel(0, -1);
    const int len = static_cast<int>(text.size());
    int s = 0, e = 0;
    GetSel(s, e);
    const bool selection = e != s;
    if (s <= 1) return (digit || key) && (len < 3 || selection);
    if (s <= 4) return (letter || key) && !(len >= 5 && !selection);
    if (s <= 9) {
        if (!(digit || key)) return false;
        if (!((len >= 5 && len <= 9) || selection)) return false;
        return !(digit && len == 9 && !selection);
    }
    return false;
}

namespace {
// A text the time kind may hold while it is typed: a beginning of "HH:MM"
// with hours 00-23 and minutes 00-59.
bool IsPartialTime(const std::string& t) {
    if (t.size() > 5) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (i == 2 ? t[i] != ':' : !IsDigitChar(static_cast<unsigned char>(t[i]))) return false;
    if (!t.empty() && t[0] > '2') return false;
    if (t.size() >= 2 && t[0] == '2' && t[1] > '3') return false;
    if (t.size() >= 4 && t[3] > '5') return false;
    return true;
}
}  // namespace

// The text holds a beginning of a valid time after every key, wherever the
// caret stands: a key that would make anything else is refused.
bool CGEdit::AcceptsTime(UINT ch) {
    if (!IsDigitChar(ch) && !IsEditKey(ch)) return false;
    if (ch == VK_TAB || ch == VK_RETURN) return true;
    std::string t = Text();
    if (t == "HH:MM") {
        SetSel(0, -1);  // the placeholder goes as a whole
        if (ch == VK_BACK) return true;
    }
    int s = 0, e = 0;
    GetSel(s, e);
    const int len = static_cast<int>(t.size());
    s = std::clamp(s, 0, len);
    e = std::clamp(e, s, len);
    std::string rest = t;
    rest.erase(static_cast<size_t>(s), static_cast<size_t>(e - s));
    if (ch == VK_BACK) {
        if (s != e) return IsPartialTime(rest);
        if (s == 0) return true;  // nothing before the caret
        if (s == 4 && len == 4) {
            // The colon goes with the last minute digit: 12:3 becomes 12.
            t.erase(2, 1);
            SetTextKeepNotify(t);
            SetSel(3, 3);
            return true;
        }
        rest.erase(static_cast<size_t>(s - 1), 1);
        return IsPartialTime(rest);
    }
    std::string typed = rest;
    typed.insert(static_cast<size_t>(s), 1, static_cast<char>(ch));
    if (s == 2 && rest.size() == 2) {
        // The colon goes in before the minutes.
        typed = rest + ":" + static_cast<char>(ch);
        if (!IsPartialTime(typed)) return false;
        SetTextKeepNotify(rest + ":");
        SetSel(3, 3);
        return true;
    }
    return IsPartialTime(typed);
}

bool CGEdit::AcceptsTimeDelete() {
    std::string t = Text();
    if (t == "HH:MM") return true;
    int s = 0, e = 0;
    GetSel(s, e);
    const int len = static_cast<int>(t.size());
    s = std::clamp(s, 0, len);
    e = std::clamp(e, s, len);
    if (s == e && s == len) return true;  // nothing after the caret
    t.erase(static_cast<size_t>(s), static_cast<size_t>(s == e ? 1 : e - s));
    return IsPartialTime(t);
}

bool CGEdit::AcceptsSignedDecimal(UINT ch) {
    if (!m_bDecimalRules) return true;
    if (m_nSavedLimit == -1) {
        m_nSavedLimit = Limit();
        m_nCurrentLimit = m_nSavedLimit;
    }
    const std::string t = Text();
    const int len = static_cast<int>(t.size());
    int s = 0, e = 0;
    GetSel(s, e);
    if (ch == '.') {
        // At most seven characters follow the point.
        SetLimitText(static_cast<UINT>(len + 8));
        m_nCurrentLimit = len + 8;
    }
    if ((ch == '-' || ch == '+') && s == 0) return true;
    if (!IsDigitChar(ch) && ch != '.' && !IsEditKey(ch)) return false;
    const bool allSelected = e - s != 0 && e - s == len;
    const bool hasPoint = t.find('.') != std::string::npos;
    if (ch == '.' && hasPoint && !allSelected) return false;
    if (m_nCurrentLimit < len) return false;
    const int m = m_nCurrentLimit + (t.find('-') != std::string::npos ? 1 : 0);
    if (!hasPoint && ch != '.' && !IsEditKey(ch) && s == m - 3) return false;
    return true;
}

// A whole price typed in a digits edit: one point, and the remembered limit
// counts the digits only, so the point may come on top of them.
bool CGEdit::AcceptsDigitsWithPoint(UINT ch) {
    if (m_nSavedLimit == -1) {
        m_nSavedLimit = Limit();
        m_nCurrentLimit = m_nSavedLimit;
    }
    if (IsEditKey(ch)) return true;
    if (!IsDigitChar(ch) && ch != '.') return false;
    std::string rest = Text();
    int s = 0, e = 0;
    GetSel(s, e);
    if (s >= 0 && e > s && static_cast<size_t>(e) <= rest.size())
        rest.erase(static_cast<size_t>(s), static_cast<size_t>(e - s));
    const bool hasPoint = rest.find('.') != std::string::npos;
    if (ch == '.' && hasPoint) return false;
    if (ch == '.' || hasPoint) {
        SetLimitText(static_cast<UINT>(m_nSavedLimit + 1));
        m_nCurrentLimit = m_nSavedLimit + 1;
        if (ch == '.') return true;
    }
    const auto digits = static_cast<int>(rest.size()) - (hasPoint ? 1 : 0);
    return digits < m_nSavedLimit;
}

void CGEdit::PriceKeyStep(UINT key, int cut) {
    if (!m_bDecimalRules || (key != VK_BACK && key != VK_DELETE)) return;
    const std::string t = Text();
    const size_t point = t.find('.');
    if (point == std::string::npos) return;
    const int p = static_cast<int>(point), len = static_cast<int>(t.size());
    int s = 0, e = 0;
    GetSel(s, e);
    const bool allSelected = e - s != 0 && e - s == len;
    const bool after = len > p + 1;
    if (key == VK_BACK && s == p + 1 && !allSelected && after) {
        m_bFilterArmed = false;  // the Backspace character that follows is refused
    } else if (!(key == VK_DELETE && s == p && after)) {
        return;
    }
    std::string joined = t.substr(0, point) + t.substr(point + 1);
    if (static_cast<int>(joined.size()) > cut) joined.resize(static_cast<size_t>(cut));
    SetSel(0, -1);
    ReplaceSel(joined.c_str());
}
