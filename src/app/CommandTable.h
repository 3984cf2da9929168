// The main frame's commands, one row each: what the menu item reads, its
// keys, the right it asks, the window it shows, what it does and when it is
// enabled. The command runner, the command states, the accelerators, the menu
// and the toolbar read these rows.
#pragma once

#include <span>

#include "app/CAppCommands.h"
#include "common/WindowKinds.h"
#include "platform/base/WinTypes.h"

// What a row does when it runs (CAppCommands::Execute).
enum class CommandAction : unsigned char {
    kRequestView,        // shows the view in the reusable window of the kind
    kCreateThenView,     // one more window of the kind below its capacity, then the view
    kPostView,           // posts the view to the kind's window when free or visible
    kModalDialog,        // the command's dialog
    kRegisteredDialog,   // the dialog, registered under the kind while it runs
    kToolWindow,         // the single tool window in its object-table slot
    kSwitch,             // flips the Tools switch in the slot
    kForward,            // to the first market watch
    kIgnored,            // accepted, nothing happens
    kSpecial,            // a handler of its own, by id
    kFrame,              // the main frame's own: not the application's
};

// The market watch rows that stop a row before it runs.
enum class RowGuard : unsigned char {
    kAnyRow,
    kNoAssetOrMultiLegRow,             // nothing for rows 6 and 7, asked before the right
    kNoAssetOrMultiLegRowOutsideChain, // the same after the right, unless the option chain works
};

// When the item, key or button is enabled, and what its check mark follows.
enum class EnableRule : unsigned char {
    kDefault,  // the command keeps its default state
    kAlways,
    kNever,
    kCmLoggedOn,
    kCdLoggedOn,
    kFewerThanTwoMarkets,
    kAnyMarketLoggedOn,
    kNoCdInquiryNorCategory3,
    kCdCorporateManagerOutsideCategory3,
    kCloseOutUsers,
    kCdOutsideCategory3,
    kCdCorporateManagerLoggedOn,
    kCdCorporateManager,
    kUserBranchLimitUsers,
    kResetUserIdUsers,
    kSwitchOn,          // checked while the slot's switch is on
    kWindowShown,       // checked while the kind's first window shows
    kWindowExists,      // enabled while a window of the kind exists
    kCmTickerShown,     // with a CD ticker: checked while the CM ticker shows
    kMenuBarShown,
    kLargeMessageArea,  // with a message window: checked while it is 196 high
};

struct COMMAND_KEY {
    BYTE mods = 0;  // FCONTROL, FSHIFT, FALT
    WORD key = 0;   // a virtual key; 0: none
};

constexpr int kNoRight = -1;
constexpr int kNoKind = -1;
constexpr int kNoSlot = -1;  // also: a tool window that keeps no object-table slot

struct COMMAND_SPEC {
    UINT id;
    const char* menuText;  // null: no item of the main menu
    COMMAND_KEY keys[5];
    int right;  // the kind CheckUserRights asks, or kNoRight
    int kind;   // the window kind the command addresses, or kNoKind
    int view;   // the WM_VIEW_REQUEST view, or -1
    int slot;   // tool slot or switch, or kNoSlot
    CommandAction action;
    RowGuard guard;
    EnableRule enable;
    UINT toolbarAlternate;  // the command a right click on its button sends, or 0
};

std::span<const COMMAND_SPEC> GetCommandTable();
// The row of a command, or null.
const COMMAND_SPEC* FindCommand(UINT id);

// A popup of the main menu: its title and its items' ids, 0 a separator.
struct MENU_POPUP {
    const char* title;
    std::span<const UINT> ids;
};
std::span<const MENU_POPUP> GetMainMenuPopups();
