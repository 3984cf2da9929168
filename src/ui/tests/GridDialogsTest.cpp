// The grid's column chooser in both modes, and the divider that keeps a row
// selection on one side of a split grid.
#include "GridTestSupport.h"
#include "platform/display/Display.h"
#include "ui/CCustomizeGrid.h"
#include "ui/CGridDivider.h"

using namespace gridtest;

namespace {

// Holds a 4 by 6 grid with named columns that the chooser tests open dialogs on. Column numbers in
// the checks below are indexes into titles, so Expiry is 1 and LTP is 4 wherever the columns are
// moved.
struct GridDialogs : GridTest {
    std::unique_ptr<CGridCtrl> grid;
    void SetUp() override {
        GridTest::SetUp();
        grid = Make(4, 6);
        const char* titles[] = {"Symbol", "Expiry", "Bid", "Ask", "LTP", "Volume"};
        for (int c = 0; c < 6; ++c) grid->SetColumnTitle(c, titles[c]);
        Fill(*grid);
        // Set once more after Fill, so the lists below show these names whatever Fill leaves in
        // the titles.
        for (int c = 0; c < 6; ++c) grid->SetColumnTitle(c, titles[c]);
    }
    // The grid goes first, while what the base fixture set up still stands. Left to the member's
    // destructor, it would be destroyed only after GridTest::TearDown.
    void TearDown() override {
        grid.reset();
        GridTest::TearDown();
    }
    // Opens the chooser modeless, so a test can call its handlers directly and go on reading it.
    // The grid and the mode are set before Create. The caller owns the dialog, and gets it even
    // when the Create check fails.
    std::unique_ptr<CCustomizeGrid> Open(bool freeze) {
        auto d = std::make_unique<CCustomizeGrid>();
        d->SetGrid(grid.get());
        if (freeze) d->SetFreezeMode(1);
        EXPECT_TRUE(d->Create(CCustomizeGrid::kTemplateId, &view));
        d->ShowWindow(SW_SHOW);
        return d;
    }
    // Gives one string per list row in display order: the row's text, then + when checked or -
    // when not. A hidden Expiry reads " Expiry-"; the leading space belongs to the list's own
    // text.
    static std::vector<std::string> Entries(CCustomizeGrid& d) {
        std::vector<std::string> e;
        for (int i = 0; i < d.GetList().GetItemCount(); ++i)
            e.push_back(d.GetList().GetItemText(i, 0) + (d.IsChecked(i) ? "+" : "-"));
        return e;
    }
    // Sets the item state and the selection mark, which a list view keeps apart: moving the mark
    // alone selects nothing.
    static void Select(CCustomizeGrid& d, int i) {
        d.GetList().SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        d.GetList().SendMessage(LVM_SETSELECTIONMARK, 0, i);
    }
};

TEST_F(GridDialogs, CustomizeListsEveryColumnMovesLiveAndCancelRestores) {
    grid->SetColumnWidth(4, 0);
    // Moves Volume to position 1 before the dialog opens, so the order to restore is 0, 5, 1, 2,
    // 3, 4 and not the plain column order. The list has to follow positions, and the hidden LTP
    // has to appear in it unchecked.
    grid->MoveColumn(5, 1);
    auto d = Open(false);
    EXPECT_EQ(Entries(*d), (std::vector<std::string>{" Symbol+", " Volume+", " Expiry+", " Bid+", " Ask+", " LTP-"}));
    Select(*d, 1);
    // Volume changes places with Expiry in the grid at once, before any OK.
    d->OnMoveDown();
    EXPECT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 1, 5, 2, 3, 4}));
    EXPECT_EQ(d->GetList().GetItemText(2, 0), " Volume");
    // Down to position 3 and back up to 2. This ends in the same order only if the selection
    // travels with the moved entry; if it stayed on row 1, the two calls would move other columns.
    d->OnMoveDown();
    d->OnMoveUp();
    Select(*d, 0);
    d->OnMoveUp();  // the first entry does not move up
    EXPECT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 1, 5, 2, 3, 4}));
    // Cancel goes back to the order found at opening, so the move made before Open stays.
    d->OnCancel();
    EXPECT_EQ(grid->GetColumnOrder(), (std::vector<int>{0, 5, 1, 2, 3, 4}));
}

