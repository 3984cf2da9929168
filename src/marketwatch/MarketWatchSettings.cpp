// The market watch's registry settings: the frame's container layout and each
// view's grid lines, the column and grid settings of a watch, and what each
// view stores when its market logs off.
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "ui/CMDIChild.h"
#include "ui/SettingsFields.h"
#include "ui/UiServices.h"

namespace {

// Keeps the watch's look in short registry strings whose fields are parted by '|', and reads them
// back. StoreSettings writes one container value for the frame and one "MW" value for the view's
// window index; RestoreSettings reads the same two by field position, so the writing and reading
// order must change together. WriteColumnSettings uses keys built from the pane number instead,
// and is reached through OnSaveSettings, which decides by the message's code whether rows, columns
// or just a reset mark are kept.
constexpr const char kContainerValue[] = "MW_CONTAINER";
// The watch compositions of the user database.
constexpr int16_t kCompositionFiles[] = {5, 38, 39};

// The height by which a stored rectangle stands below the one laid out: the
// main frame's bar when its tool bar is hidden, the menu when it has none.
int BarsOffset() {
    // StoreSettings adds this offset and RestoreSettings takes it off again, so the frame returns
    // to its place if the bars have not changed. With a hidden bar of height 30, a top of 100 is
    // stored as 130 and laid out at 130 - 30 = 100. Without the services the offset is 0.
    ui::CUiServices* u = ui::GetUiServices();
    if (!u) return 0;
    int offset = 0;
    if (!u->IsMainToolBarShown()) offset += u->GetMainBarHeight();
    if (!u->MainFrameHasMenu()) offset += ::GetSystemMetrics(SM_CYMENU);
    return offset;
}

// "left,top,right,bottom" of four whole numbers, not empty.
bool ParseRect(const ui::SettingsFields& fields, RECT& r) {
    RECT read{};
    if (!fields.Rect(0, read, INT_MAX, ui::SettingsFields::kSeparated)) return false;
    r = read;
    // The caller's rectangle is already overwritten when this test fails, so the result must be
    // checked before use: "10,10,10,50" has no width and gives false.
    return r.right > r.left && r.bottom > r.top;
}

bool Blank(const std::string& value) { return value.empty() || strcasecmp(value.c_str(), " ") == 0; }

}  // namespace

// Both keys carry the pane number, not the window index used by StoreSettings, and both values are
// stored for the market passed in.
void CMarketWatch::WriteColumnSettings(int market) {
    if (!m_pGrid || m_nWatch == kNoPane) return;  // a view without a pane keeps nothing
    CAppRegistry registry;
    std::string layout;
    m_pGrid->GetColumnLayout(layout);
    // The longer prefix has 20 characters; with up to 11 for the number and the terminator it fits
    // in 40.
    char key[40];
    std::snprintf(key, sizeof key, "MWColSettingsUser-MW%d", m_nWatch);
    registry.SetUserValue(key, layout, market);
    std::snprintf(key, sizeof key, "MWGridSettings-MW%d", m_nWatch);
    registry.SetUserValue(key, AreGridLinesShown() ? "1" : "0", market);
}

// Returns 0 only when this view is not among the market watch windows. Missing values still give
// 1, and what they describe is left as it is.
int CMarketWatch::RestoreSettings() {
    const int index = CUtility::FindWindowIndex(kKindMarketWatch, this);
    if (index == -1) return 0;
    CAppRegistry registry;
    std::string value;
    CMDIChild* f = GetFrame();
    if (registry.GetUserValue(kContainerValue, value)) {
        if (Blank(value)) {
            value = kDefaultContainer;
            registry.SetUserValue(kContainerValue, value);
        }
        const ui::SettingsFields fields(value, '|', ui::SettingsFields::kSeparated);
        RECT r{};
        // A rectangle that does not parse, or lies wholly off the screen, leaves the frame where it is.
        if (f && ParseRect(fields, r)) {
            // A partly visible rectangle passes: left -200 with right 50 is accepted, right 0 is
            // not.
            const bool onScreen = r.right > 0 && r.bottom > 0 && r.left < ::GetSystemMetrics(SM_CXSCREEN) &&
                                  r.top < ::GetSystemMetrics(SM_CYSCREEN);
            if (onScreen) {
                POINT at{r.left, r.top};
                // The stored corner is in screen coordinates, while a child window is moved in
                // those of its parent. The size needs no conversion.
                if (HWND client = ::GetParent(f->GetSafeHwnd())) ::ScreenToClient(client, &at);
                at.y -= BarsOffset();
                f->MoveWindow(at.x, at.y, r.right - r.left, r.bottom - r.top, TRUE);
                f->Invalidate();
            }
        }
        if (f && fields.Has(1)) {
            // Text that is not a number reads as 0 and takes the caption away.
            if (std::atoi(fields.Text(1).c_str()) != 0) {
                f->ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
            } else {
                f->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
                f->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
            }
        }
        if (f && fields.Has(2)) {
            f->SetWindowText(fields.Text(2).c_str());
            f->SetTitle(fields.Text(2));
        }
        if (f && fields.Has(3)) {
            // The present state is tested first, so a strip is neither hidden nor created twice.
            // Text other than "0" or "1" changes nothing.
            if (fields.Text(3) == "0" && f->IsTabStripVisible()) f->HideTabStrip(1);
            else if (fields.Text(3) == "1" && !f->IsTabStripVisible()) f->CreateTabStrip();
        }
        if (f && fields.Has(4)) {
            int tab = 0;
            if (fields.Number(4, tab)) f->SelectPane(tab);
        }
    }
    if (!registry.GetUserValue("MW" + std::to_string(index), value)) return 1;
    if (m_pGrid) {
        const std::string first = ui::SettingsFields(value, '|', ui::SettingsFields::kSeparated).Text(0);
        // A blank value counts as shown. Text that is neither blank, "1" nor "0" sets neither flag
        // and leaves the line colour alone.
        const bool shown = Blank(value) || first == "1";
        const bool hidden = !Blank(value) && first == "0";
        if (shown) m_pGrid->SetLineColour(m_Colours[11], 1);
        else if (hidden) m_pGrid->SetLineColour(m_pGrid->GetDefaultBackColour(), 1);
    }
    return 1;
}

