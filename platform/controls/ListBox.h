// The list box: items with text and data, single or multiple selection,
// sorted or in insertion order, owner-drawn fixed-height items, keyboard and
// mouse selection with LBN_SELCHANGE and LBN_DBLCLK. A combo box uses one as
// its list, in "combo mode" (hover highlights, a release chooses).
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace platform::controls {

// Private messages between a combo box and its list.
constexpr UINT kLbmSetComboMode = 0x01C0;   // wParam: the combo box
constexpr UINT kCbmListChosen = 0x01C1;     // list -> combo: wParam index (or -1: dismissed)

class ListBox : public Control {
public:
    explicit ListBox(HWND hwnd) : Control(hwnd) {}
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

protected:
    // A combo box's dropped list tells the combo box, not the window that owns the popup.
    HWND NotifyTarget() const override { return combo_ ? combo_ : Control::NotifyTarget(); }

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
        bool selected = false;
    };
    bool Multi() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
    int Count() const { return static_cast<int>(items_.size()); }
    int Insert(int index, LPARAM value, bool sorted);
    int Find(int start, const char* text, bool exact) const;
    void SetCur(int index, bool notify);
    void ToggleAt(int index, bool notify);
    int ItemFromY(int y) const;
    int Visible() const;
    // Shortens the window to whole items; true when it did.
    bool FitWholeItems();
    void SetTop(int top);
    void EnsureVisible(int index);
    void UpdateScrollBar();
    void Notify(UINT code) { if (Style() & LBS_NOTIFY) Command(code); }
    void OnKey(UINT key);
    void ExtendedClick(int index, bool shift, bool ctrl);
    void OnChar(char c);
    int ItemHeight() const;

    std::vector<Item> items_;
    int cur_ = -1;      // the selection (single) or the caret (multiple)
    int anchor_ = -1;   // where a Shift range starts (extended selection)
    int top_ = 0;
    int itemHeight_ = 0;  // 0 = from the font
    bool tracking_ = false;
    HWND combo_ = nullptr;
    bool comboPressed_ = false;
    bool vscroll_ = false;
    bool fitting_ = false;  // inside FitWholeItems' own resize
};

}  // namespace platform::controls
