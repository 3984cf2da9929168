/*
 * Turns a window's table of menu ids and its current state into a popup menu, and sets the grid
 * palette entries that mark changed values. TrackMenu builds the menu through BuildMenu each time
 * it is called, so ticks and greyed items follow the state passed in. Nothing is kept between
 * calls: the windows hold the state and pass it in.
 */
#include "depth/DepthMenu.h"

#include "platform/framework/CMenu.h"
#include "platform/display/Input.h"
#include "platform/framework/CWnd.h"
#include "ui/CGridCtrl.h"
#include "ui/ListWindowCommands.h"

namespace depth {

void BuildMenu(CMenu& menu, const MENU_SPEC& spec, const MENU_STATE& state) {
    using ui::ListCommand;
    // Both records are filled by position, so the order here must follow the field order of the ui
    // structs.
    const ui::LIST_COMMAND_IDS ids{spec.configId,  spec.highlightId, spec.gridLinesId, spec.headerId, spec.captionId,
                                   spec.previewId, spec.printId,     spec.exportId,    spec.copyId};
    const ui::LIST_MENU_STATE st{state.highlight,    state.gridLines,      state.header,
                                 state.captionShown, state.captionToggles, state.printing};
    std::vector<ListCommand> layout = {ListCommand::kConfig,    ListCommand::kHighlight, ListCommand::kSeparator,
                                       ListCommand::kGridLines, ListCommand::kHeader,    ListCommand::kCaption};
    std::vector<ui::LIST_MENU_ENTRY> columns;
    if (!spec.columns.empty()) layout.push_back(ListCommand::kColumns);
    // columnShown may be shorter than the column table; a column without an entry there is listed
    // as not shown.
    for (size_t i = 0; i < spec.columns.size(); ++i)
        columns.push_back({spec.columns[i].id, spec.columns[i].text, false,
                           i < state.columnShown.size() && state.columnShown[i]});
    // The preview id alone decides whether both print items appear.
    if (spec.previewId)
        layout.insert(layout.end(), {ListCommand::kSeparator, ListCommand::kPreview, ListCommand::kPrint});
    if (spec.exportId || spec.copyId) layout.push_back(ListCommand::kSeparator);
    layout.insert(layout.end(), {ListCommand::kExport, ListCommand::kCopy});
    ui::BuildListMenu(menu, ui::ListMenuEntries(layout, ids, st, columns));
}

void TrackMenu(CWnd* owner, const MENU_SPEC& spec, const MENU_STATE& state) {
    CMenu menu;
    BuildMenu(menu, spec, state);
    POINT p{};
    ::GetCursorPos(&p);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, owner);
}

void ApplyChangePalette(CGridCtrl& grid, const PALETTE_COLOURS& c, bool highlight, PaletteOff off) {
    grid.SetPaletteEntry(c.text, c.back, 0);
    if (highlight) {
        grid.SetPaletteEntry(c.pair1Text, c.pair1Back, 1);
        grid.SetPaletteEntry(c.pair2Text, c.pair2Back, 2);
        grid.SetPaletteEntry(c.text, c.back, 3);
        return;
    }
    // Cells keep their entry numbers when highlighting is turned off, so entries 1 and 2 are given
    // the same plain pair and existing marks vanish without touching a cell.
    const bool white = off == PaletteOff::kBlackOnWhite;
    const COLORREF text = white ? RGB(0, 0, 0) : c.text, back = white ? RGB(255, 255, 255) : c.back;
    grid.SetPaletteEntry(text, back, 1);
    grid.SetPaletteEntry(text, back, 2);
    // kKeepEntry3 matters only on this path; with highlighting on, entry 3 is set to the normal
    // pair for every grid.
    if (off != PaletteOff::kKeepEntry3) grid.SetPaletteEntry(text, back, 3);
}

void ToggleColumn(CGridCtrl& grid, int col, int defaultWidth) {
    // Width 0 is the only record that a column is hidden, so a column widened by hand comes back
    // at its default width.
    grid.SetColumnWidth(col, grid.GetColumnWidth(col) == 0 ? defaultWidth : 0, TRUE);
}

}  // namespace depth
