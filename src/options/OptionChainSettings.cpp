/*
 * Converts the option chain's settings between their stored forms and typed values: flags, screen
 * width, column widths and a binary view state. The readers check their input and report failure
 * by their result, so a caller can fall back on its defaults.
 */
#include "options/OptionChainSettings.h"

#include <charconv>
#include <cstring>

#include "runtime/CUtility.h"

namespace optionchain {

const char* OnOffText(bool on) { return on ? "TRUE" : "FALSE"; }

// Anything but exactly "FALSE" counts as on, an empty text included.
bool IsOnText(const std::string& text) { return text != "FALSE"; }

namespace {

// A whole decimal number filling [first, last) exactly.
bool ReadInt(const char* first, const char* last, int& out) {
    if (first == last) return false;
    const auto r = std::from_chars(first, last, out);
    // Trailing characters and overflow fail, so "80px" is refused rather than read as 80.
    return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

int ResolutionFromText(const std::string& text) {
    int value = 0;
    if (!ReadInt(text.data(), text.data() + text.size(), value)) return 0;
    return value;
}

// 0, which ResolutionFromText gives for unreadable text, counts as no stored width and resets
// nothing.
bool ResolutionResetsWidths(int stored, int screenWidth) { return stored != 0 && stored != screenWidth; }

// Accepts column:width pairs such as "0:80,1:120". A trailing comma fails, as the empty pair after
// it has no colon. Repeated columns pass.
bool IsUsableColumnLayout(const std::string& text, int columns, int screenWidth) {
    if (text.empty() || text.size() > kMaxColumnLayout) return false;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
        const char* pairEnd = comma ? comma : end;
        const char* colon = static_cast<const char*>(std::memchr(p, ':', static_cast<size_t>(pairEnd - p)));
        if (!colon) return false;
        int column = 0, width = 0;
        if (!ReadInt(p, colon, column) || !ReadInt(colon + 1, pairEnd, width)) return false;
        if (column < 0 || column >= columns || width < 0 || width > screenWidth) return false;
        if (!comma) return true;
        p = comma + 1;
    }
}

std::vector<uint8_t> PackViewState(const VIEW_STATE& state) {
    const std::vector<std::string> texts{"", state.title};
    const int packed = CUtility::PackedStringsSize(texts, 2);
    std::vector<uint8_t> blob(kViewStateWords + static_cast<size_t>(packed));
    // The order must match UnpackViewState. kViewStateWords may not exceed the size of this array,
    // as that many bytes are copied from it.
    const int32_t words[3] = {state.gridShown, state.gridLines, state.highlight};
    std::memcpy(blob.data(), words, kViewStateWords);
    CUtility::PackStrings(texts, reinterpret_cast<char*>(blob.data() + kViewStateWords), 2,
                          static_cast<size_t>(packed));
    return blob;
}

bool UnpackViewState(const uint8_t* blob, size_t length, VIEW_STATE& out) {
    if (!blob || length < kViewStateWords) return false;
    std::vector<std::string> texts;
    CUtility::UnpackStrings(texts, reinterpret_cast<const char*>(blob + kViewStateWords), 2,
                            length - kViewStateWords);
    // Checked before out is written, so a failed read leaves the caller's state whole.
    if (texts.size() != 2) return false;
    int32_t words[3];
    std::memcpy(words, blob, kViewStateWords);
    out.gridShown = words[0];
    out.gridLines = words[1];
    out.highlight = words[2];
    out.title = texts[1];
    return true;
}

}  // namespace optionchain
