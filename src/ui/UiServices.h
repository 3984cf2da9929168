// What the window framework's controls read of the session's shared
// resources and of other windows: the font table, the symbol lists that
// complete typed symbols, the contract expiry dates, the main window, the
// instruments of the local database and the contract last selected in an
// option chain or the market watch; and what the MDI frames and views take
// of the shell: the window registry, the focus history, the z-order levels
// and the screen's scales. The session installs the real services; tests a
// fake. The window toolkit reaches the shell only through them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/SessionRecords.h"
#include "platform/window/Window.h"

class CComboBox;
class CFont;
class CWnd;

namespace ui {

// The contract a selection names, as the contract-selection dialogs preset it.
struct SelectedContract {
    std::string instrument;  // instrument name ("FUTCUR", "OPTCUR" ...)
    std::string symbol;
    std::string expiry;      // "ddMMMyyyy"
    std::string strike;      // price text
    std::string optionType;  // "CA", "CE", "PA", "PE" or empty
    char bookTypeLetter = 0;
};

// An instrument of the local database's instrument table.
struct InstrumentEntry {
    std::string name;  // "FUTCUR", "EQUITY" ...
    int type = 0;      // the instrument type code
};

class CUiServices {
public:
    virtual ~CUiServices() = default;
    // The answers without a shell: no fonts, lists, dates, windows,
    // instruments or selections.

    // An entry of the application font table; nullptr when the index has none.
    virtual CFont* GetAppFont(int /*index*/) { return nullptr; }
    // The hidden symbol lists: contracts with tokens from 1001, or below 1001.
    virtual CComboBox* GetSymbolList(bool /*tokensFrom1001*/) { return nullptr; }
    // The contract expiry dates (OLE dates), ascending.
    virtual const std::vector<double>& GetExpiryDates();
    // The application's main window (popup calendars are its children).
    virtual HWND GetMainWindow() { return nullptr; }
    // The instruments of the calling thread's local database, in its order;
    // empty without one or when it has none.
    virtual std::vector<InstrumentEntry> GetInstruments() { return {}; }
    // The session's option chain selection flag: 1 when the contract last
    // selected in an option chain is the one to preset.
    virtual int GetOptionChainSelectionFlag() { return 0; }
    // The contract selected in the first open option chain window; false when
    // none is open.
    virtual bool GetOptionChainSelection(SelectedContract& /*out*/) { return false; }
    // The contract last selected in the market watch; false when none.
    virtual bool GetMarketWatchSelection(SelectedContract& /*out*/) { return false; }
    // The book-type letter of a book type.
    virtual char GetBookTypeLetter(int /*bookType*/) { return 0; }
    // The instrument type code of an instrument name (0 when unknown).
    virtual int LookupInstrumentCode(const std::string& /*instrument*/) { return 0; }

    // ---- What the MDI frames and views read of the shell ----------------------
    // The defaults stand for a shell that has not logged on and has no main
    // frame bars, so that a test or a tool needs to override only what it uses.

    // Non-zero while a user is logged on.
    virtual int IsLoggedOn() { return 0; }
    // The main frame's bar window height less 2.
    virtual int GetMainBarHeight() { return 0; }
    // The main frame's tool bar: a window, visible and docked; its height.
    virtual bool IsMainToolBarShown() { return false; }
    virtual int GetMainToolBarHeight() { return 0; }
    // The main frame has a menu.
    virtual bool MainFrameHasMenu() { return false; }
    // Places the message window's frame by the window layout (kind 4).
    virtual void PlaceMessageWindow(CWnd* /*frame*/) {}
    // The user's view settings: StandardView and PreviousView (1 when
    // missing or not a number), ResetView (0 when missing or not a number).
    virtual int GetStandardView() { return 1; }
    virtual int GetPreviousView() { return 1; }
    virtual int GetResetView() { return 0; }
    // Set when the preparation of the user's database asks for the standard layout.
    virtual int GetLayoutFlag() { return 0; }
    // The rectangles the market watch and the asset window left for their frames.
    virtual RECT GetMarketWatchRect() { return RECT{0, 0, 0, 0}; }
    virtual RECT GetAssetRect() { return RECT{0, 0, 0, 0}; }
    // The session's market-watch return flag: a hidden window hands the
    // focus back to the market watch (the market watch's Esc reads and clears it).
    virtual void SetMarketWatchReturnFlag(int flag) { m_nMarketWatchReturn = flag; }
    virtual int GetMarketWatchReturnFlag() { return m_nMarketWatchReturn; }

    // ---- The session's tables the MDI frames and views keep up ---------------
    // By default they are the installed session's (runtime's session link),
    // so that a test with a session and a fake of the other services sees the
    // frames enter its registry; without a session: no registry (capacity 0),
    // no history, no levels, scales of 1 and the screen's own default rect.

    // The window registry: a view is entered on its own thread as it is made
    // (the entry's index, -1 when none) and taken out as it goes.
    virtual int RegisterWindow(int kind, CWnd* window, DWORD threadId);
    virtual bool UnregisterWindow(int kind, CWnd* window);
    virtual int GetWindowCount(int kind);
    virtual int GetWindowCapacity(int kind);
    // The object is for its own thread only; other threads go by the handle.
    virtual CWnd* GetRegisteredWindow(int kind, int index);
    virtual HWND GetRegisteredWindowHandle(int kind, int index);
    virtual bool GetRegistryEntry(int kind, int index, TASK_INFO& out);
    virtual std::vector<TASK_INFO> GetRegisteredEntries(int kind);
    virtual bool SetFreeFlag(int kind, int index, int flag);
    // The session's main frame; nullptr when none.
    virtual CWnd* GetMainFrame();
    // The focus history of the frames: kept only by a session.
    virtual bool KeepsFocusHistory();
    virtual const std::vector<HWND>& GetFocusHistory();
    virtual void AddToFocusHistory(HWND frame);
    // Gives the focus to the frame shown before `frame`, which is being hidden.
    virtual void RestoreFocusAfterHide(HWND frame);
    // The working window (option chain or market watch), else the main frame.
    virtual void FocusMainWindow();
    virtual int SetSharedFocusFlag(int value);
    // The frames' z-order levels, highest first (main UI thread only).
    virtual void UpdateZOrder(CWnd* frame, uint8_t level);
    virtual void RemoveFromZOrder(CWnd* frame);
    virtual const std::vector<WNDZORDER>& GetZOrderList();
    // The screen's factors against 800 x 600 and the default window rectangle:
    // false without a session (the frame derives them from the screen).
    virtual bool GetScreenScale(double& x, double& y);
    virtual bool GetDefaultWindowRect(RECT& out);
    // The factors a theme's saved rectangles are scaled by (1 without a session).
    virtual void GetThemeScale(double& x, double& y);

private:
    int m_nMarketWatchReturn = 0;
};

// Installed once at start-up (tests install a fake); nullptr when none.
void SetUiServices(CUiServices* services);
CUiServices* GetUiServices();
// The installed services, or the answers of the defaults when none is.
CUiServices& Services();

}  // namespace ui