TEST_F(GridDialogs, CustomizeOkShowsAndHidesAskingTheOwner) {
    grid->SetColumnWidth(4, 0);
    auto d = Open(false);
    // Pending messages and painting are finished first, so the composed picture shows the complete
    // dialog.
    uitest::PumpPending();
    d->UpdateWindow();
    auto picture = platform::display::Compose(d->m_hWnd);
    ASSERT_TRUE(picture);
    uitest::ExpectGolden(*picture, "grid_customize.png");
    d->SetChecked(4, true);   // LTP shown again
    d->SetChecked(1, false);  // Expiry hidden, but the owner refuses
    // The owner answers 0 to refuse a toggle and 1 to allow it. The notification's flag holds the
    // column, so only Expiry, column 1, is refused.
    view.answer = [](const CTRL_NOTIFY& n) -> LRESULT {
        return n.hdr.code == CGridCtrl::kCodeColumnToggle && n.flag == 1 ? 0 : 1;
    };
    d->OnOK();
    // LTP came from width 0, so OK gives it the measured width plus 4.
    EXPECT_EQ(grid->GetColumnWidth(4), grid->AutoSizeColumn(4, 2) + 4);
    EXPECT_EQ(grid->GetColumnWidth(1), 72);
    // Only the two entries whose check changed are asked about; the four others send nothing.
    EXPECT_EQ(view.Count(CGridCtrl::kCodeColumnToggle), 2);
}

TEST_F(GridDialogs, FreezeModeKeepsOneChoiceAndFreezesOnOk) {
    grid->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);  // the first column scrolled out
    grid->SendMessage(WM_HSCROLL, SB_LEFT, 0);
    auto d = Open(true);
    std::string caption;
    d->GetWindowText(caption);
    EXPECT_EQ(caption, "Freeze Column");
    EXPECT_EQ(Entries(*d), (std::vector<std::string>{" Symbol-", " Expiry-", " Bid-", " Ask-", " LTP-"}));  // never the last
    EXPECT_FALSE(d->GetDlgItem(CCustomizeGrid::kMoveUpId)->IsWindowVisible());
    EXPECT_TRUE(d->GetDlgItem(CCustomizeGrid::kColourButtonId)->IsWindowVisible());
    d->SetChecked(1, true);
    // The second check takes over from the first: Expiry was on, and afterwards Ask is the only
    // entry with a +.
    d->SetChecked(3, true);
    uitest::PumpPending();
    EXPECT_EQ(Entries(*d), (std::vector<std::string>{" Symbol-", " Expiry-", " Bid-", " Ask+", " LTP-"}));
    EXPECT_EQ(d->GetFreezeChoice(), 3);
    d->UpdateWindow();
    auto picture = platform::display::Compose(d->m_hWnd);
    ASSERT_TRUE(picture);
    uitest::ExpectGolden(*picture, "grid_freeze_dialog.png");
    d->OnOK();
    EXPECT_TRUE(grid->IsFrozen());
    // The choice names the last frozen column, so choosing 3 freezes columns 0 to 3 and leaves 4
    // as the first free one.
    EXPECT_EQ(grid->GetFirstFreeColumn(), 4);

    // The grid must start the second run unfrozen, or the last check could not tell whether that
    // OK froze anything.
    grid->Unfreeze();
    auto e = Open(true);
    e->SetChecked(2, true);
    // Unchecking the chosen entry takes the choice back to -1, and OK then leaves the grid
    // unfrozen.
    e->SetChecked(2, false);
    EXPECT_EQ(e->GetFreezeChoice(), -1);
    e->OnOK();
    EXPECT_FALSE(grid->IsFrozen());
}

// Runs a step from inside the modal loop the test starts next: posted to a
// hidden window, it posts itself again until the step answers true (bounded).
class CModalStep : public CWnd {
public:
    std::function<bool()> step;
    int runs = 0;
    // Call this before the call that blocks. The message waits in the queue until the modal loop
    // dispatches it, and the count starts afresh for each step.
    void Post(std::function<bool()> s) {
        step = std::move(s);
        runs = 0;
        PostMessage(WM_APP);
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_APP) return CWnd::WindowProc(msg, w, l);
        // A false answer posts the next try only after the step has returned, so a step is not
        // entered twice at once. A true answer or the 200th false one empties step, which also
        // releases what the step captured.
        if (step && !step() && ++runs < 200) PostMessage(WM_APP);
        else step = nullptr;
        return 0;
    }
};

