// The program's grid control: a child window showing a table of text cells
// under a column header, with its own painting (immediate or deferred),
// scrolling with frozen columns, selection of a row, a column or a range, row
// editing, sorting, a column menu and layout texts. Cells are addressed by data
// row and data column; the order maps give their display positions. Events
// reach the owner as WM_NOTIFY with the grid's CTRL_NOTIFY record.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/CtrlNotify.h"
#include "platform/controls/CutTexts.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/CWnd.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/GridRowSource.h"

class CGEdit;
class CBalloonTip;
class COleDataSource;
class CStringList;

// One cell: its text, the format byte (bits 0-1 alignment, bit 7 range mark),
// the colour byte (low nibble background palette, high nibble text palette)
// and the highlight count.
struct GRIDCELL {
    std::string text;
    uint8_t format = 0;
    uint8_t colour = 0;
    uint8_t highlight = 0;
};

struct GCCELL {
    int32_t row;
    int32_t col;
};
static_assert(sizeof(GCCELL) == 8);

struct GCRECT {
    int32_t row;
    int32_t col;
    int32_t left, top, right, bottom;
};
static_assert(sizeof(GCRECT) == 24);

// How a column's in-place editor is made for row editing.
struct GCEDITDESC {
    std::string text;  // initial text, or the pick list for kind 6
    int32_t kind = 0;
    int32_t autoComplete = 0;
    int32_t listSubKind = -1;
};

class CGridCtrl : public CWnd {
public:
    static constexpr const char* kClassName = "Grid Control";
    static constexpr UINT kHeaderId = 1001;
    static constexpr UINT_PTR kScrollTimer = 1;
    static constexpr UINT kMsgDividerNoBar = 1174;  // posted to the owner on a divider double click without a bar

    // Style word bits.
    enum : uint32_t {
        kRedraw = 0x1, kHeaderVisible = 0x2, kHeaderEnabled = 0x4, kHeaderDragDrop = 0x8,
        kSelFrame = 0x20, kSelFill = 0x40, kHorzLines = 0x80, kVertLines = 0x100, kWrapKeys = 0x200,
        kKeepSelection = 0x400, kShowRange = 0x800,
        kNotifyLDown = 0x1000, kNotifyLUp = 0x2000, kNotifyRDown = 0x4000, kNotifyRUp = 0x8000,
        kNotifyLDbl = 0x10000, kNotifyRDbl = 0x20000, kNotifyKeyDown = 0x40000, kNotifyKeyUp = 0x80000,
        kNotifyMouseMove = 0x100000, kHover = 0x200000, kNotifyHeaderTrack = 0x400000,
        kNotifyDivider = 0x800000, kNotifyHeaderClick = 0x1000000, kNotifyHeaderDblClick = 0x2000000,
        kNotifyHeaderDrag = 0x4000000, kNotifyHeaderRClick = 0x8000000, kNotifySelection = 0x20000000,
        kScrolling = 0x40000000, kRowDragging = 0x80000000u,
    };
    // Notification codes.
    enum : UINT {
        kCodeLDown = 1, kCodeLUp, kCodeRDown, kCodeRUp, kCodeLDbl, kCodeRDbl, kCodeKeyDown, kCodeKeyUp,
        kCodeMouseMove, kCodeHover, kCodeHeaderChanged, kCodeDividerDbl, kCodeHeaderClick, kCodeHeaderDbl,
        kCodeHeaderDrag, kCodeHeaderRClick, kCodeEditor, kCodeSelection, kCodeEditBegin, kCodeEditEnd,
        kCodeScroll, kCodeTip, kCodeColumnToggle, kCodeBeginTrack, kCodePaint,
    };
    // Sort flags.
    enum : int { kSortAscending = 1, kSortDescending = 2, kSortSelectedGroup = 8, kSortAllGroups = 16 };
    static constexpr int kSortQuick = static_cast<int>(0x80000000u);

