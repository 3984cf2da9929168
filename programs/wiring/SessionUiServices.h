// The window framework's view of the shell: the session's fonts, lookup
// lists and expiry dates, the local database's instruments, the main frame's
// bars and menu, the user's view values and the market watch's selection.
// The option chain's selection answers "none" until the option chain is
// built. The window registry, focus history, z-order levels and scales are
// the base's, which reads them from the session through its link.
#pragma once

#include "ui/UiServices.h"

namespace wiring {

class CSessionUiServices : public ui::CUiServices {
public:
    CFont* GetAppFont(int index) override;
    CComboBox* GetSymbolList(bool tokensFrom1001) override;
    const std::vector<double>& GetExpiryDates() override;
    HWND GetMainWindow() override;
    std::vector<ui::InstrumentEntry> GetInstruments() override;
    int GetOptionChainSelectionFlag() override;
    bool GetOptionChainSelection(ui::SelectedContract& out) override;
    bool GetMarketWatchSelection(ui::SelectedContract& out) override;
    char GetBookTypeLetter(int bookType) override;
    int LookupInstrumentCode(const std::string& instrument) override;

    int IsLoggedOn() override;
    int GetMainBarHeight() override;
    bool IsMainToolBarShown() override;
    int GetMainToolBarHeight() override;
    bool MainFrameHasMenu() override;
    void PlaceMessageWindow(CWnd* frame) override;
    int GetStandardView() override;
    int GetPreviousView() override;
    int GetResetView() override;
};

}  // namespace wiring
