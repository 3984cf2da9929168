/*
 * Lets the user arrange, hide or freeze the columns of a live CGridCtrl. OnInitDialog reads the
 * grid and the mode, so SetGrid and SetFreezeMode must be called before the dialog opens. In
 * customise mode a move reaches the grid at once and OnCancel undoes it from the order saved at
 * the start, while check marks wait for OnOK. In freeze mode the check boxes act as one exclusive
 * choice, held in m_nFreezeChoice, and the grid stays untouched until OnOK.
 */
#include "ui/CCustomizeGrid.h"

#include <mutex>

#include "platform/controls/Controls.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/SysColors.h"
#include "ui/CGridCtrl.h"

BEGIN_MESSAGE_MAP(CCustomizeGrid, CDialog)
    ON_COMMAND(CCustomizeGrid::kMoveUpId, OnMoveUp)
    ON_COMMAND(CCustomizeGrid::kMoveDownId, OnMoveDown)
    ON_COMMAND(CCustomizeGrid::kColourButtonId, OnFreezeColour)
    ON_NOTIFY(LVN_ITEMCHANGED, CCustomizeGrid::kListId, OnItemChanged)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

void CCustomizeGrid::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = kTemplateId;
        t.caption = "Customize";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
        t.cx = 172;
        t.cy = 145;
        t.fontFace = "Tahoma";
        t.fontPoints = 8;
        const DWORD push = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        // The colour label and button take the place of Move Up and Move Down and start without
        // WS_VISIBLE; OnInitDialog shows the set that fits the mode.
        t.items = {
            {0xFFFF, "Static", "Select the columns you wish to hide / show.", WS_VISIBLE | SS_LEFT, 0, 7, 5, 158, 10},
            {kListId, WC_LISTVIEW, "List1",
             WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                 LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS,
             0, 7, 17, 106, 121},
            {kMoveUpId, "Button", "Move Up", push, 0, 118, 17, 47, 14},
            {kMoveDownId, "Button", "Move Down", push, 0, 118, 35, 47, 14},
            {kColourLabelId, "Static", "Freeze Color", SS_LEFT, 0, 118, 17, 47, 10},
            {kColourButtonId, "Button", "", WS_TABSTOP | BS_OWNERDRAW, 0, 118, 29, 47, 22},
            {IDOK, "Button", "OK", push | BS_DEFPUSHBUTTON, 0, 118, 106, 47, 14},
            {IDCANCEL, "Button", "Cancel", push, 0, 118, 124, 47, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CCustomizeGrid::CCustomizeGrid(CWnd* parent) : CDialog(kTemplateId, parent) { RegisterTemplate(); }

// With LVS_EX_CHECKBOXES the state image index sits in bits 12 to 15 of the item state, 1 for
// unchecked and 2 for checked: 0x2000 >> 12 gives 2.
bool CCustomizeGrid::IsChecked(int entry) const {
    return ((m_list.GetItemState(entry, LVIS_STATEIMAGEMASK) >> 12) & 0xF) == 2;
}

// The state change makes the list send LVN_ITEMCHANGED, so each call can run OnItemChanged before
// it returns.
void CCustomizeGrid::SetChecked(int entry, bool on) {
    m_list.SetItemState(entry, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CCustomizeGrid::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    CRect lr;
    m_list.GetClientRect(&lr);
    m_list.InsertColumn(0, "Column", LVCFMT_LEFT, lr.Width());
    // The check-box style goes on before the first insert, so that the state images exist when
    // SetChecked picks one.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    if (!m_pGrid) return TRUE;
    const int n = m_pGrid->GetColumnCount();
    // Column index at each display position as the dialog opens; OnCancel moves the columns back
    // by it.
    m_arStartOrder.assign(static_cast<size_t>(n), 0);
    const int f = m_pGrid->GetLeftColumnPosition();
    // Turns a list entry into a display position. In freeze mode with the leftmost visible column
    // at position 3, entry 0 stands for position 3 and entry 2 for position 5; in customise mode
    // entry and position are equal.
    m_nFirstListed = Freeze() ? f : 0;
    // SetChecked in the loop raises change notices; the flag keeps OnItemChanged from taking them
    // for a user's choice.
    m_bFilling = true;
    for (int p = 0; p < n; ++p) {
        const int c = m_pGrid->GetColumnOrder()[static_cast<size_t>(p)];
        m_arStartOrder[static_cast<size_t>(p)] = c;
        // Freeze mode leaves out the columns scrolled off to the left and the last column: with n
        // = 6 and f = 2, positions 2, 3 and 4 are listed.
        if (Freeze() && (p + 1 == n || p < f)) continue;
        const int e = m_list.InsertItem(m_list.GetItemCount(), (" " + m_pGrid->GetColumnTitle(c)).c_str());
        // A hidden column is one of width 0, so the width gives the check mark; in freeze mode
        // every entry starts unchecked.
        SetChecked(e, !Freeze() && m_pGrid->GetColumnWidth(c) > 0);
    }
    m_bFilling = false;
    auto item = [&](UINT id) { return GetDlgItem(static_cast<int>(id)); };
    if (Freeze()) {
        item(kMoveUpId)->ShowWindow(SW_HIDE);
        item(kMoveDownId)->ShowWindow(SW_HIDE);
        item(kColourButtonId)->ShowWindow(SW_SHOW);
        item(kColourButtonId)->EnableWindow(TRUE);
        item(kColourLabelId)->ShowWindow(SW_SHOW);
        m_crFreeze = m_pGrid->GetFreezeColour();
        SetDlgItemText(0xFFFF, "Select till which column you wish to freeze...");
        SetWindowText("Freeze Column");
    } else {
        item(kColourButtonId)->ShowWindow(SW_HIDE);
        item(kColourButtonId)->EnableWindow(FALSE);
        item(kColourLabelId)->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Exchanges the marked column with its neighbour, d being -1 for up and 1 for down. The grid's
// header is changed first and the list follows only after the grid's nonzero reply, so a list
// index can be used directly as a display position.
void CCustomizeGrid::MoveItem(int d) {
    if (Freeze() || !m_pGrid) return;
    const int s = static_cast<int>(m_list.SendMessage(LVM_GETSELECTIONMARK));
    const int count = m_list.GetItemCount();
    // The mark is -1 when nothing was selected. Moving up needs s of at least 1, moving down needs
    // s from 0 to count - 2, which keeps s + d inside the list.
    if (d < 0 ? s <= 0 : (s < 0 || s >= count - 1)) return;
    if (!m_pGrid->CanMoveColumn(s, s + d)) return;
    CHeaderCtrl& header = m_pGrid->GetHeader();
    const int n = m_pGrid->GetColumnCount();
    std::vector<int> order(static_cast<size_t>(n));
    header.SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(order.data()));
    std::swap(order[static_cast<size_t>(s)], order[static_cast<size_t>(s + d)]);
    header.SendMessage(HDM_SETORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(order.data()));
    // Setting the order by message is not a user drag, so the notice that ends one is sent to the
    // grid by hand.
    NMHDR nm{header.m_hWnd, static_cast<UINT_PTR>(header.GetDlgCtrlID()), NM_RELEASEDCAPTURE};
    if (m_pGrid->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm)) == 0) return;
    // Both texts and both check marks are read before the first write, which would otherwise
    // overwrite one of the pair.
    const std::string a = m_list.GetItemText(s, 0), b = m_list.GetItemText(s + d, 0);
    const bool ca = IsChecked(s), cb = IsChecked(s + d);
    m_list.SetItemText(s, 0, b.c_str());
    m_list.SetItemText(s + d, 0, a.c_str());
    SetChecked(s, cb);
    SetChecked(s + d, ca);
    // Selection and mark follow the moved entry, so pressing the button again carries the same
    // column further.
    m_list.SetItemState(s + d, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SendMessage(LVM_SETSELECTIONMARK, 0, s + d);
}

// Makes the check boxes of freeze mode exclusive and keeps m_nFreezeChoice as a display position,
// or -1 for none.
void CCustomizeGrid::OnItemChanged(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    if (!Freeze() || m_bFilling) return;
    const auto* lv = reinterpret_cast<const NMLISTVIEW*>(nm);
    if (lv->iItem < 0 || !(lv->uChanged & LVIF_STATE)) return;
    if (IsChecked(lv->iItem)) {
        const int present = m_nFreezeChoice - m_nFirstListed;
        // The new choice must be stored before the old entry is cleared, because clearing runs
        // this handler again. With m_nFirstListed 2 and choice 4, checking entry 3 stores 5 and
        // clears entry 2; the nested call compares 2 + 2 with 5 and leaves the choice alone. In
        // the other order it would reset the choice to -1.
        m_nFreezeChoice = lv->iItem + m_nFirstListed;
        if (present >= 0 && present != lv->iItem) SetChecked(present, false);
    } else if (lv->iItem + m_nFirstListed == m_nFreezeChoice) {
        m_nFreezeChoice = -1;
    }
}

void CCustomizeGrid::OnFreezeColour() {
    CColorDialog dlg(m_crFreeze, 0);
    dlg.DoModal();
    // The colour stays in the dialog until OnOK; repainting the button shows it in the swatch.
    m_crFreeze = dlg.GetColor();
    if (CWnd* b = GetDlgItem(static_cast<int>(kColourButtonId))) b->Invalidate();
}

// Paints the colour button from the outside in: caption-coloured frame, face, divider line, drop
// arrow, then the swatch filled with m_crFreeze.
void CCustomizeGrid::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id == static_cast<int>(kColourButtonId) && item) {
        CDC* dc = CDC::FromHandle(item->hDC);
        CRect r = item->rcItem;
        CBrush caption(::GetSysColor(COLOR_ACTIVECAPTION));
        CBrush* oldBrush = dc->SelectObject(&caption);
        dc->RoundRect(&r, CPoint(17, 17));
        CRect inner = r;
        inner.DeflateRect(3, 3);
        const bool down = item->itemState == ODS_SELECTED || item->itemAction == ODA_SELECT;
        CPen grey(PS_SOLID, 1, RGB(192, 192, 192));
        CBrush face(down ? RGB(192, 192, 192) : RGB(236, 235, 215));
        CPen* oldPen = dc->SelectObject(&grey);
        dc->SelectObject(&face);
        dc->RoundRect(&inner, CPoint(17, 17));
        CRect in = r;
        in.DeflateRect(2, 2);
        const int y = in.top + static_cast<int>(in.Height() / 2.3);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        dc->SelectObject(&black);
        // The divider stands 35 % of the width in from the right edge: for a width of 100 it is 35
        // pixels from the right, with the swatch on its left and the arrow on its right.
        const int lx = in.right - static_cast<int>(0.35 * in.Width());
        dc->MoveTo(lx, in.top + in.Height() / 5);
        dc->LineTo(lx, in.top + in.Height() * 4 / 5);
        CBrush blackBrush(RGB(0, 0, 0));
        dc->SelectObject(&blackBrush);
        const POINT tri[3] = {{in.right - 16, y}, {in.right - 10, y}, {in.right - 13, in.bottom - 11}};
        dc->Polygon(tri, 3);
        CBrush swatch(m_crFreeze);
        dc->SelectObject(&swatch);
        dc->Rectangle(in.left + 9, in.top + 6, in.right - 28, in.bottom - 6);
        if (item->itemAction == ODA_SELECT) {
            CPen dots(PS_DOT, 1, RGB(0, 0, 0));
            dc->SelectObject(&dots);
            dc->MoveTo(inner.left + 3, inner.top + 3);
            dc->LineTo(inner.right - 5, inner.top + 3);
            dc->LineTo(inner.right - 5, inner.bottom - 3);
            dc->LineTo(inner.left + 3, inner.bottom - 3);
            dc->LineTo(inner.left + 3, inner.top + 3);
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    CDialog::OnDrawItem(id, item);
}

// Turns the display position into a column index and asks the grid's owner, where only the answer
// 1 permits the change. A grid without the ask flag permits it straight away.
BOOL CCustomizeGrid::ConfirmVisibilityChange(int pos) {
    if (!m_pGrid->GetAskColumnToggle()) return TRUE;
    const int c = m_pGrid->GetColumnOrder()[static_cast<size_t>(pos)];
    return m_pGrid->NotifyOwner(CGridCtrl::kCodeColumnToggle, m_pGrid->GetNotifyRecord().value, c, 0, 0) == 1;
}

void CCustomizeGrid::OnOK() {
    if (m_pGrid) {
        if (!Freeze()) {
            for (int i = 0; i < m_list.GetItemCount(); ++i) {
                // Showing and hiding are done by width, so an entry whose width may not change is
                // passed over.
                if (!m_pGrid->CanResizeColumn(i)) continue;
                const int c = m_pGrid->GetColumnOrder()[static_cast<size_t>(i)];
                const bool checked = IsChecked(i);
                const int w = m_pGrid->GetColumnWidth(c);
                // Acts only where check mark and width disagree. Width 80 and unchecked becomes 0;
                // width 0 and checked becomes the auto-sized width plus 4; width 80 and checked
                // keeps the user's width.
                if ((!checked && w > 0) || (checked && w <= 0)) {
                    if (ConfirmVisibilityChange(i))
                        m_pGrid->SetColumnWidth(c, checked ? m_pGrid->AutoSizeColumn(c, 2) + 4 : 0, TRUE);
                }
            }
        } else if (m_nFreezeChoice != -1) {
            // Colour and frozen column go together: with no entry checked, a newly picked colour
            // is dropped too.
            m_pGrid->SetFrozenColumns(m_nFreezeChoice);
            m_pGrid->SetFreezeColour(m_crFreeze);
        }
    }
    CDialog::OnOK();
}

void CCustomizeGrid::OnCancel() {
    // Freeze mode moves no columns, so there is nothing to put back.
    if (m_pGrid && !Freeze())
        for (size_t p = 0; p < m_arStartOrder.size(); ++p) m_pGrid->MoveColumn(m_arStartOrder[p], static_cast<int>(p));
    CDialog::OnCancel();
}
