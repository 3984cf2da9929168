// The option chain's stored per-user texts and its saved view state: what a
// stored text means when read back (the user's own files, so anything that
// is not well formed leaves the defaults) and the view state's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace optionchain {

inline constexpr char kColumnSettingsValue[] = "OptionChainColumnSettings";
inline constexpr char kHighlightValue[] = "OptionChainGridHighlight";
inline constexpr char kGridLinesValue[] = "OptionChainGridVisible";
inline constexpr char kResolutionValue[] = "OptionChainResolution";
inline constexpr size_t kMaxColumnLayout = 1024;

// "TRUE" or "FALSE".
const char* OnOffText(bool on);
// Only "FALSE" turns a feature off; any other text, or none, leaves it on.
bool IsOnText(const std::string& text);
// The stored screen width; 0 for a text that is not a whole number.
int ResolutionFromText(const std::string& text);
// True when the widths go back to their defaults at the first showing: a
// stored width that is not 0 and not the current one.
bool ResolutionResetsWidths(int stored, int screenWidth);
// A layout is applied only when it is "%d:%d" pairs joined by ",", each
// column within 0..columns-1, each width within 0..screenWidth, and at most
// kMaxColumnLayout characters; else the default widths stay.
bool IsUsableColumnLayout(const std::string& text, int columns, int screenWidth);

// The saved view state: three words, then the empty text and the title.
struct VIEW_STATE {
    int32_t gridShown = 1;
    int32_t gridLines = 1;
    int32_t highlight = 1;
    std::string title;
};
inline constexpr size_t kViewStateWords = 3 * sizeof(int32_t);

std::vector<uint8_t> PackViewState(const VIEW_STATE& state);
// False (and `out` left as it was) when the blob is shorter than the words or
// its two texts are not terminated within it; nothing past `length` is read.
bool UnpackViewState(const uint8_t* blob, size_t length, VIEW_STATE& out);

}  // namespace optionchain
