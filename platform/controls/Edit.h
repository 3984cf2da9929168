// The edit control: single-line entry (alignment, automatic horizontal
// scrolling, upper/lower case, digits only, password, read-only, a length
// limit, selection, undo, clipboard, context menu) and multi-line text that
// scrolls. It tells its parent EN_UPDATE then EN_CHANGE after each change.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace platform::controls {

class Edit : public Control {
public:
    explicit Edit(HWND hwnd);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

protected:
    bool LooksEnabled() const override { return !disabledLook_; }

private:
    enum class Source { kUser, kProgram, kSetText };
    // Replaces the selection; false when nothing could be put in (limit reached).
    bool Replace(std::string insert, Source source);
    void SetSel(int start, int end, bool scroll = true);
    int SelStart() const { return std::min(anchor_, caret_); }
    int SelEnd() const { return std::max(anchor_, caret_); }
    void MoveCaret(int pos, bool extend);
    void OnChar(UINT ch);
    void OnKeyDown(UINT key);
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    void ContextMenu(POINT screen);
    void SyncWindowText();
    void Changed();
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    std::string Shown() const;  // the text as drawn (password characters)
    int CharFromX(int x) const;
    int TextLeft() const;        // x of the first character in client coordinates
    void ScrollToCaret();
    // Multi-line: line starts and scrolling.
    std::vector<int> LineStarts() const;
    int LineOf(int pos) const;
    void SetTopLine(int line);
    void UpdateScrollBar();

    std::string text_;
    std::string cue_;  // drawn dimmed while the edit is empty and without the focus
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = 30000;
    int xOffset_ = 0;   // pixels scrolled off the left (single line)
    int topLine_ = 0;   // first visible line (multi-line)
    char passwordChar_ = '*';
    bool modified_ = false;
    bool mouseSelecting_ = false;
    bool canUndo_ = false;
    bool creating_ = false;
    bool vscroll_ = false;  // made with a vertical bar
    bool disabledLook_ = false;  // drawn disabled: set by this control's own WM_ENABLE handling
    std::string undoText_;
    int undoAnchor_ = 0;
    int undoCaret_ = 0;
    int marginLeft_ = 1;
    int marginRight_ = 1;
};

}  // namespace platform::controls
