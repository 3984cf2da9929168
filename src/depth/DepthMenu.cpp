#include "depth/DepthMenu.h"

#include "platform/framework/CMenu.h"
#include "platform/display/Input.h"
#include "platform/framework/CWnd.h"
#include "ui/CGridCtrl.h"

namespace depth {

void BuildMenu(CMenu& menu, const MENU_SPEC& spec, const MENU_STATE& state) {
    menu.CreatePopupMenu();
    if (spec.configId) menu.AppendMenu(MF_STRING, spec.configId, "System Config&uration");
    menu.AppendMenu(MF_STRING, spec.highlightId, state.highlight ? "Disable &HighLight" : "Enable &HighLight");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, spec.gridLinesId, state.gridLines ? "Hide &Grid Lines" : "Show &Grid Lines");
    if (spec.headerId) menu.AppendMenu(MF_STRING, spec.headerId, state.header ? "Hide &Header" : "Show &Header");
    if (spec.captionId && state.captionToggles)
        menu.AppendMenu(MF_STRING, spec.captionId, state.captionShown ? "Hide &Caption" : "Show &Caption");
    if (!spec.columns.empty()) {
        CMenu columns;
        columns.CreatePopupMenu();
        for (size_t i = 0; i < spec.columns.size(); ++i) {
            const bool shown = i < state.columnShown.size() && state.columnShown[i];
            columns.AppendMenu(MF_STRING | (shown ? MF_CHECKED : MF_UNCHECKED), spec.columns[i].id,
                               spec.columns[i].text);
        }
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(columns.Detach()), "&Columns Visible");
    }
    if (spec.previewId) {
        menu.AppendMenu(MF_SEPARATOR, 0, "");
        const UINT grey = state.printing ? MF_GRAYED : MF_ENABLED;
        menu.AppendMenu(MF_STRING | grey, spec.previewId, "Print P&review");
        menu.AppendMenu(MF_STRING | grey, spec.printId, "&Print");
    }
    if (spec.exportId || spec.copyId) menu.AppendMenu(MF_SEPARATOR, 0, "");
    if (spec.exportId) menu.AppendMenu(MF_STRING, spec.exportId, "&Export");
    if (spec.copyId) menu.AppendMenu(MF_STRING, spec.copyId, "&Copy");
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
    const bool white = off == PaletteOff::kBlackOnWhite;
    const COLORREF text = white ? RGB(0, 0, 0) : c.text, back = white ? RGB(255, 255, 255) : c.back;
    grid.SetPaletteEntry(text, back, 1);
    grid.SetPaletteEntry(text, back, 2);
    if (off != PaletteOff::kKeepEntry3) grid.SetPaletteEntry(text, back, 3);
}

void ToggleColumn(CGridCtrl& grid, int col, int defaultWidth) {
    grid.SetColumnWidth(col, grid.GetColumnWidth(col) == 0 ? defaultWidth : 0, TRUE);
}

}  // namespace depth