// The open modal column chooser, once its loop runs.
CCustomizeGrid* OpenChooser() { return dynamic_cast<CCustomizeGrid*>(CWnd::FromHandlePermanent(::GetActiveWindow())); }

// The column menu tracked from the keyboard, its column items, and commands
// 71 and 72 running the chooser modally: OK applies, Cancel keeps the grid.
TEST_F(GridDialogs, ColumnMenuChoicesAndTheChooserRunModally) {
    CModalStep steps;
    ASSERT_TRUE(steps.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    grid->SetMenuOption(1);
    grid->EnableSizeToFit(0);
    // The keys are posted before the menu opens, because ShowColumnMenu blocks while the menu
    // tracks; the menu's loop then takes them from the queue, with Return making the choice. The
    // pump afterwards handles whatever is still queued before the checks run.
    auto choose = [&](std::initializer_list<UINT> keys) {
        for (UINT k : keys) grid->PostMessage(WM_KEYDOWN, k, 1);
        grid->PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        grid->ShowColumnMenu();
        uitest::PumpPending();
    };
    choose({VK_DOWN, VK_DOWN});  // "&2   Expiry": hidden
    // Below 1 counts as hidden, which covers a width of 0 as well as a negative one.
    EXPECT_LT(grid->GetColumnWidth(1), 1);
    EXPECT_TRUE(::IsWindowEnabled(view.m_hWnd));

    // "Customize...": Ask hidden, then OK.
    std::vector<std::string> shown;
    std::string caption;
    steps.Post([&] {
        CCustomizeGrid* d = OpenChooser();
        // Until the chooser is the active window there is nothing to act on, so the step asks to
        // be run again.
        if (!d) return false;
        d->GetWindowText(caption);
        // Copied out here because the dialog is closed by the time the test can compare.
        shown = Entries(*d);
        d->SetChecked(3, false);
        d->SendMessage(WM_COMMAND, IDOK);
        return true;
    });
    // Up from a fresh menu wraps to the last item, the freeze one, and a second Up reaches
    // "Customize..." above it.
    choose({VK_UP, VK_UP});
    EXPECT_FALSE(steps.step);  // the step ran inside the modal loop
    EXPECT_EQ(caption, "Customize");
    EXPECT_EQ(shown, (std::vector<std::string>{" Symbol+", " Expiry-", " Bid+", " Ask+", " LTP+", " Volume+"}));
    EXPECT_LT(grid->GetColumnWidth(3), 1);

    // "Freeze Column...": the chooser in freeze mode; Cancel freezes nothing.
    steps.Post([&] {
        CCustomizeGrid* d = OpenChooser();
        if (!d) return false;
        d->GetWindowText(caption);
        d->SetChecked(0, true);
        d->SendMessage(WM_COMMAND, IDCANCEL);
        return true;
    });
    choose({VK_UP});
    EXPECT_EQ(caption, "Freeze Column");
    EXPECT_FALSE(grid->IsFrozen());
    // Again with OK: frozen up to Symbol; the item then unfreezes without a dialog.
    steps.Post([&] {
        CCustomizeGrid* d = OpenChooser();
        if (!d) return false;
        d->SetChecked(0, true);
        d->SendMessage(WM_COMMAND, IDOK);
        return true;
    });
    choose({VK_UP});
    EXPECT_TRUE(grid->IsFrozen());
    EXPECT_EQ(grid->BuildColumnMenu().back().label, "Unfreeze Column...");
    // No step is posted for this choice: the item unfreezes directly, so there is no dialog to
    // close.
    choose({VK_UP});
    EXPECT_FALSE(grid->IsFrozen());
    EXPECT_TRUE(::IsWindowEnabled(view.m_hWnd));  // the owner is enabled again after each run
    steps.DestroyWindow();
}

TEST_F(GridDialogs, FreezeModeSkipsColumnsScrolledOutLeft) {
    // Six columns of 73 pixels need 438, so at a width of 300 the grid can scroll one column to
    // the right.
    grid->MoveWindow(0, 0, 300, 200);
    grid->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    ASSERT_EQ(grid->GetLeftColumnPosition(), 1);
    auto d = Open(true);
    // Of six columns, Symbol is scrolled out and the last is not offered, which leaves four. List
    // row 0 is therefore column 1, and the choice below reports the column, not the row.
    EXPECT_EQ(d->GetList().GetItemCount(), 4);
    EXPECT_EQ(d->GetList().GetItemText(0, 0), " Expiry");
    d->SetChecked(0, true);
    EXPECT_EQ(d->GetFreezeChoice(), 1);
}

struct Divider : GridTest {};

TEST_F(Divider, SidesTabAndArrows) {
    auto g = Make(10, 19);
    CGridDivider div;
    // Columns 0 to 8 form side 1 and 10 to 18 form side 2; column 9 between them belongs to
    // neither.
    div.Attach(g.get(), 0, 8, 10, 18);
    EXPECT_EQ(div.GetSide(), 1);
    CTRL_NOTIFY n{};
    int handled = -1, action = -1;
    // In a click notification value is the row and flag the column, so this is row 5 on the right
    // side.
    n.value = 5;
    n.flag = 12;
    div.OnGridClick(&n, &handled, &action);
    EXPECT_EQ(div.GetSide(), 2);
    EXPECT_EQ(g->GetSelectedRow(), 5);
    n.value = 7;
    n.flag = 9;  // the strike: on neither side
    div.OnGridClick(&n, &handled, &action);
    EXPECT_EQ(g->GetSelectedRow(), 5);
    EXPECT_EQ(div.GetSide(), 2);

    // The key state must be pumped through before the handler is called directly, so that it sees
    // Shift as down.
    platform::display::InjectKey(VK_SHIFT, true);
    uitest::PumpPending();
    n.y = VK_TAB;
    div.OnGridKey(&n, &handled, &action);
    platform::display::InjectKey(VK_SHIFT, false);
    uitest::PumpPending();
    EXPECT_EQ(div.GetSide(), 1);
    EXPECT_EQ(g->GetSelectedRow(), 5);
    EXPECT_EQ(handled, 1);
    div.OnGridKey(&n, &handled, &action);  // Tab: to the right side at the same row
    EXPECT_EQ(div.GetSide(), 2);
    EXPECT_EQ(div.GetRightRow(), 5);
    div.OnGridKey(&n, &handled, &action);  // Tab out of the right side
    // Leaving the right side forward clears both the side and the grid's selection, and the action
    // asks the owner to move the focus on.
    EXPECT_EQ(div.GetSide(), 0);
    EXPECT_EQ(action, CGridDivider::kFocusNext);
    EXPECT_EQ(g->GetSelectionMode(), 0);

    div.Select(1, 0, 1);
    n.y = VK_UP;
    div.OnGridKey(&n, &handled, &action);
    EXPECT_EQ(div.GetLeftRow(), 0);  // Up on row 0 leaves it
    div.SelectLastRow();
    n.y = VK_DOWN;
    div.OnGridKey(&n, &handled, &action);
    EXPECT_EQ(div.GetLeftRow(), 9);
    struct KeyAction {
        UINT key;
        int action;
    };
    // The X comes last on purpose: the 7 left by Page Down has to be overwritten with 0 for a key
    // without an action.
    for (auto [key, a] : {KeyAction{VK_ESCAPE, 3}, KeyAction{VK_HOME, 4}, KeyAction{VK_END, 5},
                          KeyAction{VK_PRIOR, 6}, KeyAction{VK_NEXT, 7}, KeyAction{'X', 0}}) {
        n.y = key;
        div.OnGridKey(&n, &handled, &action);
        EXPECT_EQ(action, a) << key;
    }
    // The frame covers only the side's columns.
    const CRect frame = g->GetSelFrame();
    EXPECT_EQ(frame.left, 0);
    // Nine columns of 72 pixels plus a 1 pixel line each, 657 in all, although the grid has 19
    // columns.
    EXPECT_EQ(frame.right, 9 * 73);

    // With no rows there is no last row to select, and the selection stays at -1.
    auto empty = Make(0, 19);
    CGridDivider none;
    none.Attach(empty.get(), 0, 8, 10, 18);
    none.SelectLastRow();
    EXPECT_EQ(empty->GetSelectedRow(), -1);
}

}  // namespace

