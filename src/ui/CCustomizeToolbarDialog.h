// The modal dialog in which the user chooses which buttons of the main
// frame's toolbar show, in which order (moves apply at once) and whether the
// bar looks flat or raised. It speaks the toolbar control's TB_ messages to
// the main frame's bar.
#pragma once

#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

class CControlBar;

class CCustomizeToolbarDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 130;
    static constexpr UINT kListId = 1033;
    static constexpr UINT k3dLookId = 1031;
    static constexpr UINT kFlatLookId = 1032;
    static constexpr UINT kMoveUpId = 3;
    static constexpr UINT kMoveDownId = 5;
    static constexpr DWORD_PTR kCustomisable = 1u << 30;  // dwData bit of a listed button

    explicit CCustomizeToolbarDialog(CWnd* parent = nullptr);
    static void RegisterTemplate();
    // The bar worked on; without one, the main frame's AFX_IDW_TOOLBAR.
    void SetToolBar(CControlBar* bar) { m_pBar = bar; }

    CListCtrl& GetList() { return m_list; }
    bool IsChecked(int entry) const;
    void SetChecked(int entry, bool on);
    void Select(int entry);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void MoveItem(int d);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnMoveUp() { MoveItem(-1); }
    afx_msg void OnMoveDown() { MoveItem(1); }
    DECLARE_MESSAGE_MAP()

private:
    CControlBar* Bar() const;
    LRESULT Tb(UINT msg, WPARAM w = 0, LPARAM l = 0) const;
    int IndexOfTag(int tag) const;

    // The bar's buttons in order, each by a tag: its command id, or for a
    // separator minus (its place when the dialog opened + 1), so that every
    // entry keeps its own button through the moves.
    std::vector<int> m_arStartOrder;  // command ids at each position (0 for a separator)
    std::vector<int> m_arTags;        // present order
    std::vector<int> m_arEntryTag;    // per list entry
    CListCtrl m_list;
    CControlBar* m_pBar = nullptr;
};
