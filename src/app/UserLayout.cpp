/*
 * Keeps a user's window layout in the registry, separately for each market: the panes, the
 * toolbar's buttons and position, and the screen size that theme scaling is based on. The Format
 * and Parse or Apply functions convert between text and plain lists without touching windows; the
 * Read and Write functions join them to the registry and the live toolbar. StoreUserSettings
 * drives the saving of the toolbar. The toolbar is reached through the session's main frame each
 * time and may be absent, which the callers check.
 */
#include "app/UserLayout.h"

#include <algorithm>
#include <limits>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/SplitFields.h"

namespace userlayout {

// Reads entries such as "1,0,MW1:2,0,MW2" as number, second value and title. Parts that are
// missing keep the defaults of PANE_ENTRY, and entries beyond kMaxPanes are dropped.
std::vector<PANE_ENTRY> ParsePaneInfo(const std::string& text) {
    std::vector<PANE_ENTRY> panes;
    if (text.empty()) return panes;
    for (const std::string& entry : runtime::SplitFields(text, ':')) {
        if (panes.size() >= kMaxPanes) break;
        const size_t first = entry.find(',');
        const size_t second = first == std::string::npos ? std::string::npos : entry.find(',', first + 1);
        PANE_ENTRY pane;
        pane.number = CAppRegistry::ReadNumber(entry.substr(0, first), 0);
        // Without a second comma the length wraps to a huge value, which substr cuts back to the
        // end of the entry.
        if (first != std::string::npos)
            pane.second = CAppRegistry::ReadNumber(entry.substr(first + 1, second - first - 1), 0);
        // The title is all that remains, so it may contain commas; a colon would split the entry
        // in two.
        if (second != std::string::npos) pane.title = entry.substr(second + 1);
        panes.push_back(pane);
    }
    return panes;
}

std::string FormatPaneInfo(const std::vector<PANE_ENTRY>& panes) {
    std::string text;
    size_t n = 0;
    for (const PANE_ENTRY& p : panes) {
        // Number 0 marks the end of the list: panes after it are not written, even if they have
        // numbers of their own.
        if (p.number == 0 || n == kMaxPanes) break;
        if (n++) text += ":";
        text += std::to_string(p.number) + "," + std::to_string(p.second) + "," + p.title;
    }
    return text;
}

// Returns 1 when a stored list was read. When there is none, it stores and returns a single
// default pane and the result is 0, so panes is filled either way.
int ReadPaneInfo(int market, std::vector<PANE_ENTRY>& panes) {
    CAppRegistry registry;
    std::string text;
    registry.GetUserValue("PaneInfo", text, market);
    if (text.empty()) {
        registry.SetUserValue("PaneInfo", "1,0,MW1", market);
        panes = {PANE_ENTRY{1, 0, "MW1"}};
        return 0;
    }
    panes = ParsePaneInfo(text);
    return 1;
}

int WritePaneInfo(int market, const std::vector<PANE_ENTRY>& panes) {
    return CAppRegistry().SetUserValue("PaneInfo", FormatPaneInfo(panes), market);
}

// Writes the bar as signed ids, a minus marking a hidden button: 5, separator, separator, hidden 7
// becomes "5,0,-7". A run of separators shrinks to one, except that the last item is written in
// any case.
std::string FormatToolButtons(const std::vector<TOOL_ITEM>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        if (!last && items[i].id == 0 && i > 0 && items[i - 1].id == 0) continue;
        if (!text.empty()) text += ",";
        text += std::to_string(items[i].hidden ? -items[i].id : items[i].id);
    }
    return text;
}

// Moves each stored button to its position in the text, one after the other. Items 5, 0, 7 with
// the text "7,0,5" become 7, 5, 0 at the first step and 7, 0, 5 at the third. Buttons the text
// does not name stay on the bar, pushed along by the moves.
void ApplyToolButtons(const std::string& text, std::vector<TOOL_ITEM>& items) {
    if (text.empty()) return;
    const std::vector<std::string> numbers = runtime::SplitFields(text, ',');
    for (size_t j = 0; j < numbers.size() && j < items.size(); ++j) {
        const int value = CAppRegistry::ReadNumber(numbers[j], 0);
        // Separators are all alike and cannot be found by id; they end up where the moved buttons
        // leave them. A field that is no number is passed over in the same way.
        if (value == 0) continue;
        const int id = value < 0 ? -value : value;
        auto it = std::find_if(items.begin(), items.end(), [id](const TOOL_ITEM& t) { return t.id == id; });
        if (it == items.end()) continue;  // not on the bar
        // Copied first, because erase invalidates the iterator.
        TOOL_ITEM item = *it;
        item.hidden = value < 0;
        items.erase(it);
        items.insert(items.begin() + static_cast<long>(std::min(j, items.size())), item);
    }
}

// A layout made at a width of 800 and shown at 1600 gives 2.0; a stored "0" or negative size
// counts as the fallback.
float ScaleFor(int size, const std::string& stored, int fallback) {
    int divisor = CAppRegistry::ReadNumber(stored, fallback);
    if (divisor <= 0) divisor = fallback;  // never divide by a stored 0
    return static_cast<float>(size) / static_cast<float>(divisor);
}

