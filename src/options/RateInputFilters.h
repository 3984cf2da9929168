// The typing filters of the volatility and rate edits, as functions of the
// text and the caret so that they are tested without a window: a rate keeps
// at most two digits before its point and two after, a volatility three
// before and four after.
#pragma once

#include <string>

namespace options {

struct EditText {
    std::string text;
    int caret = 0;
    bool operator==(const EditText&) const = default;
};

// Run after every change of a rate edit, the caret just after what was typed.
EditText FilterRateInput(const EditText& typed);
// Run after every change of a volatility edit (typed or pasted); the caret
// ends after the text whenever the text changes.
EditText FilterVolatilityInput(const EditText& typed);

}  // namespace options
