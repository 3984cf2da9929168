// What the index window keeps of its layout: the settings text of each kind-6
// window ("IndexWindow-<n>"), the state that themes save and restore, and the
// frame's defaults.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "charts/CIndexWindow.h"
#include "charts/TextIds.h"
#include "common/WindowKinds.h"
#include "platform/controls/ScrollBars.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "securities/ChildGeometry.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"

using securities::ChildRect;
using securities::MoveChild;

namespace {

constexpr const char kDefaultSettings[] =
    "560,18,797,38|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|15|15|15|15|15|2,2,216,17|217,2,234,9|217,9,234,17|";
constexpr const char kDefaultColumnLayout[] = "0:90,1:60,2:13,3:60";
constexpr int kStoredRows[] = {0, 2, 3, 4, 5};  // row 1 is not kept
constexpr int kFieldCount = 19;

std::string Key(int instance) { return "IndexWindow-" + std::to_string(instance); }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size()) out.push_back(text.substr(from));
    return out;
}

// A number, or 0 when the text holds none.
int Number(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0 || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

bool ReadRect(const std::string& text, RECT& r) {
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != 4) return false;
    int v[4];
    for (size_t i = 0; i < 4; ++i) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(parts[i].c_str(), &end, 10);
        if (end == parts[i].c_str() || *end != '\0' || errno != 0 || n < -100000 || n > 100000) return false;
        v[i] = static_cast<int>(n);
    }
    r = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

std::string RectText(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.right), static_cast<int>(r.bottom));
    return text;
}

bool Blank(const std::string& v) { return v.empty() || v == " "; }

}  // namespace

// ---- The settings text -----------------------------------------------------------------------------

std::string CIndexWindow::BuildSettingsString() {
    std::string out;
    auto field = [&](const std::string& text) { out += text + "|"; };
    CMDIChild* f = GetFrame();
    field(RectText(f ? ChildRect(*f) : ChildRect(*this)));
    field(std::to_string(m_nCaption));
    std::string title;
    if (f && f->GetSafeHwnd()) f->GetWindowText(title);
    field(title.empty() ? " " : title);
    field(std::to_string(m_nDisplayMode));
    field(m_pGrid && m_pGrid->GetHeaderHeight() > 0 ? "1" : "0");
    std::string layout;
    if (m_pGrid) m_pGrid->GetColumnLayout(layout);
    field(layout);
    field(std::to_string(m_nGridLines));
    for (int c = 0; c < kColumns; ++c) field(std::to_string(m_pGrid ? m_pGrid->GetColumnWidth(c) : 0));
    // A row not there yet is kept as shown, so it shows when its index comes.
    for (int r : kStoredRows)
        field(std::to_string(m_pGrid && m_pGrid->IsValidRow(r) ? m_pGrid->GetRowHeight(r) : kRowHeight));
    field(RectText(m_pGrid ? ChildRect(*m_pGrid) : CRect()));
    field(m_nDisplayMode == 1 ? RectText(ChildRect(m_Up)) : "0,0,0,0");
    field(m_nDisplayMode == 1 ? RectText(ChildRect(m_Down)) : "0,0,0,0");
    return out;
}

void CIndexWindow::ApplySettings(const std::string& value) {
    const std::vector<std::string> fields = Split(value, '|');
    // A text with fewer fields applies those it has.
    const size_t n = std::min<size_t>(fields.size(), kFieldCount);
    CMDIChild* f = GetFrame();
    CWnd* outer = f ? static_cast<CWnd*>(f) : this;
    RECT frame{};
    const bool haveFrame = n > 0 && ReadRect(fields[0], frame);
    if (haveFrame) MoveChild(*outer, frame);
    if (n > 1 && Number(fields[1]) == 1 && IsCaptionShown()) {
        RelayoutCaption(0);
        m_nCaption = 1;
        if (haveFrame) MoveChild(*outer, frame);
    }
    if (n > 2 && f && f->GetSafeHwnd()) {
        const std::string title = fields[2] == " " ? "" : fields[2];
        f->SetWindowText(title.c_str());
        f->SetTitle(title);
    }
    if (n > 3) {
        m_nDisplayMode = Number(fields[3]) != 0 ? 1 : 0;
        const int show = m_nDisplayMode == 1 ? SW_SHOW : SW_HIDE;
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(show);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(show);
        if (GetSafeHwnd()) ::ShowScrollBar(m_hWnd, SB_VERT, m_nDisplayMode == 0);
    }
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    if (n > 4) g.ShowHeader(Number(fields[4]) == 1 ? SW_SHOW : SW_HIDE);
    if (n > 5 && !fields[5].empty()) g.ApplyColumnLayout(fields[5]);
    if (n > 6) {
        m_nGridLines = Number(fields[6]) == 1 ? 1 : 0;
        g.ShowHorzLines(m_nGridLines);
        g.ShowVertLines(m_nGridLines);
    }
    for (size_t i = 7; i < std::min<size_t>(n, 11); ++i)
        if (Number(fields[i]) == 0) g.SetColumnWidth(static_cast<int>(i - 7), 0);
    for (size_t i = 11; i < std::min<size_t>(n, 16); ++i) {
        const int row = kStoredRows[i - 11];
        if (g.IsValidRow(row) && Number(fields[i]) == -1) g.SetRowHeight(row, -1);
    }
    RECT r{};
    if (n > 16 && ReadRect(fields[16], r)) MoveChild(g, r);
    if (m_nDisplayMode == 1) {
        if (n > 17 && ReadRect(fields[17], r)) MoveChild(m_Up, r);
        if (n > 18 && ReadRect(fields[18], r)) MoveChild(m_Down, r);
    }
    SetScrollFor(m_nRowCount);
}