#include "platform/controls/BarDefs.h"
#include "platform/framework/ControlBar.h"
#include "platform/sys/StringTable.h"
#include "ui/CCustomizeToolbarDialog.h"

namespace {

// A bar whose window is the toolbar control.
struct CTestBar : CControlBar {};

// Builds a toolbar of seven buttons: two separators with id 0 at indexes 1 and 5, a hidden Net
// position at 4, and a Help button without the customisable mark at the end. As Help is last, a
// list row and a button index are the same number until something is moved.
struct ToolbarDialog : GridTest {
    CTestBar bar;
    void SetUp() override {
        GridTest::SetUp();
        ASSERT_TRUE(bar.CreateEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT,
                                 CRect(0, 0, 400, 28), &view, AFX_IDW_TOOLBAR));
        const int ids[] = {32771, 0, 32772, 32773, 32774, 0, 32775};
        const char* texts[] = {"Open\nOpen a market watch", "", "Buy\nBuy order entry", "Sell\nSell order entry",
                               "Status\nNet position", "", "Help"};
        std::vector<TBBUTTON> buttons;
        for (int i = 0; i < 7; ++i) {
            TBBUTTON b{};
            b.idCommand = ids[i];
            b.iBitmap = ids[i] ? i : 0;
            b.fsState = TBSTATE_ENABLED | (ids[i] == 32774 ? TBSTATE_HIDDEN : 0);
            b.fsStyle = static_cast<BYTE>(ids[i] ? BTNS_BUTTON : BTNS_SEP);
            b.dwData = ids[i] == 32775 ? 0 : CCustomizeToolbarDialog::kCustomisable;  // Help is not listed
            buttons.push_back(b);
            // The dialog lists the part after the line break, so 32771 appears as "Open a market
            // watch".
            if (ids[i]) platform::AddTestString(static_cast<UINT>(ids[i]), texts[i]);
        }
        // The control has to know the size of the structure before buttons are added.
        bar.SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        bar.SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    }
    void TearDown() override {
        // The strings are registered outside the fixture and would otherwise still be there for
        // later tests.
        platform::ClearTestStrings();
        GridTest::TearDown();
    }
    // Reads the command ids back by index from the control itself; a separator shows as 0.
    std::vector<int> Order() {
        std::vector<int> o;
        const int n = static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT));
        for (int i = 0; i < n; ++i) {
            TBBUTTON b{};
            bar.SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
            o.push_back(b.idCommand);
        }
        return o;
    }
    std::unique_ptr<CCustomizeToolbarDialog> Open() {
        auto d = std::make_unique<CCustomizeToolbarDialog>();
        d->SetToolBar(&bar);
        EXPECT_TRUE(d->Create(CCustomizeToolbarDialog::kTemplateId, &view));
        d->ShowWindow(SW_SHOW);
        return d;
    }
};

