// The market watch's panes: the open, close and delete popups of the context
// menu, their commands, a new pane, the tab's rename and the complete erase.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/framework/CMenu.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"

namespace {

constexpr UINT kFirstPaneCommand = 500;
constexpr int kMaxPanes = 5;

// One pane of the list: its number (negative while closed) and name.
struct Pane {
    int number;
    std::string name;
};

std::vector<Pane> PaneList() {
    std::lock_guard<std::recursive_mutex> lock(MarketWatchLock);
    std::vector<Pane> out;
    const int count = CUtility::CountMarketWatches();
    for (int i = 0; i < count && i < static_cast<int>(MarketWatchEntries.size()); ++i)
        out.push_back({MarketWatchEntries[static_cast<size_t>(i)][0],
                       i < static_cast<int>(MarketWatchNames.size()) ? MarketWatchNames[static_cast<size_t>(i)] : ""});
    return out;
}

// The market whose logon completed last keeps the market watch's layouts.
int SettingsMarket() {
    CAppSession* s = GetAppSession();
    return s ? s->GetLastLogonMarket() : 1;
}

// The open market watch view showing the watch, or null.
CMarketWatch* ViewOfWatch(int watch) {
    CAppSession* s = GetAppSession();
    if (!s) return nullptr;
    for (const TASK_INFO& e : s->g_WindowList.Entries(kKindMarketWatch))
        if (auto* v = dynamic_cast<CMarketWatch*>(e.window); v && CUtility::IsValidWindow(v) && v->GetWatchNumber() == watch)
            return v;
    return nullptr;
}

int AskQuestion(const std::string& text) { return AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION); }

}  // namespace

std::string CMarketWatch::PaneMenuText(int n, const std::string& name) {
    std::string number;
    if (n < 10) number = "&" + std::to_string(n);
    else if (n == 10) number = "1&0";
    else number = std::to_string(n);
    return number + "\t" + name;
}

void CMarketWatch::AppendPaneMenus(CMenu& menu) {
    const std::vector<Pane> panes = PaneList();
    const int views = GetShared().openViews;
    static const char* const kTitles[3] = {"&Open Market Watch", "C&lose Market Watch", "&Delete Market Watch"};
    for (int p = 0; p < 3; ++p) {
        CMenu popup;
        popup.CreatePopupMenu();
        int items = 0;
        int n = 0;
        for (int k = 0; k < static_cast<int>(panes.size()); ++k) {
            const int number = panes[static_cast<size_t>(k)].number;
            bool listed = false;
            if (p == 0) {
                if (number >= 0) continue;
                listed = true;
            } else if (p == 1) {
                if (number <= 0) continue;
                listed = true;
            } else {
                // With a single view its own pane cannot go; with none nothing can.
                listed = views > 1 || (views == 1 && std::abs(number) != m_nWatch);
            }
            ++n;
            if (!listed) continue;
            popup.AppendMenu(MF_STRING, kFirstPaneCommand + 5 * p + k,
                             PaneMenuText(n, panes[static_cast<size_t>(k)].name).c_str());
            ++items;
        }
        // The last open pane cannot be closed.
        if (items >= (p == 1 ? 2 : 1))
            menu.AppendMenu(MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), kTitles[p]);
    }
}

void CMarketWatch::OnPaneCommand(UINT id) {
    if (id < kFirstPaneCommand) return;
    const std::vector<Pane> panes = PaneList();
    const int offset = static_cast<int>(id - kFirstPaneCommand);
    const int p = offset / 5;
    const int k = offset % 5;
    if (p > 2 || k >= static_cast<int>(panes.size())) return;
    const Pane pane = panes[static_cast<size_t>(k)];
    const int watch = std::abs(pane.number);
    Shared& sh = GetShared();
    if (p == 0) {
        if (pane.number >= 0) return;
        sh.pendingPaneName = pane.name;
        if (!AddPane(1)) {
            sh.pendingPaneName.clear();
            return;
        }
        if (CMarketWatchLinks* links = GetLinks()) {
            if (!pane.name.empty()) links->ApplyColourSchemeToNewestView();
            links->ApplyThemeToWatch(watch);
        }
        return;
    }
    if (p == 1) {
        if (pane.number <= 0) return;
        // The layout kept is the one of the view that shows the pane (the
        // view that received the command may show another).
        CMarketWatch* shown = ViewOfWatch(watch);
        if (!shown) shown = this;
        shown->WriteColumnSettings(SettingsMarket());
        sh.paneClosed = 1;
        // The view goes, and may be this one: nothing of it is used after.
        if (!RemovePane(watch, 1)) sh.paneClosed = 0;
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "Do you want to delete this Market Watch \"%s\"?", pane.name.c_str());
    if (AskQuestion(text) != IDYES) return;
    sh.paneDeleted = 1;
    if (CAppSession* s = Session())
        for (const TASK_INFO& e : s->g_WindowList.Entries(kKindMarketWatch))
            if (auto* v = dynamic_cast<CMarketWatch*>(e.window); v && v->m_nWatch == watch) v->m_strPaneName.clear();
    const int entries = CUtility::GetMarketWatchValue(watch);
    if (pane.number > 0 && RemovePane(watch, 1)) return;  // its view asked the store as it went
    sh.paneDeleted = 0;
    StoreRows(0, entries, watch, 0, 0, 1, 0, SettingsMarket());
}

void CMarketWatch::OnNewMarketWatch() {
    Shared& sh = GetShared();
    if (CUtility::CountMarketWatches() < kMaxPanes) {
        sh.pendingPaneName.clear();
        if (AddPane(1)) {
            if (CMarketWatchLinks* links = GetLinks()) {
                CAppSession* s = Session();
                const auto& views = s ? s->g_WindowList.Entries(kKindMarketWatch) : std::vector<TASK_INFO>{};
                auto* newest = views.empty() ? nullptr : dynamic_cast<CMarketWatch*>(views.back().window);
                if (newest && !newest->GetPaneName().empty()) links->ApplyColourSchemeToNewestView();
                if (newest) links->ApplyThemeToWatch(newest->GetWatchNumber());
            }
            return;
        }
    }
    AfxMessageBox("Maximum possible number of Panes have been created", MB_OK);
}

void CMarketWatch::OnRenameMarketWatch() {
    // The selected tab for this view's own pane, else the tab right-clicked.
    StartPaneRename(m_nCurrentPane == m_nWatch ? -2 : -1);
}

void CMarketWatch::OnEraseMarketWatch() {
    if (!m_pGrid) return;
    if (AskQuestion("Do you want to erase this Market Watch") != IDYES) return;
    const BOOL redraw = m_pGrid->GetStyleBit(CGridCtrl::kRedraw);
    m_pGrid->SetRedraw(FALSE);
    for (int r = 0; r < m_pGrid->GetRowCount(); ++r)
        if (m_pGrid->GetRowData(r, 0) != 0) UnsubscribeToken(r);
    m_pGrid->SetRedraw(redraw);
    if (redraw) m_pGrid->Invalidate();
    StoreRows(0, m_pGrid->GetRowCount() - 1, m_nWatch, 0, 0, 0, 0, SettingsMarket());
}
