// The texts a list, header or grid had to cut short ("Buy Av...") when it last
// drew them, kept per window. A running terminal started with VRAN_CUT_TEXTS
// naming a file keeps that file as the list of every visible window's cut
// texts, so a test driving the real program can ask which ones were cut.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform::controls {

// One text drawn short: the caption of the nearest named window around the
// control (the view or dialog a dealer sees), and the whole text.
struct CutText {
    std::string window;
    std::string text;
};

// A text a control drew at one of its places (a cell or a heading, by a key of
// the control's own), and whether it had to be cut short.
struct DrawnText {
    long long key = 0;
    std::string text;
    bool cut = false;
};
// What one paint of control drew: with wholeControl every place it did not
// draw is forgotten too. Any thread; cheap when nothing changes.
void NoteDrawnTexts(HWND control, const std::vector<DrawnText>& drawn, bool wholeControl);
// Forgets what control drew (its paint starts over, or it goes).
void ForgetDrawnTexts(HWND control);
// The cut texts of the visible windows, in the order of their controls.
std::vector<CutText> VisibleCutTexts();

}  // namespace platform::controls
