/*
 * Builds a view's run-time controls with non-throwing new, so a failed allocation gives the caller
 * a null pointer and not an exception. Arguments go to the control constructors unchecked; for a
 * label alone, the font is first looked up through the shared UI services.
 */
#include "ui/CControlFactory.h"

#include <new>

#include "ui/CGButton.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/UiServices.h"

CControlFactory::~CControlFactory() = default;

CGButton* CControlFactory::CreateButton(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    ++m_nButtons;
    return new (std::nothrow) CGButton(text, style, rect, parent, id);
}

CGEdit* CControlFactory::CreateEdit(const char* initialText, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                                    uint32_t kindWord, int notifyValue, BOOL autoComplete, int listSubKind) {
    ++m_nEdits;
    return new (std::nothrow)
        CGEdit(initialText, style, rect, parent, id, kindWord, notifyValue, autoComplete, listSubKind);
}

CGStatic* CControlFactory::CreateStatic(const char* text, DWORD style, const RECT& rect, CWnd* parent, int fontIndex,
                                        COLORREF textColour, COLORREF backColour, UINT id) {
    // Without UI services the label is still constructed, with a null font handed to it.
    ui::CUiServices* s = ui::GetUiServices();
    CFont* font = s ? s->GetAppFont(fontIndex) : nullptr;
    ++m_nStatics;
    return new (std::nothrow) CGStatic(text, style, rect, parent, font, textColour, backColour, id);
}
