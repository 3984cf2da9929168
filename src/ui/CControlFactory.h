// Makes a view's buttons, labels and validating edits at run time and counts
// how many of each it made. It keeps no pointer to them: the caller owns each.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

class CWnd;
class CGButton;
class CGEdit;
class CGStatic;

class CControlFactory {
public:
    CControlFactory() = default;
    virtual ~CControlFactory();

    CGButton* CreateButton(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CGEdit* CreateEdit(const char* initialText, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       uint32_t kindWord, int notifyValue, BOOL autoComplete, int listSubKind);
    // The font is the entry at fontIndex of the application font table.
    CGStatic* CreateStatic(const char* text, DWORD style, const RECT& rect, CWnd* parent, int fontIndex,
                           COLORREF textColour, COLORREF backColour, UINT id);

    int GetButtonCount() const { return m_nButtons; }
    int GetEditCount() const { return m_nEdits; }
    int GetStaticCount() const { return m_nStatics; }

private:
    // Raised before allocating, so a failed allocation still counts.
    int m_nStatics = 0;
    int m_nEdits = 0;
    int m_nButtons = 0;
};