    CGridCtrl(const RECT& rect, CWnd* parent, UINT id, DWORD windowStyle, int rows, int cols, CFont* font,
              COLORREF text, COLORREF back, COLORREF palText0, COLORREF palBack0, const char* defaultText,
              uint32_t style);
    ~CGridCtrl() override;

    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD windowStyle);

    // --- Row source ----------------------------------------------------------------------
    // Rows kept outside the grid answer for the texts of their cells (null:
    // every cell shows its own text). Formats, colours, highlights, row data,
    // orders and geometry stay the grid's.
    void SetRowSource(ui::CGridRowSource* source) { m_pRowSource = source; }
    ui::CGridRowSource* GetRowSource() const { return m_pRowSource; }
    // The source's value of a cell changed: its highlight mark and its paint,
    // queued or at once, as a written text has them (1 done, 0 outside).
    int CellChanged(int row, int col, int mark);

    // --- Cell getters -----------------------------------------------------------------
    std::string GetCellText(int row, int col) const;
    // The text a cell shows without a copy of the grid's own (a row source's
    // answer is written into `scratch`); empty outside the grid.
    std::string_view CellTextView(int row, int col, std::string& scratch) const {
        if (Outside(row, col)) return {};
        return TextOf(row, col, scratch);
    }
    int GetCellChar(int row, int col, char& out) const;
    int GetCellShort(int row, int col, int16_t& out) const;
    int GetCellUShort(int row, int col, uint16_t& out) const;
    int GetCellInt(int row, int col, int32_t& out) const;
    int GetCellUInt(int row, int col, uint32_t& out) const;
    int GetCellLong(int row, int col, long& out) const;
    int GetCellULong(int row, int col, unsigned long& out) const;
    int GetCellDouble(int row, int col, double& out) const;
    int GetCellHighlight(int row, int col) const;
    int GetCellAlignment(int row, int col) const;
    COLORREF GetCellBackColour(int row, int col) const;
    COLORREF GetCellTextColour(int row, int col) const;
    COLORREF GetCellDefaultTextColour(int row, int col) const;
    COLORREF GetCellDefaultBackColour(int row, int col) const;
    int FindEmptyCell(int col, int start, int step) const;
    int FindFilledCell(int col, int start, int step) const;

    // --- Cell setters (1 written, 0 outside) -------------------------------------------
    int SetCellText(int row, int col, const char* text, int mark);
    int SetCellChar(int row, int col, char value, int mark);
    int SetCellShort(int row, int col, int16_t value, int mark);
    int SetCellUShort(int row, int col, uint16_t value, int mark);
    int SetCellInt(int row, int col, int32_t value, int mark);
    int SetCellUInt(int row, int col, uint32_t value, int mark);
    int SetCellLong(int row, int col, long value, int mark);
    int SetCellULong(int row, int col, unsigned long value, int mark);
    int SetCellDouble(int row, int col, double value, int mark, int precision);
    // The text SetCellDouble writes for a value at a precision (negative: 2).
    static void DoubleText(double value, int precision, std::string& out);

    int SetCellAlignment(int row, int col, int align);
    COLORREF SetCellBackColour(int row, int col, int index);
    COLORREF SetCellTextColour(int row, int col, int index);
    int SetCellColours(int row, int col, int index);
    int SetCellHighlight(int row, int col, int flag);
    int SetCellHighlightCount(int row, int col, uint8_t count);
    int IsCellHighlighted(int row, int col) const;
    std::string FillCells(const char* text, int index, int flags);
    int SetRangeAlignment(int index, int align, int kind);
    void ClearHighlight();

    // --- Colours ----------------------------------------------------------------------------
    COLORREF SetDefaultBackColour(COLORREF c, int = 0, int = 0);
    COLORREF SetDefaultTextColour(COLORREF c, int = 0, int = 0);
    COLORREF GetDefaultTextColour() const { return m_crText; }
    COLORREF GetDefaultBackColour() const { return m_crBack; }
    void SetPaletteEntry(COLORREF text, COLORREF back, int index, COLORREF* oldText = nullptr,
                         COLORREF* oldBack = nullptr);
    COLORREF GetPaletteEntry(int index, COLORREF& text, COLORREF& back) const;
    COLORREF GetPaletteBackColour(int index) const;
    COLORREF GetPaletteTextColour(int index) const;
    COLORREF SetColumnBackColour(int pos, COLORREF c);
    COLORREF SetColumnTextColour(int pos, COLORREF c);
    int SetColumnInsets(int col, int left, int right);
    int GetColumnInsets(int col, int& left, int& right) const;
    COLORREF SetSelBackColour(COLORREF c);
    COLORREF GetSelBackColour() const { return m_crSelBack; }
    COLORREF SetSelTextColour(COLORREF c);
    COLORREF GetSelTextColour() const { return m_crSelText; }
    COLORREF SetRangeBackColour(COLORREF c);
    COLORREF SetRangeTextColour(COLORREF c);
    COLORREF SetRangeBackColour(COLORREF c, int palIndex, int index, int kind);
    COLORREF SetRangeTextColour(COLORREF c, int palIndex, int index, int kind);
    COLORREF GetRangeBackColour() const { return m_crHiBack; }
    COLORREF GetRangeTextColour() const { return m_crHiText; }
    COLORREF SetLineColour(COLORREF c, int repaint);
    COLORREF GetLineColour() const { return m_crLine; }
    void SetFreezeColour(COLORREF c) { m_crFreezeLine = c; }
    COLORREF GetFreezeColour() const { return m_crFreezeLine; }
    int SetHighlightTicks(int count);
    int GetHighlightValue() const { return m_nHighlightValue; }

    // --- Key index ----------------------------------------------------------------------
    int AddKeyColumn(int col);
    void BuildKeyIndex();
    int FindRowByKey(const std::string& key) const;
    int FindRowByData(int32_t value, int start, int slot) const;

    // --- Shape --------------------------------------------------------------------------
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int SetRowCount(int n);
    int SetColumnCount(int n);
    void ResetGrid();
    int MoveRow(int row, int pos);
    int MoveColumn(int col, int pos);
    void MoveColumnQuiet(int col, int pos);
    int GetRowPosition(int row) const;
    int GetColumnPosition(int col) const;
    const std::vector<int>& GetRowOrder() const { return m_arRowOrder; }
    const std::vector<int>& GetColumnOrder() const { return m_arColOrder; }
    int GetTopRowPosition() const { return m_nTopRow; }
    int GetTopRow() const;
    int GetLeftColumnPosition() const { return m_nLeftCol; }
    int GetLeftColumn() const;
    int SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    int SetColumnWidth(int col, int width, BOOL updateHeader = TRUE);
    int SetColumnWidthQuiet(int col, int width, BOOL updateHeader = TRUE);
    int GetColumnWidth(int col) const;
    int SetHorzLineWidth(int w);
    int GetHorzLineWidth() const { return m_nHLineWidth; }
    int SetVertLineWidth(int w);
    int GetVertLineWidth() const { return m_nVLineWidth; }
    int SetRowDataSlots(int n);
    int GetRowDataSlotCount() const { return static_cast<int>(m_arRowData.size()); }
    int32_t GetRowData(int row, int slot) const;
    int32_t SetRowData(int row, int32_t value, int slot);
    int GetRowSpan(int row) const;
    int SetRowSpan(int row, int pos);
    int GetColumnType(int col) const;
    int SetColumnType(int col, unsigned type);
    std::string SetColumnTitle(int col, const char* text);
    std::string GetColumnTitle(int col) const;
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetTotalHeight() const { return m_nTotalHeight; }
    int IsValidRow(int r) const { return r >= 0 && r < m_nRows; }
    int IsValidColumn(int c) const { return c >= 0 && c < m_nCols; }

    // --- Geometry -------------------------------------------------------------------------
    int GetHeaderHeight() const;
    CRect GetCellRect(int row, int col, BOOL invalidate = FALSE);
    CRect GetColumnRect(int col, BOOL invalidate = FALSE);
    CRect GetVisibleCellRect(int row, int col, BOOL invalidate = FALSE);
    CRect GetRowRect(int row, BOOL invalidate = FALSE);
    int GetVisibleRowCount(int& partial) const;
    int IsRowInView(int row) const;
    int IsColumnInView(int col) const;
    int IsCellInView(int row, int col) const;
    int GetTextWidth(const std::string& text) const;
    // The width a column needs for its whole title in the header, in the
    // grid's font with the header's margins.
    int GetTitleWidth(int col) const;
    // With it on, a shown column grows (never shrinks) to its whole title and
    // to every text the grid draws in it, whatever width it was given.
    BOOL SetFitToTexts(BOOL on);
    int AutoSizeColumn(int index, uint32_t flags) const;
    void UpdateScrollBars();
    void FitHeader();
    void CreateHeaderItems();
    void ShowScrollBars(int which, BOOL show);
    BOOL IsHeaderVisible() const;
    BOOL ShowHeader(int cmd);
    int GetVScrollMax() const { return m_nVScrollMax; }
    int GetHScrollMax() const { return m_nHScrollMax; }

    // --- Painting -------------------------------------------------------------------------
    // Cell writes between these two read the client area, the header's
    // height (each a look-up under the window table's lock) and how far down
    // rows are in view once: for a batch of writes, such as one feed
    // message's, that does not resize the grid. The grid's own resizing,
    // scrolling, scroll bars, header showing, row moves and sorts read them again.
    void BeginCellWrites() { ++m_heldGeometry.depth; }
    void EndCellWrites();
    // Deferred painting: cell writes (and the highlight tick) queue their
    // cells; turning it off (or a full queue) hands them to the grid's next
    // paint turn, which the thread takes once nothing is posted, so a flood
    // of writes paints each cell once, with its last look. A turn stops early
    // when messages wait (the next turn takes the rest), and cells that have
    // waited kPaintAtLeastEveryMs are painted with the next cells handed
    // over, a few at a time, so a queue that never empties still shows.
    static constexpr DWORD kPaintAtLeastEveryMs = 100;
    static constexpr size_t kCellsPerTurn = 8;
    BOOL SetDeferredPaint(BOOL on, int limit);
    BOOL IsDeferred() const { return m_bDeferred; }
    size_t GetCellsToPaint() const { return m_paintQueue.size() - m_paintHead; }
    int QueueDirtyCell(int row, int col, int left, int top, int right, int bottom);
    int QueueChangedCell(int row, int col);
    void FlushDirtyRects();
    void FlushDirtyCells();
    void RedrawCell(int row, int col, const RECT& rect);
    void TickHighlights();
    void DrawSplitNumber(const std::string& text, const RECT& rect, CDC* dc, int align);
    size_t GetDirtyRectCount() const { return m_dirtyRects.size(); }
    size_t GetChangedCellCount() const { return m_changedCells.size(); }
    // Cells painted since creation (benchmarks).
    long GetCellsPainted() const { return m_nCellsPainted; }

    // --- Selection -------------------------------------------------------------------------
    int GetSelectedRow() const { return m_nSelRow; }
    int GetSelectedColumn() const { return m_nSelCol; }
    int GetSelectionMode() const { return m_nSelMode; }
    CRect GetSelFrame() const { return m_rcSelFrame; }
    int SelectRow(int row, int scroll = 1, int band1 = -1, int band2 = -1);
    int SelectColumn(int col, int scroll = 1);
    int SetColumnBand(int first, int last);
    int ComputeSelectionExtent();
    void SelectRange(int top, int left, int bottom, int right);
    void ClearRangeSelection();
    int GetRangeTop() const { return m_nRangeTop; }
    int GetRangeLeft() const { return m_nRangeLeft; }
    int GetRangeBottom() const { return m_nRangeBottom; }
    int GetRangeRight() const { return m_nRangeRight; }
    void TrackSelection(int row, int col);
    int CentreRow(int row);
    int HitTest(int x, int y, int& row, int& col, BOOL clear);
    void ScrollTopRow(int delta);

    // --- Freezing, sorting, menu, layouts ---------------------------------------------------
    void SetFrozenColumns(int lastFrozenPos);
    void Unfreeze();
    BOOL IsFrozen() const { return m_nFirstFreeCol != 0; }
    int GetFirstFreeColumn() const { return m_nFirstFreeCol; }
    int GetFrozenWidth() const { return m_nFrozenWidth; }
    int GetFreezeLineX() const { return m_nFreezeLineX; }
    int CanResizeColumn(int pos) const;
    int CanMoveColumn(int from, int to) const;
    void SortByColumn(int col, int flags);
    int GetSortColumn() const { return m_nSortCol; }
    int GetSortFlags() const { return m_nSortDir; }
    int CompareRows(int a, int b) const;
    void ExchangeSortRows(std::vector<int>& rows, int first, int last) const;
    void InsertionSortRows(std::vector<int>& rows, int first, int last) const;
    void QuickSortRows(std::vector<int>& rows, int first, int last) const;
    static void SwapRows(std::vector<int>& rows, int i, int j);
    void ShowColumnMenu();
    // The column menu's items as (command id, label, checked); the menu shows them.
    struct MenuItem {
        UINT id;
        std::string label;
        bool checked;
    };
    std::vector<MenuItem> BuildColumnMenu() const;
    void GetColumnLayout(std::string& out) const;
    void GetRowLayout(std::string& out) const;
    int ApplyColumnLayout(const std::string& text);
    int ApplyColumnLayoutQuiet(const std::string& text);
    int ApplyRowLayout(const std::string& text);
    void TypeAhead(UINT key, int col);
    int FindRowByPrefix(const std::string& text, int col);
    int FindRowByFirstChar(char ch, int col);

    // --- Row editing --------------------------------------------------------------------------
    int SetColumnEditor(int col, const GCEDITDESC* desc);
    int DeleteColumnEditor(int col);
    CGEdit* GetColumnEditor(int col) const;
    void BeginRowEdit(int row, int y = -1);
    void EndRowEdit(BOOL save);
    BOOL IsEditingRow() const { return m_nEditRow >= 0 && m_nEditRow < m_nRows; }
    int GetEditRow() const { return m_nEditRow; }
    void FocusNextEditor(int col);

    // --- Copy and export -----------------------------------------------------------------------
    COleDataSource* ExportRange(const char* fileName, BOOL heading);
    int GetRangeText(std::vector<std::string>& lines, int top, int left, int bottom, int right, BOOL heading,
                     BOOL clear, const std::string& separator);
    static void PadText(std::string& text, int count, BOOL before);

    // --- Switches ---------------------------------------------------------------------------------
    uint32_t GetStyleWord() const { return m_nStyle; }
    BOOL GetStyleBit(uint32_t mask) const { return (m_nStyle & mask) != 0; }
    BOOL SetStyleBit(uint32_t mask, BOOL on);
    BOOL SetRedraw(BOOL on);
    BOOL SetHeaderEnabled(BOOL on);
    BOOL SetHeaderDragDrop(BOOL on);
    BOOL SetRowDragging(BOOL on);
    BOOL SetWrapKeys(BOOL on) { return SetStyleBit(kWrapKeys, on); }
    BOOL SetScrolling(BOOL on);
    BOOL SetHoverTracking(BOOL on, DWORD hoverTime);
    BOOL EnableSelection(BOOL on);
    BOOL SetSelFill(BOOL on) { return SetStyleBit(kSelFill, on); }
    BOOL ShowHorzLines(BOOL on);
    BOOL ShowVertLines(BOOL on);
    BOOL SetFocusOnClick(BOOL on) { return Swap(m_bFocusOnClick, on); }
    BOOL SetHeaderFullWidth(BOOL on);
    void SetHorzBar(BOOL on) { m_bHorzBar = on; }
    BOOL GetHorzBar() const { return m_bHorzBar; }
    void SetMenuOption(int v) { m_nMenuOption = v; }
    int EnableSizeToFit(int v) { return Swap(m_nMenuSwitch, v); }
    void SetSortPrompt(BOOL on) { m_bSortPrompt = on; }
    BOOL SetNotifyEditBegin(BOOL on) { return Swap(m_bNotifyEditBegin, on); }
    BOOL SetNotifyEditEnd(BOOL on) { return Swap(m_bNotifyEditEnd, on); }
    BOOL SetNotifyScroll(BOOL on) { return Swap(m_bNotifyScroll, on); }
    BOOL SetNotifyTip(BOOL on) { return Swap(m_bNotifyTip, on); }
    BOOL SetColumnKeys(BOOL on) { return Swap(m_bColumnKeys, on); }
    BOOL SetNotifyPaint(BOOL on) { return Swap(m_bNotifyPaint, on); }
    BOOL SetAskColumnToggle(BOOL on) { return Swap(m_bAskColumnToggle, on); }
    BOOL GetAskColumnToggle() const { return m_bAskColumnToggle; }
    // Fills the grid's record and sends it to the owner (the parent without
    // one); the owner's answer, 1 without an owner. The column chooser asks through it.
    LRESULT NotifyOwner(UINT code, int row, int col, intptr_t value, intptr_t extra) {
        return Notify(code, row, col, value, extra);
    }
    BOOL EnableTooltips(BOOL on);
    BOOL GetBalloonTips() const { return m_bBalloonTips; }
    CBalloonTip* GetBalloon() const { return m_pBalloon.get(); }
    int SetWheelRows(int n) { return Swap(m_nWheelRows, n); }
    int16_t SetBigFontStep(int16_t s) { return Swap(m_nBigFontStep, s); }
    BOOL IsDragging() const { return m_nDragRow >= 0; }
    int GetDragRow() const { return m_nDragRow; }
    int GetBarsShown() const { return m_nBarsShown; }
    CFont* GetFont() const { return m_pFont; }
    void SetFont(CFont* f) { m_pFont = f; }
    std::string GetDefaultText() const { return m_strDefault; }
    CHeaderCtrl& GetHeader() { return m_header; }
    const CTRL_NOTIFY& GetNotifyRecord() const { return m_notify; }
    BOOL IsHScrolling() const { return m_bHScrolling; }

    // Framework overrides.
    INT_PTR OnToolHitTest(CPoint point, void* toolInfo) const override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Message handlers (public so that owners and tests may drive them).
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg LRESULT OnMouseHover(WPARAM flags, LPARAM pt);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnEditCopy();
    BOOL OnToolTipNeedText(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    template <class T, class U>
    static T Swap(T& field, U v) {
        T old = field;
        field = static_cast<T>(v);
        return old;
    }
    bool Outside(int row, int col) const {
        return static_cast<unsigned>(row) >= static_cast<unsigned>(m_nRows) ||
               static_cast<unsigned>(col) >= static_cast<unsigned>(m_nCols);
    }
    GRIDCELL& Cell(int row, int col) const { return *m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    // The text a valid cell shows: the row source's when it answers (written
    // into `scratch`), else the cell's own.
    const std::string& TextOf(int row, int col, std::string& scratch) const {
        if (m_pRowSource && m_pRowSource->CellText(row, col, scratch)) return scratch;
        return Cell(row, col).text;
    }
    // After the grid's own text of a cell was written.
    void OwnTextWritten(int row, int col) {
        if (m_pRowSource) m_pRowSource->GridTextWritten(row, col);
    }
    // Sets a cell's highlight count; a cell that starts counting joins the ageing list.
    void SetHighlightCount(int row, int col, uint8_t count);
    int RowAt(int pos) const { return m_arRowOrder[static_cast<size_t>(pos)]; }
    int RowPosition(int row) const;  // a valid row's display position
    int ColAt(int pos) const { return m_arColOrder[static_cast<size_t>(pos)]; }
    int Height(int row) const;  // a negative height counts 0 (hidden row)
    int Width(int col) const { return m_arColWidth[static_cast<size_t>(col)]; }
    int HL() const { return (m_nStyle & kHorzLines) ? m_nHLineWidth : 0; }
    int VL() const { return (m_nStyle & kVertLines) ? m_nVLineWidth : 0; }
    int BarH() const;
    int BarW() const;
    int ClientW() const;
    int ClientH() const;
    void RepaintAll();  // invalidate, update at once when redraw is on
    void RepaintNow();  // invalidate and update at once
    LRESULT Notify(UINT code, int row, int col, intptr_t value, intptr_t extra);
    int SetCellValue(int row, int col, std::string text, int mark);
    // What follows a cell's new text: its highlight, and its redraw or its place in the batch.
    int CellTextSet(int row, int col, int mark);
    void RecomputeTotals();
    void RecomputeTotalWidth();
    void RecomputeTotalHeight();
    void WriteOrderToHeader();
    void SetHeaderItemWidth(int col, int width);
    int ApplyColumnBand();
    void TrackHover(DWORD hoverTime);
    // Painting one cell: colours by the rules of the full paint.
    void CellColours(int row, int col, bool withColumnColours, COLORREF& text, COLORREF& back) const;
    void DrawCellText(CDC& dc, int row, int col, const std::string& text, int format, RECT r, bool alwaysInset);
    // How cells are painted now: not at all while the grid is hidden (its
    // pixels are not seen, and showing it paints it whole); every one while a
    // repaint is pending (the layout may have changed since a cell was drawn);
    // else a cell that would draw what it drew last at its place is left.
    enum class CellPaint { kNone, kEvery, kChanged };
    CellPaint CellPaintMode();
    // One cell on a context the caller set up (the grid's font selected).
    void PaintCell(CDC& dc, int row, int col, const RECT& rect, CellPaint mode);
    // The cells handed to the paint turn, at least `atLeast` of them, then on
    // until messages wait; what is left asks for the next turn.
    void PaintWaitingCells(CDC& dc, size_t atLeast);
    void ForgetWaitingCells();
    void WaitForPaint(int row, int col);
    // After cells were queued: the first ask for a paint turn, or some cells
    // now when they have waited long; a hidden grid forgets them.
    void HandOverWaitingCells(bool first);
    int SpanWidthFrom(int pos) const;
    int ParseLayout(const std::string& text, int n, int defaultSize, std::vector<int>& index,
                    std::vector<int>& size) const;
    void ToggleColumn(int pos);
    void AutoSizeAll();
    void SortGroups(bool selectedOnly);
    bool AskSort(int col);
    bool CollapseColumn(int pos);
    bool RestoreColumn(int pos);
    int FirstFreePos() const;
    void ScrollContent(int dx);
    int LastFittingRow() const;
    int LastFittingCol() const;
    int WalkVisible(int top, int& y) const;
    void HScrollFrozen(UINT code, UINT pos, int p);
    void HScrollPlain(UINT code, UINT pos, int p);
    int CopyRangeText(std::string& out, bool file, BOOL heading);
    void OpenCustomizeDialog(bool freezeMode);

    ui::CGridRowSource* m_pRowSource = nullptr;
    // Fields in the order of the grid's state.
    int16_t m_nBigFontStep = 0;
    BOOL m_bColumnBand = 0;
    int m_nBandFirstCol = -1, m_nBandLastCol = -1;
    BOOL m_bColBackOverride = 0;
    std::vector<COLORREF> m_arColBack;
    BOOL m_bColTextOverride = 0;
    std::vector<COLORREF> m_arColText;
    CHeaderCtrl m_header;
    BOOL m_bHorzBar = 1;
    BOOL m_bSortPrompt = 0;
    int m_nRows = 0, m_nCols = 0;
    CFont* m_pFont = nullptr;
    std::unique_ptr<CFont> m_pBigFont;
    BOOL m_bBigFontMade = 0;
    COLORREF m_crText = 0, m_crBack = 0;
    COLORREF m_crPalText[4]{}, m_crPalBack[4]{};
    std::string m_strDefault;
    std::vector<std::vector<std::unique_ptr<GRIDCELL>>> m_rows;
    std::vector<int16_t> m_arRowHeight;
    std::vector<int16_t> m_arColWidth;
    std::vector<int16_t> m_arSavedWidth;
    int m_nHLineWidth = 1, m_nVLineWidth = 1;
    COLORREF m_crLine = RGB(250, 250, 250);
    int m_nTotalHeight = 0, m_nTotalWidth = 0;
    CRect m_rcSelFrame{0, 0, 0, 0};
    COLORREF m_crSelBack = RGB(250, 0, 0);
    int m_nSelRow = -1, m_nSelCol = 0, m_nSelMode = 0;
    int m_nHighlightValue = 1;
    COLORREF m_crHiText = 0, m_crHiBack = 0;
    std::vector<int> m_arColOrder;
    std::vector<unsigned> m_arColType;
    std::vector<int16_t> m_arColInset;
    std::vector<int> m_arRowOrder;
    std::map<std::string, std::string> m_mapKeyRow;
    std::vector<unsigned> m_arKeyCols;
    std::vector<std::vector<int32_t>> m_arRowData;
    std::vector<int16_t> m_arRowSpan;
    int m_nSortCol = -1, m_nSortDir = 0;
    std::vector<std::unique_ptr<CGEdit>> m_arColEditor;
    int m_nEditRow = -1, m_nDragRow = -1, m_nDropPos = -1;
    CTRL_NOTIFY m_notify{};
    std::unique_ptr<CBalloonTip> m_pBalloon;
    int m_nRangeTop = -1, m_nRangeLeft = -1, m_nRangeBottom = -1, m_nRangeRight = -1;
    int m_nTopRow = 0, m_nLeftCol = 0;
    int m_nMenuOption = 0;
    int m_nFirstFreeCol = 0, m_nFrozenWidth = 0;
    BOOL m_bHScrolling = 0;
    COLORREF m_crFreezeLine = RGB(10, 221, 4);
    int m_nFreezeLineX = 0, m_nRowsBottom = 0;
    int m_nVScrollMax = 0, m_nHScrollMax = 0;
    int m_nWheelRows = 3;
    int m_nBarsShown = 0;
    uint32_t m_nStyle = 0;  // the style word: one flag per bit
    BOOL m_bNotifyEditBegin = 0, m_bNotifyEditEnd = 0, m_bNotifyScroll = 0, m_bNotifyTip = 0;
    BOOL m_bRearmHover = 1, m_bColumnKeys = 0, m_bHeaderFullWidth = 0, m_bLButtonDown = 0, m_bBalloonTips = 0;
    int m_nMenuSwitch = 0;
    BOOL m_bAskColumnToggle = 1, m_bNotifyPaint = 0, m_bFocusOnClick = 1;
    COLORREF m_crSelText = RGB(250, 250, 250);
    BOOL m_bClickSinceScroll = 0, m_bLineUpDone = 0, m_bLineDownDone = 0, m_bTypeRepeat = 1;
    std::vector<GCCELL> m_changedCells;
    std::vector<GCRECT> m_dirtyRects;
    // Cells handed to the paint turn, each once, in the order first handed;
    // m_paintHead is the next to paint.
    std::vector<GCCELL> m_paintQueue;
    size_t m_paintHead = 0;
    std::unordered_set<uint64_t> m_paintQueued;
    DWORD m_paintSince = 0;  // when the waiting cells last got a paint (the platform's clock)
    // Every cell whose highlight count is not 0 (and some since cleared, or
    // listed twice): the highlight tick walks these, not the whole grid.
    std::vector<GCCELL> m_highlighted;
    BOOL m_bDeferred = 0;
    int m_nQueueLimit = 200;
    int m_nTimerRow = 0;
    bool m_bSettingWidth = false;  // the header's change notification comes back while SetColumnWidth writes it
    long m_nCellsPainted = 0;
    // The texts a full paint drew, for the cut-text register; a cell painted
    // alone is told at once.
    std::vector<platform::controls::DrawnText> m_drawn;
    bool m_bCollectDrawn = false;
    bool m_bFitToTexts = false;
    std::map<int, int> m_grow;  // the widths columns need for a text drawn cut, grown after the paint
    void GrowColumnsToTexts();
    // What the cell painting last drew at a place of the client area, by the
    // place's top-left corner; forgotten by a full paint or a pending repaint.
    struct PaintedCell {
        RECT rect;
        COLORREF text, back;
        unsigned type;
        int16_t inset;
        uint8_t align;
        std::string shown;
    };
    std::unordered_map<uint64_t, PaintedCell> m_painted;
    // The client area and header height read once in a batch of cell writes.
    struct HeldGeometry {
        int depth = 0;
        bool read = false;
        CRect client;
        int header = 0;
        int top = 0, rows = 0;  // the top row position and row count they were read with
        int end = -1;           // the first row position out of view below, -1 until found
        std::vector<int> tops;  // where each position from the top to `end` starts, found with `end`
    } m_heldGeometry;
    // Each data row's display position, made again whenever a look-up finds
    // the order changed (RowPosition).
    mutable std::vector<int> m_rowPos;
};
