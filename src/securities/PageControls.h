// The helpers the security list sheet's list pages share: their templates,
// their list buttons, a page's controls by id with their texts and states, a
// list view's selection, and the market watch the pages hand their rows to.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/framework/CWnd.h"
#include "platform/framework/DialogTemplate.h"

namespace securities {

// The template of a sheet page: a captioned child in the dialog font.
platform::fw::DialogTemplate PageTemplate(UINT id, const char* caption, int cx, int cy);

// The first market watch that is open and shown, or null.
CWnd* FirstVisibleMarketWatch();

// Sets a report list view's extended styles and its columns (title, width).
void SetUpReportList(HWND list, DWORD extendedStyle, const std::vector<std::pair<const char*, int>>& columns);

// The ids of a page's list and its four buttons.
struct ListPageIds {
    UINT list, search, selectAll, clearAll, setToMW;
};

// A base a page takes beside its window class: its list's clicks and its
// buttons' commands, and its controls (every call skips a control the template does not have).
class PageControls {
public:
    virtual ~PageControls() = default;
    virtual void OnSearch() = 0;
    virtual void OnSelectAll() = 0;
    virtual void OnClearAll() = 0;
    virtual void OnSetToMW() = 0;
    // A click (or a key, click false) on the list.
    virtual void OnListClick(bool click) = 0;

protected:
    PageControls(const CWnd& page, UINT statusId, const ListPageIds& ids)
        : m_Page(page), m_StatusId(statusId), m_Ids(ids) {}

    // Runs a click of one of the list buttons; false for any other command.
    bool OnListButton(WPARAM wParam);
    // Runs a click or a key on the list; false for any other notification.
    bool OnListNotify(LPARAM lParam);

    HWND Ctl(UINT id) const;
    // The control's text, cut to limit characters.
    std::string Text(UINT id, size_t limit) const;
    void SetStatus(const std::string& text);
    void Enable(UINT id, bool on);
    // The list view's selected rows, in order.
    std::vector<int> Selected(UINT listId) const;

private:
    const CWnd& m_Page;
    UINT m_StatusId;
    ListPageIds m_Ids;
};

}  // namespace securities