TEST_F(ToolbarDialog, ListsCustomisableButtonsMovesTheirOwnAndCancelRestores) {
    auto d = Open();
    std::vector<std::string> entries;
    for (int i = 0; i < d->GetList().GetItemCount(); ++i)
        entries.push_back(d->GetList().GetItemText(i, 0) + (d->IsChecked(i) ? "+" : "-"));
    EXPECT_EQ(entries, (std::vector<std::string>{" Open a market watch+", " -------+", " Buy order entry+",
                                                 " Sell order entry+", " Net position-", " -------+"}));
    EXPECT_EQ(d->IsDlgButtonChecked(CCustomizeToolbarDialog::kFlatLookId), static_cast<UINT>(BST_CHECKED));
    uitest::PumpPending();
    d->UpdateWindow();
    auto picture = platform::display::Compose(d->m_hWnd);
    ASSERT_TRUE(picture);
    uitest::ExpectGolden(*picture, "toolbar_customize.png");

    d->Select(3);  // Sell up past Buy
    d->OnMoveUp();
    // The move reaches the toolbar at once: Sell and Buy change places at indexes 2 and 3, and the
    // separators keep theirs.
    EXPECT_EQ(Order(), (std::vector<int>{32771, 0, 32773, 32772, 32774, 0, 32775}));
    d->Select(4);  // Net position down past the second separator, over the unlisted Help
    d->OnMoveDown();
    EXPECT_EQ(Order(), (std::vector<int>{32771, 0, 32773, 32772, 0, 32774, 32775}));
    d->OnCancel();
    EXPECT_EQ(Order(), (std::vector<int>{32771, 0, 32772, 32773, 32774, 0, 32775}));
}

