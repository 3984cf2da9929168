/*
 * Takes the lines a window left in m_lines through one print or preview cycle. OnPreparePrinting
 * refuses an empty list and settles the font size; OnBeginPrinting makes the font, lifts title,
 * footer and heading off the front and counts the pages; OnPrint draws one page per call;
 * OnEndPrinting resets the view. Line and character counts are measured from the device again for
 * each page, so the print font must be selected before Metrics is called. After a preview the data
 * lines stay, without their headings, for a print that may follow.
 */
#include "printing/CPrintView.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppSession.h"
#include "platform/framework/MessageMap.h"
#include "platform/gfx/CDC.h"

namespace {

constexpr int kTabColumns = 8;
// A listing font's size is taken up to this (in 300-dot printer dots), which
// keeps its scaling to the printer inside an int.
constexpr LONG kMaxFontDots = 3000;

// A tab fills up to the next multiple of 8 in the output built so far: at column 3 it adds 5
// blanks, at column 8 a full 8.
std::string ExpandTabs(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\t') {
            out.append(static_cast<size_t>(kTabColumns - static_cast<int>(out.size()) % kTabColumns), ' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

CPrintView* GetPrintView() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CPrintView*>(s->m_pPrintView) : nullptr;
}

BEGIN_MESSAGE_MAP(CPrintView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
END_MESSAGE_MAP()

CPrintView::CPrintView() = default;

void CPrintView::OnFilePrint() {
    CView::OnFilePrint();
    EndPrintCycle();
}

void CPrintView::OnFilePrintDirect() {
    CView::OnFilePrintDirect();
    EndPrintCycle();
}

// After a finished print OnEndPrinting has already cleared m_bPrinting, and after a cancelled
// dialog OnPreparePrinting has, so this returns at once. An open preview is left alone because it
// still needs its lines and font.
void CPrintView::EndPrintCycle() {
    if (!m_bPrinting || m_bPreviewing) return;
    // The printer failed before the first page: the lines go as after a print.
    m_lines.clear();
    m_bLinesKept = 0;
    m_pFont.reset();
    m_bPrinting = 0;
    m_bUseHeadings = 1;
}

CPrintView::~CPrintView() {
    RUNTIME_FEATURES features = GetRuntimeFeatures();
    // Unlinks only itself, so another view registered in the meantime keeps its link.
    if (features.printView == this) {
        features.printView = nullptr;
        SetRuntimeFeatures(features);
    }
}

BOOL CPrintView::CreatePrintWindow(CWnd* frame) {
    if (!CreateEx(0, AfxRegisterWndClass(0), "AnyWindowName", WS_CHILD, 0, 0, 0, 0,
                  frame ? frame->GetSafeHwnd() : nullptr, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kViewId))))
        return FALSE;
    RUNTIME_FEATURES features = GetRuntimeFeatures();
    features.printView = this;
    SetRuntimeFeatures(features);
    return TRUE;
}

void CPrintView::PostNcDestroy() {
    if (CAppSession* s = GetAppSession(); s && s->m_pPrintView == this) s->m_pPrintView = nullptr;
    CView::PostNcDestroy();
}

void CPrintView::SetListingFont(HFONT font) {
    LOGFONT lf{};
    FontSize size;
    const auto usable = [](LONG v) { return v > 0 && v <= kMaxFontDots; };
    // Both dimensions must pass or neither is used: a negative height, which GDI allows, or a
    // width of 0 gives the default size.
    if (font && ::GetObject(font, sizeof lf, &lf) == static_cast<int>(sizeof lf) && usable(lf.lfHeight) &&
        usable(lf.lfWidth)) {
        size.height = lf.lfHeight;
        size.width = lf.lfWidth;
    }
    m_PendingSize = size;
}

void CPrintView::OnDraw(CDC*) {}

void CPrintView::ForgetHeadings() {
    m_strTitle.clear();
    m_strFooter.clear();
    m_strHeading.clear();
    m_lines.clear();
}

BOOL CPrintView::OnPreparePrinting(CPrintInfo* info) {
    m_bWide = 0;
    m_nPagesAcross = 1;
    // Fresh lines print at the size given with them; the main frame's print
    // of lines a preview kept (headings already taken) at the preview's.
    if (m_bUseHeadings || !m_bLinesKept) m_PrintSize = m_PendingSize.value_or(FontSize{});
    // Dropped even when the kept size was used, so a size given for one report can't leak into a
    // later one.
    m_PendingSize.reset();
    m_bLinesKept = 0;
    // Nothing left after the headings: no dialog, no job, no preview.
    const size_t lines = m_lines.size();
    // With headings, 3 lines mean no data and 4 mean one line. Two lines or fewer count as data,
    // since OnBeginPrinting takes headings only from more than two; the two tests must stay in
    // step.
    const size_t data = m_bUseHeadings && lines > 2 ? lines - 3 : lines;
    if (data == 0) {
        ForgetHeadings();
        return FALSE;
    }
    // Busy from here, so no window refills the lines under the open print dialog.
    m_bPrinting = 1;
    m_bPreviewing = info && info->m_bPreview ? 1 : 0;
    const BOOL prepared = DoPreparePrinting(info);
    if (!prepared) {
        m_lines.clear();
        m_bPrinting = 0;
        m_bPreviewing = 0;
    }
    return prepared;
}

void CPrintView::CreatePrintFont(CDC* dc) {
    auto font = std::make_unique<CFont>();
    // Scales from 300 dots to the device: on a 600-dot printer 36 by 22 becomes 72 by 44.
    font->CreateFont(dc->GetDeviceCaps(LOGPIXELSY) * m_PrintSize.height / 300,
                     dc->GetDeviceCaps(LOGPIXELSX) * m_PrintSize.width / 300, 0, 0, 500,
                     FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     0x31,  // fixed pitch, modern family
                     nullptr);
    m_pFont = std::move(font);
}

CPrintView::PageMetrics CPrintView::Metrics(CDC* dc) const {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    PageMetrics m;
    m.lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
    m.averageWidth = std::max<int>(1, tm.tmAveCharWidth);
    // One inch of the height is held back: OnPrint starts the lines half an inch down, and the
    // rest leaves room for the footer. The minimum of 1 here and below keeps the page divisions
    // from dividing by zero.
    m.linesPerPage = std::max(1, (dc->GetDeviceCaps(VERTRES) - dc->GetDeviceCaps(LOGPIXELSX)) / m.lineHeight);
    m.charsPerLine = std::max(1, dc->GetDeviceCaps(HORZRES) / m.averageWidth);
    return m;
}

void CPrintView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CreatePrintFont(dc);
    dc->SelectObject(m_pFont.get());
    const PageMetrics m = Metrics(dc);
    if (m_bUseHeadings && m_lines.size() > 2) {
        m_strTitle = m_lines[0];
        m_strFooter = m_lines[1];
        m_strHeading = m_lines[2];
        // From here m_lines holds data only. A second pass over the same lines must run with
        // m_bUseHeadings at 0, or three data lines would be taken as headings.
        m_lines.erase(m_lines.begin(), m_lines.begin() + 3);
    }
    if (m_lines.empty()) {
        ForgetHeadings();
        return;
    }
    const int first = static_cast<int>(m_lines.front().size());
    if (first > m.charsPerLine) {
        m_bWide = 1;
        // The first data line sets the page columns for the whole job: 200 characters at 80 per
        // line give (200 + 79) / 80 = 3 pages across. With 130 lines at 60 per page, 3 pages down,
        // the job has 9 pages.
        m_nPagesAcross = (first + m.charsPerLine - 1) / m.charsPerLine;
    }
    const int count = static_cast<int>(m_lines.size());
    const int pagesDown = (count + m.linesPerPage - 1) / m.linesPerPage;
    if (info) info->SetMaxPage(static_cast<UINT>(pagesDown * m_nPagesAcross));
    m_bPrinting = 1;
}

