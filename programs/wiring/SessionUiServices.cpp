/*
 * Answers the window framework's questions from the application session, which is fetched anew on
 * each call and never kept. Every method that needs the session has a fallback for when there is
 * none: null, zero, an empty list or a default view number. The toolbar questions share one helper
 * that finds the bar, and the two selection methods turn fixed-width contract fields into trimmed
 * strings.
 */
#include "wiring/SessionUiServices.h"

#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "app/CPosition.h"
#include "app/CVRANMain.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "options/COptionChain.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "runtime/CUtility.h"

namespace wiring {

namespace {

// Gives the bar only while both the frame and the bar have live windows, so callers need to test
// for null alone before using its handle.
CControlBar* MainToolBar() {
    CAppSession* s = GetAppSession();
    auto* frame = s ? dynamic_cast<CFrameWnd*>(s->GetMainFrame()) : nullptr;
    if (!frame || !::IsWindow(frame->GetSafeHwnd())) return nullptr;
    CControlBar* bar = frame->GetControlBar(ID_VIEW_TOOLBAR);
    return bar && ::IsWindow(bar->GetSafeHwnd()) ? bar : nullptr;
}

// GetExpiryDates returns a reference, so its empty fallback must outlive the call; a local vector
// would leave the reference dangling.
const std::vector<double> kNoDates;

}  // namespace

CFont* CSessionUiServices::GetAppFont(int index) {
    CAppSession* s = GetAppSession();
    return s ? s->GetFontObject(index) : nullptr;
}

CComboBox* CSessionUiServices::GetSymbolList(bool tokensFrom1001) {
    CAppSession* s = GetAppSession();
    return s ? s->GetSymbolList(tokensFrom1001) : nullptr;
}

const std::vector<double>& CSessionUiServices::GetExpiryDates() {
    CAppSession* s = GetAppSession();
    return s ? s->GetExpiryDates() : kNoDates;
}

HWND CSessionUiServices::GetMainWindow() {
    CAppSession* s = GetAppSession();
    CWnd* frame = s ? s->GetMainFrame() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

std::vector<ui::InstrumentEntry> CSessionUiServices::GetInstruments() {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    std::vector<std::unique_ptr<ldb_instrument_info>> records;
    std::vector<ui::InstrumentEntry> out;
    // The null test comes first, so the read is never tried without a database. Either case gives
    // an empty list.
    if (!db || db->ReadMultipleInstrument(records) == 3) return out;  // 3: none
    for (const auto& r : records)
        out.push_back({localdb::FieldText(r->instrument_name, sizeof r->instrument_name), r->instrument_id});
    return out;
}

int CSessionUiServices::GetOptionChainSelectionFlag() {
    CAppSession* s = GetAppSession();
    return s ? s->m_OptionChainFlag : 0;
}

// False means that no option chain window exists, and out is then untouched. An open chain gives
// true even when its symbol is blank, unlike the market watch below.
bool CSessionUiServices::GetOptionChainSelection(ui::SelectedContract& out) {
    CAppSession* s = GetAppSession();
    auto* chain = s ? dynamic_cast<COptionChain*>(s->g_WindowList.GetWindow(kKindOptionChain, 0)) : nullptr;
    if (!chain || !chain->GetSafeHwnd()) return false;
    CONTRACT_SELECTION c{};
    chain->GetSelectedContract(c);
    out.instrument = localdb::TrimmedField(c.instrument_name, sizeof c.instrument_name);
    out.symbol = localdb::TrimmedField(c.symbol, sizeof c.symbol);
    out.expiry = localdb::TrimmedField(c.expiry_date, sizeof c.expiry_date);
    out.strike = localdb::TrimmedField(c.strike_price, sizeof c.strike_price);
    out.optionType = localdb::TrimmedField(c.option_type, sizeof c.option_type);
    out.bookTypeLetter = c.book_type[0];
    return true;
}

// A blank symbol counts as no selection. By then out.symbol has already been emptied while the
// other fields keep their old values, so callers should read out only after true.
bool CSessionUiServices::GetMarketWatchSelection(ui::SelectedContract& out) {
    CAppSession* s = GetAppSession();
    if (!s) return false;
    const CONTRACT_SELECTION c = s->GetMarketWatchSelection();
    out.symbol = localdb::TrimmedField(c.symbol, sizeof c.symbol);
    if (out.symbol.empty()) return false;
    out.instrument = localdb::TrimmedField(c.instrument_name, sizeof c.instrument_name);
    out.expiry = localdb::TrimmedField(c.expiry_date, sizeof c.expiry_date);
    out.strike = localdb::TrimmedField(c.strike_price, sizeof c.strike_price);
    out.optionType = localdb::TrimmedField(c.option_type, sizeof c.option_type);
    out.bookTypeLetter = c.book_type[0];
    return true;
}

// An empty text becomes the zero character, since letter[0] is read only when there is one.
char CSessionUiServices::GetBookTypeLetter(int bookType) {
    const std::string letter = CUtility::GetBookTypeLetter(bookType);
    return letter.empty() ? 0 : letter[0];
}

// Negative numbers are folded into 0, so 0 covers both a missing session and an instrument the
// lookup does not know.
int CSessionUiServices::LookupInstrumentCode(const std::string& instrument) {
    CAppSession* s = GetAppSession();
    const int number = s ? s->GetUtility().GetInstrumentNumber(instrument.c_str()) : -1;
    return number < 0 ? 0 : number;
}

int CSessionUiServices::IsLoggedOn() {
    CAppSession* s = GetAppSession();
    return s && s->GetLoggedOnMarketCount() > 0 ? 1 : 0;
}

int CSessionUiServices::GetMainBarHeight() {
    CAppSession* s = GetAppSession();
    return s ? s->GetBarHeight() : 0;
}

// A floating bar counts as not shown here, because it takes no room along the frame's edge.
bool CSessionUiServices::IsMainToolBarShown() {
    CControlBar* bar = MainToolBar();
    return bar && bar->IsVisible() && !bar->IsFloating();
}

// Visibility is not tested, so a hidden or floating bar still reports its window's height; ask
// IsMainToolBarShown first where that matters. With top 40 and bottom 68 the answer is 28.
int CSessionUiServices::GetMainToolBarHeight() {
    CControlBar* bar = MainToolBar();
    if (!bar) return 0;
    RECT r{};
    ::GetWindowRect(bar->GetSafeHwnd(), &r);
    return r.bottom - r.top;
}

bool CSessionUiServices::MainFrameHasMenu() {
    const HWND main = GetMainWindow();
    return main && ::GetMenu(main) != nullptr;
}

// The frame passed in is not used: the arranging goes by window kind.
void CSessionUiServices::PlaceMessageWindow(CWnd*) { CPosition().Arrange(kKindMessageWindow); }

// Without a session the standard and previous views fall back to 1, but the reset view falls back
// to 0.
int CSessionUiServices::GetStandardView() {
    CAppSession* s = GetAppSession();
    return s ? s->m_StandardView : 1;
}

int CSessionUiServices::GetPreviousView() {
    CAppSession* s = GetAppSession();
    return s ? s->m_PreviousView : 1;
}

int CSessionUiServices::GetResetView() {
    CAppSession* s = GetAppSession();
    return s ? s->m_ResetView : 0;
}

}  // namespace wiring