// The dialog's modal run on a frame's docked CToolBar: OK applies the look
// and lays the bar out again at its side.
TEST_F(ToolbarDialog, ModalRunOnADockedFrameToolBar) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    auto* main = new CToolBar;
    ASSERT_TRUE(main->CreateEx(frame, TBSTYLE_FLAT | CCS_ADJUSTABLE, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    const UINT ids[] = {32771, 0, 32772, 32773};
    main->SetButtons(ids, 4);
    // Only 32771 and 32773 are marked here. The separator is listed all the same, while the
    // unmarked 32772 is left out.
    for (UINT id : {32771u, 32773u}) {
        TBBUTTONINFO info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_LPARAM;
        info.lParam = CCustomizeToolbarDialog::kCustomisable;
        main->SendMessage(TB_SETBUTTONINFO, id, reinterpret_cast<LPARAM>(&info));
    }
    // Both the bar and the frame have to allow a side before the bar can be docked there.
    main->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    frame->DockControlBar(main);
    CModalStep steps;
    ASSERT_TRUE(steps.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    std::vector<std::string> entries;
    steps.Post([&] {
        auto* d = dynamic_cast<CCustomizeToolbarDialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (!d) return false;
        for (int i = 0; i < d->GetList().GetItemCount(); ++i) entries.push_back(d->GetList().GetItemText(i, 0));
        // Row 2 of the list is Sell, which is button 3 on the bar because 32772 is not listed.
        d->SetChecked(2, false);
        d->CheckRadioButton(CCustomizeToolbarDialog::k3dLookId, CCustomizeToolbarDialog::kFlatLookId,
                            CCustomizeToolbarDialog::k3dLookId);
        d->SendMessage(WM_COMMAND, IDOK);
        return true;
    });
    CCustomizeToolbarDialog dialog;
    dialog.SetToolBar(main);
    // The step posted above runs inside this call and ends it; the captured entries are compared
    // once it has returned.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(entries, (std::vector<std::string>{" Open a market watch", " -------", " Sell order entry"}));
    EXPECT_TRUE(main->SendMessage(TB_ISBUTTONHIDDEN, 32773));
    EXPECT_FALSE(main->SendMessage(TB_ISBUTTONHIDDEN, 32772));  // not listed, never hidden
    EXPECT_EQ(main->GetStyle() & TBSTYLE_FLAT, 0u);
    EXPECT_FALSE(main->IsFloating());
    EXPECT_EQ(main->GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_TOP));
    steps.DestroyWindow();
    // The bar is destroyed and deleted by hand while its frame still exists. The frame gets no
    // delete, since a framework frame window deletes itself when its window is destroyed.
    main->DestroyWindow();
    delete main;
    frame->DestroyWindow();
}

TEST_F(ToolbarDialog, OkShowsAndHidesEachEntrysButtonAndSetsTheLook) {
    auto d = Open();
    d->SetChecked(4, true);   // Net position shown again
    // Both separators have id 0, so a lookup by id could not tell them apart; the dialog has to
    // reach this one by its index.
    d->SetChecked(5, false);  // the second separator hidden by its place
    d->SetChecked(2, false);
    d->CheckRadioButton(CCustomizeToolbarDialog::k3dLookId, CCustomizeToolbarDialog::kFlatLookId,
                        CCustomizeToolbarDialog::k3dLookId);
    d->OnOK();
    auto hidden = [&](int i) {
        TBBUTTON b{};
        bar.SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
        return (b.fsState & TBSTATE_HIDDEN) != 0;
    };
    EXPECT_FALSE(hidden(4));
    EXPECT_TRUE(hidden(5));
    EXPECT_FALSE(hidden(1));  // the first separator keeps its state
    EXPECT_TRUE(hidden(2));
    EXPECT_FALSE(hidden(6));
    EXPECT_EQ(bar.GetStyle() & TBSTYLE_FLAT, 0u);
}

}  // namespace