// Picks the screen size the layout was made for and sets the session's scale factors from it. The
// user's own folder comes before the standard theme; with neither, the scale is taken from 800 by
// 600. Returns 0 without a session, else the result of StoreScreenSize.
int LoadStandardTheme(int market) {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    s->m_RememberedScreenWidth = width;
    CAppRegistry registry;
    const int defaultMarket = s->GetDefaultMarket();
    const std::string themes = CUtility::GetPath(static_cast<int16_t>(defaultMarket), 11);
    // For user id 42 the folder is User42CD in market 1 and User42CM in any other; the path before
    // it comes from the default market.
    const std::string userThemes = themes + "\\User" + std::to_string(s->GetMarketSession(market).m_UserId) +
                                   (market == 1 ? "CD" : "CM");
    std::string x, y;
    bool standardSize = false;
    if (platform::FolderExists(themes) && platform::FolderExists(userThemes)) {
        // The user's own layout: the screen it was made on.
        registry.GetUserValue("SM_CXSCREEN", x, market);
        registry.GetUserValue("SM_CYSCREEN", y, market);
    } else if (platform::FolderExists(themes) && platform::FileExists(themes + "\\VranCD Standard.thm")) {
        // The standard theme: the screen it was laid out for.
        x = registry.GetAppValue("StdThmX");
        y = registry.GetAppValue("StdThmY");
        if (x.empty()) y.clear();  // an empty width means 800 by 600
    } else {
        standardSize = true;
    }
    s->m_ThemeScaleX = standardSize ? width / 800.0f : ScaleFor(width, x, 800);
    s->m_ThemeScaleY = standardSize ? height / 600.0f : ScaleFor(height, y, 600);
    if (standardSize) {
        registry.SetAppValue("StdThmX", std::to_string(width));
        registry.SetAppValue("StdThmY", std::to_string(height));
    }
    // Must come last: it overwrites the stored size read above, and done earlier it would make the
    // user's layout scale to 1 on any screen.
    return StoreScreenSize(market);
}

// Returns 1 only if both values were stored; when the width fails, the height is not tried.
int StoreScreenSize(int market) {
    CAppRegistry registry;
    if (registry.SetUserValue("SM_CXSCREEN", std::to_string(::GetSystemMetrics(SM_CXSCREEN)), market) != 1) return 0;
    return registry.SetUserValue("SM_CYSCREEN", std::to_string(::GetSystemMetrics(SM_CYSCREEN)), market) == 1 ? 1 : 0;
}

namespace {
CToolBar* MainToolBar() {
    CAppSession* s = GetAppSession();
    auto* frame = s ? dynamic_cast<CFrameWnd*>(s->GetMainFrame()) : nullptr;
    return frame ? dynamic_cast<CToolBar*>(frame->GetControlBar(ID_VIEW_TOOLBAR)) : nullptr;
}
}  // namespace

// A missing toolbar or window counts as hidden. The result is that of the "Menu" write alone.
int WriteToolbarMenuFlags(int market) {
    CAppSession* s = GetAppSession();
    CToolBar* bar = MainToolBar();
    const bool shown = bar && bar->GetSafeHwnd() && bar->IsVisible();
    CAppRegistry registry;
    registry.SetUserValue("Toolbar", shown ? "1" : "0", market);
    return registry.SetUserValue("Menu", std::to_string(s ? s->m_MenuShown : 0), market);
}

namespace {
// The bar's items in order: command ids, 0 for a separator.
std::vector<TOOL_ITEM> BarItems(CToolBar& bar) {
    std::vector<TOOL_ITEM> items;
    for (int i = 0; i < bar.GetCount(); ++i) {
        TBBUTTON b{};
        bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        // A separator's idCommand is ignored and reported as 0, the form the text functions
        // expect.
        const bool sep = (b.fsStyle & BTNS_SEP) != 0;
        items.push_back(TOOL_ITEM{sep ? 0 : b.idCommand, !sep && (b.fsState & TBSTATE_HIDDEN) != 0});
    }
    return items;
}

bool IsSeparatorAt(CToolBar& bar, int i) {
    TBBUTTON b{};
    return bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b)) &&
           (b.fsStyle & BTNS_SEP) != 0;
}

// Rearranges the bar into `target` (the same items in another order; all
// separators alike), placing one position after the other.
void ArrangeBar(CToolBar& bar, const std::vector<TOOL_ITEM>& target) {
    // Positions before j are final, so items are only ever fetched from further right. Bar 5, 0, 7
    // with target 7, 0, 5 first moves 7 to the front, then the separator from position 2 to 1, and
    // 5 is then in place.
    const int n = std::min(bar.GetCount(), static_cast<int>(target.size()));
    for (int j = 0; j < n; ++j) {
        const int id = target[static_cast<size_t>(j)].id;
        int from = -1;
        if (id != 0) {
            from = bar.CommandToIndex(static_cast<UINT>(id));
        } else if (!IsSeparatorAt(bar, j)) {
            for (int k = j + 1; k < bar.GetCount() && from < 0; ++k)
                if (IsSeparatorAt(bar, k)) from = k;
        }
        // An item that is not on the bar leaves from at -1, and nothing moves.
        if (from > j) bar.SendMessage(TB_MOVEBUTTON, static_cast<WPARAM>(from), j);
        if (id != 0) bar.SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(id), target[static_cast<size_t>(j)].hidden);
    }
}
}  // namespace

