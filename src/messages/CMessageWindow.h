// A message area pane (kind 4; a frame holds two): keeps the last 12 lines
// of host messages and notices in a ring and shows the newest in a one-column
// grid; a pop-up menu copies, exports and prints them and opens the pane's
// online filter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "messages/MessageColours.h"
#include "messages/MessageLineRing.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChildView.h"

class CMessageWindow : public CMDIChildView, public CMessagePane {
    DECLARE_DYNCREATE(CMessageWindow)
public:
    static constexpr int kGridId = 101;
    static constexpr int kTallHeight = 196;  // the height at which all 12 rows show
    enum Command { kExportFull = 1, kExportSelection, kPrintFull, kPrintSelection, kFilter, kSysConfig,
                   kCopyFull, kCopySelection };

    CMessageWindow();
    ~CMessageWindow() override;

    MessageLineRing& GetLineRing() override { return m_Ring; }
    void ShowDownloadBanner(const char* text, int market) override;
    void ShowRingAgain() override;

    void AddLine(const char* line, int tag);
    // The first n characters of line (at most 150 are kept).
    void AddLine(const char* line, size_t n, int tag);
    // The grid rows other than first..end-1 blanked.
    void BlankRowsOutside(int first, int end);
    // The newest lines shown in the bottom rows; the rows written are
    // firstFilled..endFilled-1 (none: both 0).
    void RefreshLines(int clearHighlight, int* firstFilled = nullptr, int* endFilled = nullptr);
    // The ring shown again and the other rows blanked (RefreshLines,
    // BlankRowsOutside), the grid's geometry read once for all their cell writes.
    void ShowRing(int clearHighlight);
    // The grid rows the pane shows: 12 at the tall height, else 2.
    int VisibleRows();
    const std::vector<std::string>& GetShownLines() const { return m_ShownLines; }
    CGridCtrl* GetGrid() { return m_pGrid.get(); }
    void OnMenuCommand(int command);
    // Opens the shell's System Configuration window, owned by the main frame.
    void OpenSystemConfiguration();
    // Writes shown lines from down to to (oldest first) to a file the user picks.
    void ExportLines(int from, int to);
    void PrintLines(int from, int to);

    // The colour code's record (both panes get it, then WM_COLOURS_CHANGED).
    void SetColourRecord(const COLOR_MESSAGE& colours) { m_Colours = colours; }
    COLORREF GetBackColour() const { return m_Colours.background; }
    COLOR_MESSAGE& Colours() { return m_Colours; }

    // The contract of the first visible market watch, marked as coming from here.
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int GetWindowKind() override { return 4000; }
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnMsgAreaText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowMenu();
    bool Selection(int& first, int& last) const;

    int m_PaneIndex = 0;
    MessageLineRing m_Ring;
    std::vector<std::string> m_ShownLines;  // newest first
    COLOR_MESSAGE m_Colours{RGB(0, 0, 0), RGB(255, 255, 255)};
    std::unique_ptr<CGridCtrl> m_pGrid;
    CFont m_OwnFont;
};
