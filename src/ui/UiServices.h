// What the window framework's controls read of the session's shared
// resources and of other windows: the font table, the symbol lists that
// complete typed symbols, the contract expiry dates, the main window, the
// thread's local database and the contract last selected in an option chain
// or the market watch. The session installs the real services; tests a fake.
#pragma once

#include <string>
#include <vector>

#include "platform/window/Window.h"

class CComboBox;
class CFont;
class CWnd;
class CKorvexDB;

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

class CUiServices {
public:
    virtual ~CUiServices() = default;
    // An entry of the application font table; nullptr when the index has none.
    virtual CFont* GetAppFont(int index) = 0;
    // The hidden symbol lists: contracts with tokens from 1001, or below 1001.
    virtual CComboBox* GetSymbolList(bool tokensFrom1001) = 0;
    // The contract expiry dates (OLE dates), ascending.
    virtual const std::vector<double>& GetExpiryDates() = 0;
    // The application's main window (popup calendars are its children).
    virtual HWND GetMainWindow() = 0;
    // The calling thread's local database, or nullptr.
    virtual CKorvexDB* GetLocalDB() = 0;
    // The session's option chain selection flag: 1 when the contract last
    // selected in an option chain is the one to preset.
    virtual int GetOptionChainSelectionFlag() = 0;
    // The contract selected in the first open option chain window; false when
    // none is open.
    virtual bool GetOptionChainSelection(SelectedContract& out) = 0;
    // The contract last selected in the market watch; false when none.
    virtual bool GetMarketWatchSelection(SelectedContract& out) = 0;
    // The book-type letter of a book type.
    virtual char GetBookTypeLetter(int bookType) = 0;
    // The instrument type code of an instrument name (0 when unknown).
    virtual int LookupInstrumentCode(const std::string& instrument) = 0;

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

private:
    int m_nMarketWatchReturn = 0;
};

// Installed once at start-up (tests install a fake); nullptr when none.
void SetUiServices(CUiServices* services);
CUiServices* GetUiServices();

}  // namespace ui
