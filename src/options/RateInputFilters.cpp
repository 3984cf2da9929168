#include "options/RateInputFilters.h"

#include <algorithm>

namespace options {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kNone = -1;

int FirstPoint(const std::string& text) {
    const size_t at = text.find('.');
    return at == std::string::npos ? kNone : static_cast<int>(at);
}

// The first character a volatility text may not hold, or kNone.
int FirstOffending(const std::string& text) {
    int point = kNone;
    int whole = 0;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (c == '.') {
            if (point != kNone) return i;
            point = i;
            if (static_cast<int>(text.size()) - i - 1 > 4) return i;
        } else if (!IsDigit(c)) {
            return i;
        } else if (point == kNone && ++whole > 3) {
            return i;
        }
    }
    return kNone;
}

// One rebuild at the offending character.
std::string Rebuilt(const std::string& text, int at) {
    std::string kept = text.substr(0, static_cast<size_t>(at));
    const bool tooManyDecimals = text[static_cast<size_t>(at)] == '.' && FirstPoint(kept) == kNone;
    if (tooManyDecimals) kept += '.';
    if (FirstPoint(kept) != kNone) {
        const size_t point = kept.find('.');
        for (size_t i = static_cast<size_t>(at) + 1; i < text.size() && kept.size() - point - 1 < 4; ++i)
            if (IsDigit(text[i])) kept += text[i];
        return kept;
    }
    return kept + text.substr(static_cast<size_t>(at) + 1);
}

}  // namespace

EditText FilterRateInput(const EditText& typed) {
    EditText out = typed;
    const int p = std::clamp(typed.caret, 0, static_cast<int>(typed.text.size()));
    if (p == 0) return out;
    std::string& t = out.text;
    int d = FirstPoint(t);
    bool changed = false;
    const char c = t[static_cast<size_t>(p - 1)];
    const bool firstPoint = c == '.' && d == p - 1;
    if ((!IsDigit(c) && !firstPoint) || (d != kNone && p - d > 3)) {
        t.erase(static_cast<size_t>(p - 1), 1);
        changed = true;
        // The point moves with what stood before it: a refused character
        // before the point must not cost a digit below.
        if (d != kNone && p - 1 < d) --d;
    }
    if (d == kNone && t.size() > 2) {
        t.pop_back();
        changed = true;
    } else if (d > 2) {
        t.erase(static_cast<size_t>(d - 2), 1);
        changed = true;
    }
    if (changed) out.caret = std::min(p, static_cast<int>(t.size()));
    return out;
}

EditText FilterVolatilityInput(const EditText& typed) {
    EditText out = typed;
    // Each rebuild leaves the text shorter or its offending character later;
    // one text of at most eight characters needs few.
    for (int at = FirstOffending(out.text); at != kNone; at = FirstOffending(out.text)) {
        out.text = Rebuilt(out.text, at);
        out.caret = static_cast<int>(out.text.size());
    }
    return out;
}

}  // namespace options
