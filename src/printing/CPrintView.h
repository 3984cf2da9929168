// The paged print view: the one hidden view that every window prints its
// lists through. A window fills m_lines (title, footer text and column
// heading first, then the lines) and sends the view 57607 (print), 57608
// (print without the dialog) or 57609 (preview); the view spreads the lines
// over pages, and over page columns when they are wider than a page, each
// with its header and footer, in a fixed-pitch font scaled to the printer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/View.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/FeatureLinks.h"

class CPrintView : public CView, public CPrintViewLink {
public:
    static constexpr UINT kViewId = 59649;

    CPrintView();
    ~CPrintView() override;

    // The hidden child of the main frame ("AnyWindowName", id 59649).
    BOOL CreatePrintWindow(CWnd* frame);

    BOOL IsPrinting() const { return m_bPrinting; }

    // The view as the utility object and the main frame reach it. The
    // listing font sizes the print font of the lines given with it (in the
    // dots of a 300-dot printer, as the session's fonts are made); the print
    // font stays fixed-pitch, since the lines are laid out by characters. No
    // font, or one without a size, gives the built-in 36 by 22.
    void SetListingFont(HFONT font) override;
    void SetUseHeadings(int value) override { m_bUseHeadings = value; }
    bool IsPreviewing() const override { return m_bPreviewing != 0; }

    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    // The report's title line names the job and its file; the window keeps
    // its own name.
    std::string GetPrintTitle() override;

    void CreatePrintFont(CDC* dc);
    void PrintPageHeader(CDC* dc, int page, int pages);
    void PrintPageFooter(CDC* dc, const std::string& text, int y, int page, int pages);

    std::unique_ptr<CFont> m_pFont;
    std::vector<std::string> m_lines;
    BOOL m_bUseHeadings = 1;
    BOOL m_bPrinting = 0;
    std::string m_strTitle;
    std::string m_strFooter;
    std::string m_strHeading;
    BOOL m_bWide = 0;
    int m_nPagesAcross = 1;

protected:
    void PostNcDestroy() override;
    // The print commands: the cycle runs to its end inside them, so whatever
    // way it ended (a printer that failed before any page too) the view is idle after.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    DECLARE_MESSAGE_MAP()

private:
    struct FontSize {
        int height = 36;
        int width = 22;
    };
    struct PageMetrics {
        int lineHeight = 1;
        int charsPerLine = 1;
        int linesPerPage = 1;
        int averageWidth = 1;
    };
    PageMetrics Metrics(CDC* dc) const;
    // The part of a line shown on a page column: tabs expanded to every 8
    // characters, cut to the column's characters.
    std::string PageColumnText(const std::string& line, int page, int pages, int charsPerLine) const;
    int PagesDown(int pages) const;
    void ForgetHeadings();
    void EndPrintCycle();

    BOOL m_bPreviewing = 0;
    // The size a caller gave with its lines, taken when their cycle starts;
    // lines a preview kept print again at the size it showed them in.
    std::optional<FontSize> m_PendingSize;
    FontSize m_PrintSize;
    BOOL m_bLinesKept = 0;
};

// g_PrintView: the session's print view, null before the main frame makes it.
CPrintView* GetPrintView();