int CIndexWindow::RestoreSettings() {
    const int index = CUtility::FindWindowIndex(kKindAssetWindow, this);
    if (index == -1) return 0;
    CAppRegistry registry;
    std::string value;
    if (registry.GetUserValue(Key(index), value)) {
        if (Blank(value)) {
            value = kDefaultSettings;
            registry.SetUserValue(Key(index), value);
        }
        ApplySettings(value);
    }
    FitFrameToGrid();
    return 1;
}

int CIndexWindow::StoreSettings(int instance) {
    CAppRegistry registry;
    if (!registry.SetUserValue(Key(instance), BuildSettingsString())) {
        AfxMessageBox(runtime::Text(kTextIndexCouldNotStoreColumns), MB_OK);
        return 0;
    }
    return 1;
}

// ---- The theme state ----------------------------------------------------------------------------------

uint16_t CIndexWindow::SaveWindowState(BYTE** blob) {
    if (blob) *blob = nullptr;
    m_State.header_shown = m_pGrid && m_pGrid->GetHeaderHeight() > 0 ? 1 : 0;
    m_State.grid_lines = m_nGridLines;
    m_State.display_mode = m_nDisplayMode;
    if (m_nDisplayMode == 1) {
        m_State.upper_button = ChildRect(m_Up);
        m_State.lower_button = ChildRect(m_Down);
    }
    if (m_pGrid) {
        m_State.grid = ChildRect(*m_pGrid);
        m_pGrid->GetColumnLayout(m_ColumnLayout);
        m_pGrid->GetRowLayout(m_RowLayout);
    }
    const std::vector<std::string> texts = {m_ColumnLayout, m_RowLayout, m_strTitle};
    const int packed = CUtility::PackedStringsSize(texts, 3);
    const size_t size = sizeof m_State + static_cast<size_t>(packed);
    if (!blob || size > UINT16_MAX) return 0;
    auto* out = new BYTE[size];
    std::memcpy(out, &m_State, sizeof m_State);
    CUtility::PackStrings(texts, reinterpret_cast<char*>(out + sizeof m_State), 3, static_cast<size_t>(packed));
    *blob = out;
    return static_cast<uint16_t>(size);
}

void CIndexWindow::RestoreWindowState(const BYTE* blob, size_t length) {
    if (blob && length >= sizeof m_State) {
        std::memcpy(&m_State, blob, sizeof m_State);
        std::vector<std::string> texts(3);
        CUtility::UnpackStrings(texts, reinterpret_cast<const char*>(blob + sizeof m_State), 3,
                                length - sizeof m_State);
        texts.resize(3);
        m_ColumnLayout = texts[0];
        m_RowLayout = texts[1];
        m_strTitle = texts[2];
    }
    MoveChild(m_Up, m_State.upper_button);
    MoveChild(m_Down, m_State.lower_button);
    if (m_pGrid) MoveChild(*m_pGrid, m_State.grid);
    m_nGridLines = m_State.grid_lines ? 1 : 0;
    m_nDisplayMode = m_State.display_mode == 0 ? 0 : 1;
    const int show = m_nDisplayMode == 1 ? SW_SHOW : SW_HIDE;
    if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(show);
    if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(show);
    if (GetSafeHwnd()) ::ShowScrollBar(m_hWnd, SB_VERT, m_nDisplayMode == 0);
    if (m_pGrid) {
        m_pGrid->ShowHorzLines(m_nGridLines);
        m_pGrid->ShowVertLines(m_nGridLines);
        m_pGrid->ShowHeader(m_State.header_shown ? SW_SHOW : SW_HIDE);
        if (!m_ColumnLayout.empty()) m_pGrid->ApplyColumnLayout(m_ColumnLayout);
        if (!m_RowLayout.empty()) m_pGrid->ApplyRowLayout(m_RowLayout);
    }
    CMDIChildView::RestoreWindowState(blob, length);
    FitFrameToGrid();
}

// The stored frame is the row's own height, which the frame's border would
// cut: it grows to hold the grid and the arrow buttons whole.
void CIndexWindow::FitFrameToGrid() {
    CMDIChild* f = GetFrame();
    if (!f || !f->GetSafeHwnd() || !GetSafeHwnd() || !m_pGrid || !m_pGrid->GetSafeHwnd()) return;
    const CRect grid = ChildRect(*m_pGrid);
    int right = grid.right;
    if (m_nDisplayMode == 1)
        for (CAssetArrowButton* b : {&m_Up, &m_Down})
            if (b->GetSafeHwnd()) right = std::max<int>(right, ChildRect(*b).right);
    CRect client;
    GetClientRect(&client);
    const int wider = right + grid.left - client.Width();
    const int taller = grid.bottom + grid.top - client.Height();
    if (wider <= 0 && taller <= 0) return;
    CRect frame = ChildRect(*f);
    frame.right += std::max(0, wider);
    frame.bottom += std::max(0, taller);
    MoveChild(*f, frame);
}

// ---- Frame defaults -------------------------------------------------------------------------------------

void CIndexWindow::InitFrameDefaults() {
    m_State.grid = RECT{1, 1, 223, 17};
    m_State.upper_button = RECT{224, 1, 242, 9};
    m_State.lower_button = RECT{224, 9, 242, 17};
    m_State.display_mode = 1;
    m_State.header_shown = 0;
    m_State.grid_lines = 1;
    m_ColumnLayout = kDefaultColumnLayout;
    m_RowLayout.clear();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    CAppSession* s = GetAppSession();
    const int right = static_cast<int>(800 * (s ? s->m_ScreenScaleX : 1.0f));
    st.rect = RECT{right - 242 - 7, 92, right, 118};
    ui::ListFrameDefaults(st);
    st.view_mode = 1;
    f->SetTitle(runtime::Text(kTextIndexWindowTitle));
}
