// What the list windows share: the separator an export path chooses, the
// lines written whole, the context-menu table over a window's ids and the
// builder, and the forward of a window's menu commands.
#include <gtest/gtest.h>

#include "platform/framework/CMenu.h"
#include "platform/sys/Paths.h"
#include "test-support/GoldenText.h"
#include "test-support/TempFolder.h"
#include "ui/CMDIChildView.h"
#include "ui/ListExport.h"
#include "ui/ListWindowCommands.h"

namespace {

// Decides between the two list formats by the end of the path alone, ignoring case: "a.csv.txt" is
// text and "a.txt.csv" is not. Paths too short to hold three characters, such as "xt" or an empty
// one, count as not text, so they get the comma separator.
TEST(ListExport, TheSeparatorFollowsThePathsLastThreeCharacters) {
    const struct {
        const char* path;
        bool text;
    } cases[] = {{"E:\\a.txt", true}, {"E:\\a.TXT", true}, {"E:\\a.csv.txt", true}, {"E:\\a.csv", false},
                 {"E:\\a", false},    {"xt", false},       {"", false},             {"E:\\a.txt.csv", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::IsTextExport(c.path), c.text) << c.path;
        EXPECT_EQ(ui::ExportSeparator(c.path), c.text ? "       " : "      ,") << c.path;
    }
}

TEST(ListExport, LinesAreWrittenWholeWithTheirLineEnds) {
    testsupport::TempFolder drive;
    // Sends drive E: into the temporary folder, so what is written to "E:\\a.txt" is read back as
    // a.txt in that folder.
    platform::SetDriveMap({{'E', drive.path}});
    // Text mode turns every line break into CR LF; binary adds CR LF and keeps the text.
    ASSERT_TRUE(ui::WriteLines("E:\\a.txt", {"one", "two\nhalf", ""}));
    // The break inside the second line is turned into CR LF too, and the empty third line is just
    // its line end.
    EXPECT_EQ(testsupport::FileBytes(drive.path + "/a.txt"), "one\r\ntwo\r\nhalf\r\n\r\n");
    ASSERT_TRUE(ui::WriteLines("E:\\b.csv", {"one", "two\nhalf"}, ui::LineEnd::kCrLf));
    // The inner line break stays a single byte; just the ends of the lines are CR LF.
    EXPECT_EQ(testsupport::FileBytes(drive.path + "/b.csv"), "one\r\ntwo\nhalf\r\n");
    // An empty list still succeeds and empties the file, which held two lines a moment ago.
    ASSERT_TRUE(ui::WriteLines("E:\\b.csv", {}));
    EXPECT_EQ(testsupport::FileBytes(drive.path + "/b.csv"), "");
    // A folder that is not there: nothing is written, and it says so.
    EXPECT_FALSE(ui::WriteLines("E:\\missing\\c.txt", {"x"}));
    // The mapping is not tied to this test, so it is undone before the folder goes.
    platform::ResetDriveMap();
}

using ui::ListCommand;

// Gives the nine commands ids that differ, so an entry that lands in the wrong place shows in the
// expected texts.
ui::LIST_COMMAND_IDS AllIds() {
    ui::LIST_COMMAND_IDS ids;
    ids.config = 51;
    ids.highlight = 52;
    ids.gridLines = 53;
    ids.header = 54;
    ids.caption = 55;
    ids.preview = 56;
    ids.print = 57;
    ids.exportId = 58;
    ids.copy = 59;
    return ids;
}

// Flattens the entries to "id:text" with marks for grey, checked and in-columns, so one comparison
// covers order, wording and flags.
std::string Texts(const std::vector<ui::LIST_MENU_ENTRY>& entries) {
    std::string out;
    for (const ui::LIST_MENU_ENTRY& e : entries)
        out += std::to_string(e.command) + ":" + e.text + (e.greyed ? "(grey)" : "") + (e.checked ? "(x)" : "") +
               (e.inColumns ? "(col)" : "") + "|";
    return out;
}

TEST(ListWindowCommands, TheTableGivesEachCommandItsTextByTheState) {
    using enum ListCommand;
    const std::vector<ListCommand> layout = {kConfig, kHighlight, kGridLines, kHeader, kCaption, kPreview,
                                             kPrint,  kExport,    kCopy};
    ui::LIST_MENU_STATE on;
    // What is on gets the text that turns it off, such as "Hide &Header". A running print greys
    // both preview and print.
    on.highlight = on.gridLines = on.header = on.caption = on.printing = true;
    EXPECT_EQ(Texts(ui::ListMenuEntries(layout, AllIds(), on)),
              "51:System Config&uration|52:Disable &HighLight|53:Hide &Grid Lines|54:Hide &Header|"
              "55:Hide &Caption|56:Print P&review(grey)|57:&Print(grey)|58:&Export|59:&Copy|");
    EXPECT_EQ(Texts(ui::ListMenuEntries(layout, AllIds(), {})),
              "51:System Config&uration|52:Enable &HighLight|53:Show &Grid Lines|54:Show &Header|"
              "55:Show &Caption|56:Print P&review|57:&Print|58:&Export|59:&Copy|");
}

TEST(ListWindowCommands, AMissingIdOrAFixedCaptionLeavesItsEntryOut) {
    // Config is left without an id. Its entry keeps its place below, with command 0 and no text.
    ui::LIST_COMMAND_IDS ids;
    ids.header = 23802;
    ids.caption = 23803;
    ids.copy = 23807;
    ui::LIST_MENU_STATE st;
    // The caption has an id here, but as it cannot be toggled its entry is blanked as well.
    st.captionToggles = false;
    // Three commands go in and four entries come out: ListLayout puts Copy at the end.
    EXPECT_EQ(Texts(ui::ListMenuEntries(ui::ListLayout({ListCommand::kConfig, ListCommand::kHeader,
                                                        ListCommand::kCaption}),
                                        ids, st)),
              "23802:Show &Header|0:|0:|23807:&Copy|");
}

TEST(ListWindowCommands, TheColumnsSubmenuHoldsTheWindowsColumns) {
    // The columns are given as id, text, greyed and checked. The table marks them as belonging to
    // the submenu, though the input leaves that flag unset.
    const auto entries = ui::ListMenuEntries({ListCommand::kGridLines, ListCommand::kColumns, ListCommand::kCopy},
                                             AllIds(), {}, {{60, "&Buy Qty", false, true}, {61, "&Sell Qty"}});
    EXPECT_EQ(Texts(entries), "53:Show &Grid Lines|0:&Columns Visible|60:&Buy Qty(x)(col)|61:&Sell Qty(col)|59:&Copy|");
    CMenu menu;
    ui::BuildListMenu(menu, entries);
    // Five entries make three items, because the two columns move into the submenu at position 1.
    // Copy therefore stands at position 2.
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    CMenu* columns = menu.GetSubMenu(1);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->GetMenuItemCount(), 2);
    EXPECT_EQ(columns->GetMenuState(60, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(columns->GetMenuState(61, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuItemID(2), 59u);
}

// A view that shows the forward of its menu commands.
struct ForwardingView : CMDIChildView {
    using CMDIChildView::ForwardMenuCommand;
    using CMDIChildView::ForwardMenuCommands;
};

TEST(ListWindowCommands, TheViewHandsItsMenuCommandsToTheWindow) {
    ForwardingView view;
    std::vector<UINT> handled;
    EXPECT_FALSE(view.ForwardMenuCommand(51, 0));  // nothing forwarded yet
    // Both ends of the range belong to it: 51 and 58 arrive, 50 and 59 do not.
    view.ForwardMenuCommands(51, 58, [&](UINT id) { handled.push_back(id); });
    for (WPARAM w : {WPARAM(51), WPARAM(58), WPARAM(50), WPARAM(59)}) view.ForwardMenuCommand(w, 0);
    // A control's notification of the same number is not a menu choice.
    EXPECT_FALSE(view.ForwardMenuCommand(53, 0x1234));
    // 53 is inside the range but missing here, because its second argument was not 0: in
    // WM_COMMAND that is the handle of the control that sent it.
    EXPECT_EQ(handled, (std::vector<UINT>{51, 58}));
}

}  // namespace