void WriteToolbarSettings(int market) {
    CToolBar* bar = MainToolBar();
    if (!bar || !bar->GetSafeHwnd()) return;
    RECT r{};
    bar->GetWindowRect(&r);
    // The sign of the first number records the state: a docked bar with its top at 60 is stored as
    // -60, a floating one as 60. ReadToolbarSettings relies on this and on the order top, left,
    // bottom, right.
    const int top = bar->IsFloating() ? r.top : -r.top;
    const std::string pos = std::to_string(top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
                            std::to_string(r.right);
    CAppRegistry registry;
    if (registry.SetUserValue("ToolButtons", FormatToolButtons(BarItems(*bar)), market) != 1 ||
        registry.SetUserValue("ToolPos", pos, market) != 1)
        AfxMessageBox("Couldn't store toolbar settings!", MB_OK);
}

// Restores the buttons first and the position second, so an unusable position still leaves the
// stored button order in force.
void ReadToolbarSettings(int market) {
    CToolBar* bar = MainToolBar();
    CFrameWnd* frame = bar && bar->GetSafeHwnd() ? bar->GetDockingFrame() : nullptr;
    if (!frame) return;
    CAppRegistry registry;
    std::string buttons, pos;
    registry.GetUserValue("ToolButtons", buttons, market);
    registry.GetUserValue("ToolPos", pos, market);
    std::vector<TOOL_ITEM> items = BarItems(*bar);
    ApplyToolButtons(buttons, items);
    ArrangeBar(*bar, items);
    if (!bar->IsFloating()) {
        // Docked again, at the side of the screen it is on.
        CRect r;
        bar->GetWindowRect(&r);
        // The side is worked out from the rectangle taken before the bar floats, since floating
        // moves it.
        const UINT side = r.top > ::GetSystemMetrics(SM_CYSCREEN) / 2 ? AFX_IDW_DOCKBAR_BOTTOM : AFX_IDW_DOCKBAR_TOP;
        frame->FloatControlBar(bar, CPoint(0, 0), CBRS_ALIGN_TOP);
        frame->DockControlBar(bar, side);
    }
    if (pos.find(',') == std::string::npos) return;
    const std::vector<std::string> fields = runtime::SplitFields(pos, ',');
    int v[4] = {};
    constexpr int kNotANumber = std::numeric_limits<int>::min();
    if (fields.size() != 4) return;  // not the four edges: the bar stays where it is
    // The smallest int stands for unreadable, so 0 and negative edges pass as real numbers.
    for (int i = 0; i < 4; ++i)
        if ((v[i] = CAppRegistry::ReadNumber(fields[static_cast<size_t>(i)], kNotANumber)) == kNotANumber) return;
    if (v[0] < 0) {
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        return;
    }
    // CRect wants left, top, right, bottom: "120,300,170,700" gives left 300, top 120, right 700,
    // bottom 170.
    const CRect stored(v[1], v[0], v[3], v[2]);
    CRect inside;
    frame->GetWindowRect(&inside);
    // A bar that would not lie wholly within the frame window keeps its present place.
    if (stored.left < inside.left || stored.top < inside.top || stored.right > inside.right ||
        stored.bottom > inside.bottom)
        return;
    frame->FloatControlBar(bar, stored.TopLeft(), CBRS_ALIGN_TOP);
    // The bar itself, not its small frame, takes the stored corner.
    CRect now;
    bar->GetWindowRect(&now);
    if (bar->m_pFloatWnd && now.TopLeft() != stored.TopLeft()) {
        CRect outer;
        bar->m_pFloatWnd->GetWindowRect(&outer);
        // Shifts the outer frame by the bar's own error: with 300 stored, the bar at 304 and the
        // frame at 300, the frame goes to 296 and the bar lands on 300.
        bar->m_pFloatWnd->SetWindowPos(nullptr, outer.left + stored.left - now.left, outer.top + stored.top - now.top,
                                       0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Saves for actions 1, 2, 4 and 6 and does nothing for others. The result is 1 in every case, so
// it does not tell whether the values were stored.
int StoreUserSettings(int market, int action) {
    if (action != 1 && action != 2 && action != 4 && action != 6) return 1;
    if (auto& store = shell::GetHooks().storeOnlineFilters) store(market);
    CAppRegistry().SetColorSchemeName(market);
    WriteToolbarMenuFlags(market);
    WriteToolbarSettings(market);
    return 1;
}

}  // namespace userlayout