// A view without a frame still stores its grid lines, but a failed write of the container value
// ends the method before that step.
int CMarketWatch::StoreSettings(int) {
    CAppRegistry registry;
    if (CMDIChild* f = GetFrame()) {
        CRect r;
        f->GetWindowRect(&r);
        r.OffsetRect(0, BarsOffset());
        std::string title;
        f->GetWindowText(title);
        if (title.empty()) title = " ";
        const int tab = f->GetCurrentPane();
        char value[256];
        // With an offset of 30, a frame at top 100 might give "100,130,900,730|1|Watch|1|0|". The
        // caption test compares with the whole of WS_CAPTION because that style is made of two
        // bits.
        std::snprintf(value, sizeof value, "%ld,%ld,%ld,%ld|%d|%s|%d|%d|", static_cast<long>(r.left),
                      static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom),
                      (f->GetStyle() & WS_CAPTION) == WS_CAPTION ? 1 : 0, title.c_str(), f->GetTabStripShown(),
                      tab < 0 ? 0 : tab);
        if (!registry.SetUserValue(kContainerValue, value)) {
            AfxMessageBox("Couldn't store column settings!", MB_OK);
            return 0;
        }
    }
    const int index = CUtility::FindWindowIndex(kKindMarketWatch, this);
    if (index < 0) return 0;
    return registry.SetUserValue("MW" + std::to_string(index), AreGridLinesShown() ? "1|" : "0|") ? 1 : 0;
}

LRESULT CMarketWatch::OnSaveSettings(WPARAM wParam, LPARAM lParam) {
    const int market = static_cast<int>(wParam);
    const int code = static_cast<int>(lParam);
    // Reading the flag also clears it, whatever the code, so of several views receiving the
    // message just one finds it set and rebuilds the compositions.
    const bool first = MarketWatchFirstWindowFlag.exchange(0) != 0;
    // An empty grid gives -1, a range without rows.
    const int last = m_pGrid ? m_pGrid->GetRowCount() - 1 : 0;
    CAppSession* s = Session();
    switch (code) {
        case 1:
            if (first) {
                // The copy comes before the rebuild and the row stores below, so it holds the
                // definitions as they stood before this save.
                CopyToTempFile(Market());
                if (CKorvexDB* db = Db())
                    for (int16_t file : kCompositionFiles) db->InitializeFile(file, 1, static_cast<int16_t>(Market()), 1, 0);
            }
            StoreRows(0, last, m_nWatch, 0, 0, 0, 0, Market());
            // The save flag (not delete): the store writes that market's definition file.
            StoreRows(0, last, m_nWatch, 0, 1, 0, 0, market);
            WriteColumnSettings(market);
            break;
        case 2:
            StoreRows(0, last, m_nWatch, 0, 1, 0, 0, market);
            WriteColumnSettings(market);
            break;
        case 4:
        case 6: WriteColumnSettings(market); break;
        case 5:
            // Having no session counts as having no connection loss, so the reset mark is set then
            // too.
            if (!(s && s->GetConnectionLossFlag())) m_nReset = 1;
            break;
        default: break;
    }
    return 1;
}
