/*
 * Builds the dialog templates of the limit pages piece by piece. A page starts from PageTemplate
 * and then has the rows, the upload row and the status line appended to the same template's item
 * list. Callers choose the vertical positions, and the control ids come from CLimitsPage, apart
 * from the group and branch ids, which are passed in.
 */
#include "limits/LimitPageLayout.h"

#include "limits/CLimitsPage.h"
#include "platform/controls/ControlDefs.h"
#include "platform/window/WindowConstants.h"

namespace limits {

platform::fw::DialogTemplate PageTemplate(unsigned id, const char* caption, int cx, int cy) {
    platform::fw::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    return t;
}

// A null branch leaves out the two branch columns and narrows the group boxes. The pointer is to a
// whole table of ids: its first row holds the set limits, its second the used limits, both indexed
// like kNewLimit.
void AddLimitRows(platform::fw::DialogTemplate& t, std::pair<unsigned, unsigned> groups, int y,
                  const unsigned (*branch)[2][4]) {
    using P = CLimitsPage;
    const DWORD label = WS_VISIBLE;
    const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT;
    const DWORD readOnly = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | ES_RIGHT;
    const DWORD box = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    const int newX = 54, boxX = 124, setX = 174, usedX = 244, branchSetX = 314, branchUsedX = 384, w = 64;
    t.items.push_back({0xFFFF, "Static", "New Limit Value\n(Rs.in Lakhs )", label | SS_CENTER, 0, newX, y, w, 18});
    t.items.push_back({0xFFFF, "Static", "Set Limit \n Value\n(Rs. in Lakhs )", label | SS_CENTER, 0, setX, y, w, 26});
    t.items.push_back({0xFFFF, "Static", "Used Limit \n Value\n(Rs.in Lakhs )", label | SS_CENTER, 0, usedX, y, w, 26});
    if (branch) {
        t.items.push_back({0xFFFF, "Static", "Branch Set Limit", label | SS_CENTER, 0, branchSetX, y, w, 18});
        t.items.push_back({0xFFFF, "Static", "Branch Used Limit", label | SS_CENTER, 0, branchUsedX, y, w, 18});
    }
    // The right edge of the last column plus a margin: 244 + 64 + 6 = 314 without branch columns,
    // 384 + 64 + 6 = 454 with them.
    const int right = (branch ? branchUsedX : usedX) + w + 6;
    const char* sides[2] = {"Buy Limit", "Sell Limit"};
    for (int g = 0; g < 2; ++g) {
        // The groups start 28 and 73 below y and are 42 high, so the second ends at y + 115,
        // inside kLimitRowsHeight. Changing these steps means checking that constant.
        const int top = y + 28 + g * 45;
        t.items.push_back({g == 0 ? groups.first : groups.second, "Button", g == 0 ? "FUTURES" : "OPTIONS",
                           WS_VISIBLE | BS_GROUPBOX, 0, 4, top, right - 4, 42});
        for (int s = 0; s < 2; ++s) {
            // Rows count futures buy 0, futures sell 1, options buy 2, options sell 3; the id
            // arrays must keep this order.
            const int row = 2 * g + s, ry = top + 12 + s * 15;
            t.items.push_back({0xFFFF, "Static", sides[s], label, 0, 10, ry + 2, 42, 9});
            t.items.push_back({P::kNewLimit[row], "Edit", "", edit, 0, newX, ry, w, 12});
            t.items.push_back({P::kUnlimitedBox[row], "Button", "Unlimited", box, 0, boxX, ry + 1, 46, 10});
            t.items.push_back({P::kSetLimit[row], "Edit", "", readOnly, 0, setX, ry, w, 12});
            t.items.push_back({P::kUsedLimit[row], "Edit", "", readOnly, 0, usedX, ry, w, 12});
            if (branch) {
                t.items.push_back({(*branch)[0][row], "Edit", "", readOnly, 0, branchSetX, ry, w, 12});
                t.items.push_back({(*branch)[1][row], "Edit", "", readOnly, 0, branchUsedX, ry, w, 12});
            }
        }
    }
}

// Positions are taken from the right edge, so the edit absorbs a change of width. At width 314 the
// edit spans 46 to 230, the browse button 234 to 256 and the upload button 268 to 318.
void AddUploadRow(platform::fw::DialogTemplate& t, int y, int width) {
    using P = CLimitsPage;
    t.items.push_back({0xFFFF, "Static", "File Name", WS_VISIBLE, 0, 8, y + 2, 36, 9});
    t.items.push_back({P::kFileName, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 46, y,
                       width - 46 - 84, 12});
    t.items.push_back({P::kBrowse, "Button", "...", WS_VISIBLE | WS_TABSTOP, 0, width - 34 - 46, y, 22, 12});
    t.items.push_back({P::kUpload, "Button", "Upload", WS_VISIBLE | WS_TABSTOP, 0, width - 50 + 4, y - 1, 50, 14});
}

void AddStatusLine(platform::fw::DialogTemplate& t, int y, int width) {
    t.items.push_back({CLimitsPage::kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 8, y, width - 4, 10});
}

}  // namespace limits
