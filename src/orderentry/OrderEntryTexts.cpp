#include "orderentry/OrderEntryTexts.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace orderentry {

const char* StringText(unsigned id) { return platform::StringText(id); }

bool IsCaption(const std::string& text, unsigned id) { return EqualsNoCase(text, StringText(id)); }

bool IsEmptyOrCaption(const std::string& text, unsigned id) { return text.empty() || IsCaption(text, id); }

namespace {
thread_local BeforeMessageBox* t_beforeBox = nullptr;
}

BeforeMessageBox::BeforeMessageBox(std::function<void()> action) : action_(std::move(action)), outer_(t_beforeBox) {
    t_beforeBox = this;
}

BeforeMessageBox::~BeforeMessageBox() { t_beforeBox = outer_; }

void BeforeMessageBox::Run() {
    if (t_beforeBox && t_beforeBox->action_) t_beforeBox->action_();
}

bool AskYesNo(const std::string& text) {
    BeforeMessageBox::Run();
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowMessage(const std::string& text) {
    BeforeMessageBox::Run();
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

bool IsQuantityText(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

double DecimalValue(const std::string& text) {
    // A text that is one number whole (a price field's) is read by from_chars:
    // the same value as strtod's in the C locale the program keeps, both
    // rounding correctly, without strtod's slow general path on every price
    // checked. Any other text (leading blanks or plus, what follows the number, a
    // value out of range) is left to strtod.
    double value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, value);
    if (r.ec == std::errc() && r.ptr == end) return value;
    return std::strtod(text.c_str(), nullptr);
}

int64_t Quantity(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace orderentry
