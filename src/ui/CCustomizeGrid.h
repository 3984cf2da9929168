// The modal column chooser of a grid: in its customise mode a check-box list
// of the columns in display order (checked = shown) with Move Up and Move
// Down working on the live grid; in its freeze mode the column up to which
// the grid freezes and the colour of the freeze line.
#pragma once

#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

class CGridCtrl;

class CCustomizeGrid : public CDialog {
public:
    static constexpr UINT kTemplateId = 154;
    static constexpr UINT kListId = 1048;
    static constexpr UINT kColourButtonId = 1050;
    static constexpr UINT kColourLabelId = 1119;
    static constexpr UINT kMoveUpId = 3;
    static constexpr UINT kMoveDownId = 5;

    explicit CCustomizeGrid(CWnd* parent = nullptr);
    // Makes template 154 known (once); the constructor does it too.
    static void RegisterTemplate();

    void SetGrid(CGridCtrl* grid) { m_pGrid = grid; }
    void SetFreezeMode(int mode) { m_nMode = static_cast<uint8_t>(mode); }
    int GetFreezeChoice() const { return m_nFreezeChoice; }
    COLORREF GetFreezeColour() const { return m_crFreeze; }
    CListCtrl& GetList() { return m_list; }
    bool IsChecked(int entry) const;
    void SetChecked(int entry, bool on);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void MoveItem(int d);
    BOOL ConfirmVisibilityChange(int pos);

    afx_msg void OnMoveUp() { MoveItem(-1); }
    afx_msg void OnMoveDown() { MoveItem(1); }
    afx_msg void OnItemChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnFreezeColour();
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    bool Freeze() const { return (m_nMode & 1) != 0; }

    CGridCtrl* m_pGrid = nullptr;
    std::vector<int> m_arStartOrder;
    int m_nMode = 0;
    int m_nFreezeChoice = -1;
    COLORREF m_crFreeze = 0;
    CListCtrl m_list;
    int m_nFirstListed = 0;  // display position of the first entry (freeze mode lists from the first visible column)
    bool m_bFilling = false;
};
