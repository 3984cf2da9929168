/*
 * Sizes a buffer from the window's reported text length and returns what was copied.
 */
#include "test-support/WindowText.h"

#include <vector>

namespace testsupport {

std::string WindowText(HWND hwnd) {
    const int n = GetWindowTextLength(hwnd);
    if (n <= 0) return {};
    // One more for the terminating null, which the count from GetWindowText leaves out.
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    const int got = GetWindowText(hwnd, buf.data(), n + 1);
    return std::string(buf.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

}  // namespace testsupport
