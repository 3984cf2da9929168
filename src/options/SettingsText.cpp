/*
 * Converts stored integers to decimal text and back, and runs a typing filter over a live edit
 * control. The two conversions must be given the same number of decimals for a value to survive
 * the round trip.
 */
#include "options/SettingsText.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/StdCtrls.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/HostUnits.h"

namespace options {

namespace {
// Host units hold seven decimals.
int64_t PowerOfTen(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

std::string ScaledText(int32_t value, int decimals) {
    char text[48] = {};
    FormatFloat(text, sizeof text, static_cast<double>(value) / static_cast<double>(PowerOfTen(decimals)), -1,
                decimals, 1);
    return text;
}

int32_t ScaledValue(const std::string& text, int decimals) {
    // With 4 decimals the divisor is 1000: "12.3456" is 123456000 host units and gives 123456.
    // Integer division drops the rest. Decimals must not exceed 7.
    const int64_t units = runtime::HostUnits(text) / PowerOfTen(7 - decimals);
    if (units > INT32_MAX || units < INT32_MIN) return 0;
    return static_cast<int32_t>(units);
}

void FilterEdit(HWND edit, TypingFilter filter) {
    // The text the filter sets is a change too: that one is the filter's own.
    static thread_local bool filtering = false;
    if (filtering || !::IsWindow(edit)) return;
    char buffer[64] = {};
    ::GetWindowText(edit, buffer, sizeof buffer);
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const EditText typed{buffer, static_cast<int>(end)};
    const EditText kept = filter(typed);
    // Equality covers the caret too, so a change of the caret alone is still written back.
    if (kept == typed) return;
    // SetWindowText notifies the parent before it returns, which can re-enter this function; the
    // flag ends that inner call.
    filtering = true;
    if (kept.text != typed.text) ::SetWindowText(edit, kept.text.c_str());
    ::SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(kept.caret), static_cast<LPARAM>(kept.caret));
    filtering = false;
}

}  // namespace options
