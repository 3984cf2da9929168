// The index graph's per-user "INDEXGRAPH" text: window rectangle, caption,
// controls, picture, the two picker times, the selected list positions and
// the opacity, read field by field as far as the text goes.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace charts {

constexpr const char kIndexGraphSettingsName[] = "INDEXGRAPH";
constexpr int kMaxSavedPositions = 99;

struct INDEXGRAPH_SETTINGS {
    RECT rect{0, 0, 0, 0};
    int caption = 1;
    int controls = 1;
    std::string picture;
    int start[3] = {9, 55, 0};  // hour, minute, second
    int end[3] = {15, 30, 0};
    std::vector<int> positions;
    int opacity = 200;
    // Which parts the text held: the rectangle, and how many of the nine
    // fields after it (caption .. end second); the opacity.
    bool hasRect = false;
    int fields = 0;
    bool hasOpacity = false;
};

// False for a missing or empty text (everything stays at its defaults).
// Numbers are read as atoi reads them; an opacity whose low byte is 0 is not taken.
bool ParseIndexGraphSettings(const std::string& text, INDEXGRAPH_SETTINGS& out);
std::string FormatIndexGraphSettings(const INDEXGRAPH_SETTINGS& s);

}  // namespace charts