std::string CPrintView::GetPrintTitle() {
    // The title without the blanks that centre it; a report without one
    // keeps the window's name.
    const size_t first = m_strTitle.find_first_not_of(" \t");
    if (first == std::string::npos) return CView::GetPrintTitle();
    return m_strTitle.substr(first, m_strTitle.find_last_not_of(" \t") - first + 1);
}

int CPrintView::PagesDown(int pages) const { return std::max(1, pages / std::max(1, m_nPagesAcross)); }

std::string CPrintView::PageColumnText(const std::string& line, int page, int pages, int charsPerLine) const {
    const std::string text = ExpandTabs(line);
    // Pages run down first, then across: with 9 pages and 3 down, page 5 is in column (5 - 1) / 3
    // = 1 and starts at character 80.
    const size_t from = m_bWide ? static_cast<size_t>((page - 1) / PagesDown(pages)) * static_cast<size_t>(charsPerLine)
                                : 0;
    // A line that ends before this column prints blank; substr would throw for a start beyond the
    // end.
    if (from >= text.size()) return "";
    return text.substr(from, static_cast<size_t>(charsPerLine));
}

void CPrintView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (!info) return;
    CFont* previous = m_pFont ? dc->SelectObject(m_pFont.get()) : nullptr;
    const int page = static_cast<int>(info->m_nCurPage);
    const int pages = static_cast<int>(info->GetMaxPage());
    PrintPageHeader(dc, page, pages);
    const PageMetrics m = Metrics(dc);
    const int down = PagesDown(pages);
    int first = (page - 1) * m.linesPerPage;
    if (page > down) first = ((page - 1) % down) * m.linesPerPage;
    const int last = std::min(first + m.linesPerPage, static_cast<int>(m_lines.size()));
    int y = dc->GetDeviceCaps(LOGPIXELSX) / 2;
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    for (int i = first; i < last; ++i) {
        dc->TextOut(0, y, PageColumnText(m_lines[static_cast<size_t>(i)], page, pages, m.charsPerLine));
        y += m.lineHeight;
    }
    std::string footer = "Continued";
    if (page == pages)
        footer = m_strFooter;
    else
        y = 0;
    // A y of 0 asks for the fixed place near the bottom edge. On the last page y is the end of the
    // lines, and the footer follows two text heights below it.
    PrintPageFooter(dc, footer, y, page, pages);
    if (previous) dc->SelectObject(previous);
}

