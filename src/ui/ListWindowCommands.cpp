#include "ui/ListWindowCommands.h"

#include "platform/display/Input.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CWnd.h"

namespace ui {
namespace {

// One shared command: its window id, the text while its state is on (or the
// only text), the text while off, and whether printing greys it.
struct LIST_COMMAND {
    ListCommand command;
    UINT LIST_COMMAND_IDS::*id;
    const char* onText;
    const char* offText;
    bool LIST_MENU_STATE::*on;
    bool greyedWhilePrinting;
};

constexpr LIST_COMMAND kTable[] = {
    {ListCommand::kConfig, &LIST_COMMAND_IDS::config, "System Config&uration", nullptr, nullptr, false},
    {ListCommand::kHighlight, &LIST_COMMAND_IDS::highlight, "Disable &HighLight", "Enable &HighLight",
     &LIST_MENU_STATE::highlight, false},
    {ListCommand::kGridLines, &LIST_COMMAND_IDS::gridLines, "Hide &Grid Lines", "Show &Grid Lines",
     &LIST_MENU_STATE::gridLines, false},
    {ListCommand::kHeader, &LIST_COMMAND_IDS::header, "Hide &Header", "Show &Header", &LIST_MENU_STATE::header, false},
    {ListCommand::kCaption, &LIST_COMMAND_IDS::caption, "Hide &Caption", "Show &Caption", &LIST_MENU_STATE::caption,
     false},
    {ListCommand::kPreview, &LIST_COMMAND_IDS::preview, "Print P&review", nullptr, nullptr, true},
    {ListCommand::kPrint, &LIST_COMMAND_IDS::print, "&Print", nullptr, nullptr, true},
    {ListCommand::kExport, &LIST_COMMAND_IDS::exportId, "&Export", nullptr, nullptr, false},
    {ListCommand::kCopy, &LIST_COMMAND_IDS::copy, "&Copy", nullptr, nullptr, false},
};

const LIST_COMMAND* Find(ListCommand command) {
    for (const LIST_COMMAND& c : kTable)
        if (c.command == command) return &c;
    return nullptr;
}

}  // namespace

std::vector<LIST_MENU_ENTRY> ListMenuEntries(const std::vector<ListCommand>& layout, const LIST_COMMAND_IDS& ids,
                                             const LIST_MENU_STATE& state,
                                             const std::vector<LIST_MENU_ENTRY>& columns) {
    std::vector<LIST_MENU_ENTRY> out;
    for (ListCommand place : layout) {
        if (place == ListCommand::kSeparator) {
            out.push_back({});
            continue;
        }
        if (place == ListCommand::kColumns) {
            out.push_back({0, "&Columns Visible"});
            for (LIST_MENU_ENTRY e : columns) {
                e.inColumns = true;
                out.push_back(std::move(e));
            }
            continue;
        }
        const LIST_COMMAND* c = Find(place);
        if (!c || ids.*(c->id) == 0) continue;
        if (place == ListCommand::kCaption && !state.captionToggles) continue;
        const bool on = c->on == nullptr || state.*(c->on);
        LIST_MENU_ENTRY e;
        e.command = ids.*(c->id);
        e.text = on ? c->onText : c->offText;
        e.greyed = c->greyedWhilePrinting && state.printing;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ListCommand> ListLayout(std::vector<ListCommand> head) {
    using enum ListCommand;
    head.insert(head.end(), {kSeparator, kPreview, kPrint, kSeparator, kExport, kCopy});
    return head;
}

void BuildListMenu(CMenu& menu, const std::vector<LIST_MENU_ENTRY>& entries) {
    menu.CreatePopupMenu();
    CMenu columns;
    columns.CreatePopupMenu();
    const LIST_MENU_ENTRY* columnsEntry = nullptr;
    for (const LIST_MENU_ENTRY& e : entries) {
        if (e.inColumns) {
            columns.AppendMenu(MF_STRING | (e.checked ? MF_CHECKED : MF_UNCHECKED), e.command, e.text.c_str());
        } else if (e.command == 0 && !e.text.empty()) {
            columnsEntry = &e;
        }
    }
    for (const LIST_MENU_ENTRY& e : entries) {
        if (e.inColumns) continue;
        if (&e == columnsEntry) {
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(columns.Detach()), e.text.c_str());
        } else {
            menu.AppendMenu(e.command == 0 ? MF_SEPARATOR : MF_STRING | (e.greyed ? MF_GRAYED : 0), e.command,
                            e.text.c_str());
        }
    }
}

void TrackListMenu(CWnd* owner, const std::vector<LIST_MENU_ENTRY>& entries) {
    CMenu menu;
    BuildListMenu(menu, entries);
    POINT p{};
    ::GetCursorPos(&p);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, owner);
}

}  // namespace ui
