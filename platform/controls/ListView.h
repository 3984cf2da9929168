// The list view ("SysListView32") in report mode: columns under a header
// control, items with sub-item texts, images, states and data, or owner data
// asked of the parent row by row; selection, check boxes, custom draw colours,
// keyboard and mouse notifications, and the drag image of a row.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/CutTexts.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/gfx/ImageList.h"

namespace platform::controls {

class ListView : public Control {
public:
    explicit ListView(HWND hwnd) : Control(hwnd) {}
    ~ListView() override;
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    struct Column {
        int fmt = LVCFMT_LEFT;
        int cx = 50;
        std::string text;
        int subItem = 0;
    };
    struct Item {
        std::vector<std::string> texts;  // per sub-item
        std::vector<bool> textCallback;
        std::vector<int> images;  // per sub-item
        UINT state = 0;
        LPARAM lParam = 0;
        int indent = 0;
    };

    bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
    bool SingleSel() const { return (Style() & LVS_SINGLESEL) != 0; }
    int Count() const { return OwnerData() ? ownerCount_ : static_cast<int>(items_.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }

    // Geometry.
    int RowHeight() const;
    int HeaderHeight() const;
    int VisibleRows() const;  // rows that fit wholly (at least 1)
    int TotalWidth() const;
    RECT RowRect(int i) const;
    RECT CellRect(int i, int col) const;
    RECT CheckRect(int i) const;
    int ColumnLeft(int col) const;
    void Layout();
    void UpdateScrollBars();
    void ScrollTo(int top, int xOffset);
    void EnsureVisible(int i);
    int HitTest(POINT p, UINT* flags, int* subItem) const;

    // Items.
    LRESULT InsertItem(const LVITEM& it);
    bool DeleteItem(int i);
    void DeleteAll();
    bool SetItem(const LVITEM& it);
    bool GetItem(LVITEM& it);
    std::string ItemText(int i, int sub);
    int ItemImage(int i, int sub);
    UINT GetState(int i) const;
    // Sets (state & mask) on item i, or on every item when i is -1, with the
    // changing/changed notifications; false when the parent vetoed.
    bool SetState(int i, UINT state, UINT mask);
    bool ApplyState(int i, UINT newState, const POINT* action);
    int NextItem(int start, UINT flags) const;
    int SelectedCount() const;
    void Select(int i, bool additive, bool range, bool toggle);
    void SetFocusItem(int i);
    void ToggleCheck(int i);
    void RedrawRow(int i) const;
    int FindItem(int start, const void* info);
    void SortItems(LPARAM compare, LPARAM param);

    // Columns.
    LRESULT InsertColumn(int at, const LVCOLUMN& c);
    bool SetColumn(int col, const LVCOLUMN& c);
    bool GetColumn(int col, LVCOLUMN& c) const;
    bool SetColumnWidth(int col, int cx);
    void SyncHeaderItem(int col, bool insert);

    // Notifications.
    LRESULT NotifyList(UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, POINT pt);
    void NotifyActivate(UINT code, int item, int sub, POINT pt);
    LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& rc, int item, int sub, UINT itemState, LPARAM lp,
                       COLORREF& text, COLORREF& back);
    LRESULT OnHeaderNotify(NMHDR* hdr);

    // Keys and mouse.
    void OnKeyDown(UINT key);
    void OnButtonDown(POINT p, bool right, bool dbl);
    void OnMouseMove(POINT p);
    void OnButtonUp(POINT p);
    HIMAGELIST CreateDragImage(int i, POINT* origin);

    void PaintRow(HDC dc, int i, const RECT& client);

    std::vector<Column> columns_;
    std::vector<Item> items_;
    int ownerCount_ = 0;
    std::map<int, UINT> ownerStates_;  // sparse states of owner-data rows
    HWND header_ = nullptr;
    HIMAGELIST small_ = nullptr;
    HIMAGELIST state_ = nullptr;
    DWORD exStyle_ = 0;
    int top_ = 0;      // first visible row
    int xOffset_ = 0;  // horizontal scroll in pixels
    int focus_ = -1;
    int mark_ = -1;    // selection mark (anchor of range selection)
    COLORREF bk_ = CLR_DEFAULT, text_ = CLR_DEFAULT, textBk_ = CLR_DEFAULT;
    int cacheFrom_ = -1, cacheTo_ = -1;
    bool inLayout_ = false;
    // Button held on a row: the drag starts when the mouse moves far enough.
    bool pressed_ = false;
    int pressItem_ = -1;
    POINT pressPt_{0, 0};
    LRESULT customDraw_ = CDRF_DODEFAULT;  // what the parent asked for at the start of this paint
    std::vector<DrawnText> drawn_;         // the texts this paint drew, for the cut-text register
    bool fitToTexts_ = false;              // LVM_SETFITTOTEXTS
    std::map<int, int> grow_;              // the widths columns need for what this paint drew cut
    void GrowColumnsToTexts();
};

}  // namespace platform::controls