void CPrintView::PrintPageHeader(CDC* dc, int page, int pages) {
    const int horz = dc->GetDeviceCaps(HORZRES);
    const int top = dc->GetDeviceCaps(LOGPIXELSX) / 2 / 3;
    char number[32];
    std::snprintf(number, sizeof number, "PageNo:=%d ", page);
    const SIZE numberSize = dc->GetTextExtent(number);
    dc->TextOut(horz - numberSize.cx - dc->GetDeviceCaps(LOGPIXELSY) / 4, top, number);
    const SIZE titleSize = dc->GetTextExtent(m_strTitle);
    dc->TextOut((horz - titleSize.cx) / 2, 0, m_strTitle);
    const PageMetrics m = Metrics(dc);
    // The heading is cut to the same page column as the data, so each part stays above its own
    // characters.
    dc->TextOut(0, top + m.lineHeight, PageColumnText(m_strHeading, page, pages, m.charsPerLine));
}

void CPrintView::PrintPageFooter(CDC* dc, const std::string& text, int y, int page, int pages) {
    const SIZE size = dc->GetTextExtent(text);
    const int x = (dc->GetDeviceCaps(HORZRES) - size.cx) / 2;
    if (y == 0)
        y = dc->GetDeviceCaps(VERTRES) - dc->GetDeviceCaps(LOGPIXELSX) / 2 / 2;
    else
        y += 2 * size.cy;
    dc->TextOut(x, y, text);
    char count[48];
    std::snprintf(count, sizeof count, "%d of %d", page, pages);
    dc->TextOut(0, y, count);
}

void CPrintView::OnEndPrinting(CDC*, CPrintInfo* info) {
    if (!info || !info->m_bPreview) m_lines.clear();
    // Tells the next OnPreparePrinting that lines without headings are waiting. Since
    // m_bUseHeadings goes back to 1 below, a caller printing them must first turn it off through
    // SetUseHeadings.
    m_bLinesKept = info && info->m_bPreview ? 1 : 0;
    m_pFont.reset();
    m_bPrinting = 0;
    m_bUseHeadings = 1;
    m_bPreviewing = 0;
}
