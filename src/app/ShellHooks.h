// The registration points through which the shell reaches the windows above
// it: the MDI child frame, each kind's view class, the System Configuration
// sheet, the tooltip, the hidden print view and the frame's pane operations.
// The program's wiring module installs the real ones; what is not installed
// answers null or does nothing.
#pragma once

#include <functional>
#include <string>

#include "common/WndCreateInfo.h"

class CControlBar;
class CWnd;
struct OT_INIT_INFO;
class CMDIChildWnd;
class CPropertyPage;
struct CRuntimeClass;

namespace shell {

struct Hooks {
    // Constructs (does not create) the MDI frame that takes the record.
    std::function<CMDIChildWnd*(WND_CREATE_INFO* info)> makeChildFrame;
    // Shows System Configuration modally at a page.
    std::function<void(CWnd* parent, int page)> showSystemConfiguration;
    // Creates the shared tooltip with the frame as parent.
    std::function<CWnd*(CWnd* frame)> createToolTip;
    // Creates the hidden print view (id 0xE901) in the frame.
    std::function<CWnd*(CWnd* frame)> createPrintView;
    // The frame's pane operations (the market watch and the message area).
    std::function<int(CWnd* frame)> createTabStrip;
    std::function<int(CWnd* frame, int select)> addPane;
    std::function<void(CWnd* frame)> setNumberedTabs;
    std::function<void(CWnd* frame)> setFixedTabStrip;
    // Gives the frame's last pane its window's frame defaults.
    std::function<void(CWnd* frame)> initLastPaneDefaults;
    // The open panes of the saved market-watch pane list.
    std::function<int()> openMarketWatchPanes;
    // Runs once start-up has read the settings (the X.25 routes are filled here).
    std::function<void()> settingsRead;
    // Shows the dialog of a frame command that no subsystem owns yet.
    std::function<void(CWnd* frame, unsigned command)> showCommandDialog;
    // Shows the single tool window of a command, kept in object-table slot
    // `slot` (-1: the window keeps itself), creating it on first use.
    std::function<void(CWnd* frame, unsigned command, int slot)> showToolWindow;
    // The view's fill of an order/trade request record: 1 when it filled it.
    std::function<int(CWnd* view, OT_INIT_INFO* info)> fillRequest;
    // The view's shared focus flag hook.
    std::function<void(CWnd* view, int value)> setFocusFlag;
    // The logon status dialog (text 1149, progress 1086 of 1000, shown or hidden).
    std::function<void(const char* text, int progress, int show)> setLogonStatus;
    // While the logon status dialog is up: its progress moved on by `step`,
    // its text set, and shown again when `show`.
    std::function<void(const char* text, int step, int show)> advanceLogonStatus;
    // The colour schemes' CColorScheme::LoadSchemeFile(kindFilter, value) on a
    // temporary scheme object named `scheme`: reads the scheme file into the
    // open windows (kindFilter -1: every kind).
    std::function<void(const std::string& scheme, int kindFilter, int value)> loadSchemeFile;
    // Creates the buy-back dialog hidden in object-table slot 10.
    std::function<void(CWnd* frame)> createBuyBackDialog;
    // Creates and shows the liquidity schedule window (no parent); null when
    // it could not be made.
    std::function<CWnd*()> openLiquiditySchedule;
    // Makes the yield curve dialog (kind 60, hidden) once when `flag`; the
    // dialog, or null when there is none.
    std::function<CWnd*(bool flag)> createZCYCGraphDlg;
    // Clears the logon view's first entry control.
    std::function<void(CWnd* logonView)> clearLogonEntry;
    // Ends the sign-off dialog with OK when it is open.
    std::function<void()> endSignOff;
    // Runs the toolbar customisation dialog modally on the frame's bar.
    std::function<void(CControlBar* bar)> customizeToolbar;
    // The display flag of a window (1 while the outstanding orders inquiry
    // shows its results); the order inquiries' subsystem installs it.
    std::function<int(CWnd* window)> getDisplayFlag;
    // The market watch's spread hand-over flag.
    std::function<int()> getSpreadHandOverFlag;
    // Runs the log-off dialog modally over the parent: IDOK when it logged
    // markets off.
    std::function<int(CWnd* parent)> runLogOffDialog;
    // The off-line order entry's running flag (0 while it has no window).
    std::function<int()> isOfflineEntryRunning;
    // Makes the colour configuration page (owned by the sheet afterwards).
    std::function<CPropertyPage*()> makeColourPage;
    // The theme store's removal of the temporary theme files and its write of
    // the user's standard theme (the first logon).
    std::function<void()> deleteTemporaryThemes;
    std::function<void()> createStandardTheme;
    // The message server's online filters: store both for a market (log-off),
    // and show the filter of the first visible message window modally.
    std::function<void(int market)> storeOnlineFilters;
    std::function<void(CWnd* parent)> showOnlineFilter;
    // The end of logon's steps of the subsystems above the shell, run when
    // the main frame hears that logon is done (the order and trade helper
    // loads its local order sequence number from the user database).
    std::function<void()> logonDone;
};

Hooks& GetHooks();

// The view class of a kind: the registered one, else the placeholder class.
void SetViewClass(int kind, const CRuntimeClass* viewClass);
void SetPlaceholderViewClass(const CRuntimeClass* viewClass);
const CRuntimeClass* GetViewClass(int kind);
bool HasOwnViewClass(int kind);
// The index window's class: it shares kind 6 with the asset window, whose
// class the kind's entry holds.
void SetIndexWindowViewClass(const CRuntimeClass* viewClass);
const CRuntimeClass* GetIndexWindowViewClass();
// What a window of the kind shows, in the dealer's words ("Market by price";
// "" for the kinds no window uses).
const char* KindTitle(int kind);

}  // namespace shell
