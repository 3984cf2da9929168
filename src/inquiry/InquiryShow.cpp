// Showing the inquiry window for a mode: clearing and arranging the bar,
// filling its lists, pre-filling it from the selected contract and, with
// DisablePrimary set, submitting at once. Also the pick-list follow-ups and Esc.
#include <cstring>
#include <memory>
#include <vector>

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/InquiryDb.h"
#include "inquiry/InquirySelection.h"
#include "inquiry/InquiryTexts.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/TextIds.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"

using namespace inquiry;

namespace {

using inquiry::Db;
// Market session 1 is the one the spread modes need; without an application session the answer is
// false.
bool CdLoggedOn() {
    CAppSession* s = GetAppSession();
    return s && s->GetMarketSession(1).m_LoggedOn.load() == 1;
}

// 1 pre-fills from the option chain and 0 from the market watch; other values pre-fill nothing.
// Without a session it is 0.
int SelectionSource() {
    CAppSession* s = GetAppSession();
    return s ? s->m_OptionChainFlag : 0;
}

bool DisablePrimary() {
    CAppSession* s = GetAppSession();
    return s && s->m_Switches[kSwitchDisableInquiry].load() != 0;
}

// Modes without a title, such as 9, give 0, which ShowTitle turns into an empty caption.
UINT TitleOf(int mode) {
    switch (mode) {
        case 0: return kTextTitleMarketByOrder;
        case 1: return kTextTitleMarketByPrice;
        case 2: return kTextTitleMarketInquiry;
        case 3: return kTextTitleSpreadMarketByPrice;
        case 4: return kTextTitleOutstandingOrders;
        case 5: return kTextTitleSpreadOutstandingOrders;
        case 6: return kTextTitlePreviousTrades;
        case 7: return kTextTitleActivityLog;
        case 8: return kTextTitleSpreadActivityLog;
        case 10: return kTextTitleSnapQuote;
        case 11: return kTextTitleTBillMbp;
        default: return 0;
    }
}

std::string Field(const char* f, size_t n) { return localdb::TrimmedField(f, n); }

// The first registered inquiry window: hidden and marked so in the registry.
void HideFirstInquiryWindow() {
    // Acts on entry 0 of the registry, which need not be the window that is being shown. The
    // registry mark is set even when no such window is found.
    CAppSession* s = GetAppSession();
    if (!s) return;
    if (auto* first = dynamic_cast<CMDIChildView*>(s->GetRegisteredWindow(kKindComInquiryWnd, 0)))
        if (CMDIChild* f = first->GetFrame()) f->ShowFrame(0);
    s->SetRegistryFreeFlag(kKindComInquiryWnd, 0, 1);
}

// Sets only the registry mark; AutomaticSubmission hides its own frame itself.
void MarkFirstInquiryWindowHidden() {
    if (CAppSession* s = GetAppSession()) s->SetRegistryFreeFlag(kKindComInquiryWnd, 0, 1);
}

}  // namespace

void CComInquiryWnd::ShowTitle() {
    const UINT id = TitleOf(m_nMode);
    const std::string title = id ? platform::StringText(id) : "";
    SetPaneTitle(title);
    if (CGStatic* l = GetLabel(kLabelTitle)) l->SetWindowText(title.c_str());
    if (CMDIChild* f = GetFrame()) {
        f->SetTitle(title);
        f->SetWindowText(title.c_str());
    }
}

// Returns 1 when the window is ready, and 0 when the market is not logged on or no instruments
// could be loaded. The steps depend on their order: clear, arrange, fill the lists, pre-fill, fix
// the enabled states, submit. The second argument is not used.
int CComInquiryWnd::ShowView(int mode, int) {
    m_fSpacing = 1.0f;
    m_nMode = -1;
    m_nLeg1Code = -1;
    m_bLastFailed = 0;
    m_nMode = mode;
    // Tested before the fields are cleared, so a refusal leaves their texts alone, although the
    // mode has already changed.
    if (!CdLoggedOn() && IsSpreadMode(mode)) {
        AfxMessageBox(platform::StringText(kTextLogIntoCdMarket), MB_OK | MB_ICONWARNING);
        HideFirstInquiryWindow();
        return 0;
    }
    for (int n = 0; n < kCriteriaControls; ++n) SetCtrlText(n, "");
    std::memset(m_szStatus, 0, sizeof m_szStatus);
    std::memset(m_Criteria, 0, sizeof m_Criteria);
    std::memset(m_Submitted, 0, sizeof m_Submitted);
    FocusCtrl(kInstrument);
    // Everything is hidden first, so ArrangeFieldsForMode has to show only what the new mode uses
    // and nothing of the previous mode remains.
    for (int n = 0; n < kCriteriaControls; ++n) ShowCtrl(n, false);
    for (int n = 0; n <= kDiv; ++n) ShowLabel(n, false);

    // Must be set before ArrangeFieldsForMode, because ArrangeCompact reads it.
    m_fSpacing = mode == 0 || mode == 2 ? 0.5f : 1.0f;
    ShowTitle();
    ArrangeFieldsForMode();
    // Runs after the arrangement because it overwrites some of the texts set there. On failure the
    // method ends before anything is pre-filled or submitted.
    if (!FillCriteriaLists()) return 0;

    if (IsSpreadMode(mode)) {
        SetSymbolCompletion(kSymbol, true);
        SetSymbolCompletion(kLeg2Symbol, true);
        EnableCtrl(kLeg2Instrument, true);
        SetCtrlText(kLeg2Symbol, "SYMBOL");
    } else {
        // Mode 0 deals in instruments with codes up to 200, so it takes the other symbol list.
        SetSymbolCompletion(kSymbol, mode != 0);
    }
    ShowStatusText(0);
    const int source = SelectionSource();
    // Pre-filling needs filled lists, because it selects entries in them. Mode 0 is never
    // pre-filled.
    if (source == 1 && mode != 0) PrefillFromOptionChain();
    if (source == 0 && mode != 0) PrefillFromMarketWatch();

    if (CMDIChild* f = GetFrame()) m_nCaptionShown = f->HasCaption() ? 1 : 0;
    // Set after the pre-filling, which may have opened Series: whatever the contract was, the
    // window starts with Mkt and Series closed and Instrument open.
    EnableCtrl(kMkt, false);
    EnableCtrl(kInstrument, true);
    EnableCtrl(kSeries, false);
    FocusCtrl(kInstrument);
    // Comes last because it may submit the fields as they now stand.
    AutomaticSubmission();
    return 1;
}

// Decides between submitting at once and showing the window for input. It asks for the market
// watch selection again, since the bar alone does not tell whether a spread row or a contract row
// filled it.
void CComInquiryWnd::AutomaticSubmission() {
    CMDIChild* f = GetFrame();
    // Called after a submission. If that left m_bLastFailed set, the frame is brought back with a
    // status text and the flag is cleared, so the user is not left with a hidden window.
    auto afterward = [this, f] {
        if (!m_bLastFailed) return;
        if (f) f->ShowFrame(SW_SHOW);
        ShowStatusText(kTextDataNotAvailable);
        m_bLastFailed = 0;
        FocusCtrl(kInstrument);
    };
    CONTRACT_SELECTION sel{};
    int32_t leg1 = 0, leg2 = 0;
    InquirySelection().GetMarketWatchSelection(sel, leg1, leg2);
    const bool spreadRow = sel.book_type[0] == 'S';
    const bool hasSymbol = sel.symbol[0] != '\0';
    if (m_nMode == 1 || m_nMode == 2 || m_nMode == 11) {
        // With the option chain as source the switch alone is enough. With the market watch a
        // contract row with a symbol is needed too; a spread row does not fit these modes.
        if (DisablePrimary() && (SelectionSource() == 1 || (hasSymbol && !spreadRow))) {
            // Hidden before the submission, so that a failure can show the frame again afterwards.
            MarkFirstInquiryWindowHidden();
            if (f) f->ShowFrame(0);
            RunDefaultAction();
            afterward();
            return;
        }
    } else if (IsSpreadMode(m_nMode)) {
        // A spread window submits at once only for a selected spread row, and its frame is not
        // hidden first.
        if (DisablePrimary() && spreadRow) {
            RunDefaultAction();
            afterward();
            return;
        }
    }
    // Reached by the remaining modes and whenever a condition above fails: the window opens and
    // waits for input.
    if (f) f->ShowFrame(SW_SHOW);
    FocusCtrl(kInstrument);
}

// ---- Lists ------------------------------------------------------------------------------------

int CComInquiryWnd::FillInstrumentCombo(int n) {
    ClearCtrlList(n);
    CKorvexDB* db = Db();
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    if (db) db->GetAllInstruments(all);
    if (all.empty()) {
        AfxMessageBox(platform::StringText(kTextErrorLoadingData), MB_OK | MB_ICONWARNING);
        return 0;
    }
    for (const auto& r : all) {
        const int code = r->instrument_id;
        const std::string name = Field(r->instrument_name, sizeof r->instrument_name);
        bool keep = true;
        // Codes up to 200 belong to mode 0 and higher ones to the modes listed; other modes keep
        // everything. Code 150 is thus offered in modes 0 and 4 but not in mode 1.
        switch (m_nMode) {
            case 1: case 2: case 3: case 5: case 8: keep = code > 200; break;
            case 11: keep = code > 200 && name == "FUTIRT"; break;
            case 0: keep = code <= 200; break;
            default: break;
        }
        // The instrument code is stored with the entry.
        if (keep) AddCtrlListItem(n, name.c_str(), static_cast<UINT>(code));
    }
    SetCtrlListWrap(n, TRUE);
    SelectListText(n, m_nMode == 0 ? "UNDIRD" : "FUTCUR");
    return 1;
}

// Each entry carries its index in the text table. The list is emptied first, so that showing the
// window again does not double it.
void CComInquiryWnd::FillOptionTypeList(int n) {
    ClearCtrlList(n);
    const std::vector<UINT>& types = CAppSession::GetTextTable(ShellTextTable::kOptionTypes);
    for (size_t i = 0; i < types.size(); ++i) AddCtrlListItem(n, platform::StringText(types[i]), static_cast<UINT>(i));
    SetCtrlListWrap(n, TRUE);
}

void CComInquiryWnd::FillBookTypeList(int n) {
    ClearCtrlList(n);
    const std::string regular = platform::StringText(kTextBookRegularLot);
    const std::string retail = platform::StringText(kTextBookRetailDebt);
    const std::string oddLot = platform::StringText(kTextBookOddLot);
    const std::string auction = platform::StringText(kTextBookAuction);
    const std::vector<UINT>& books = CAppSession::GetTextTable(ShellTextTable::kBookTypeNames);
    // Books are picked by name, and each keeps its index in the full table: an entry at index 3 is
    // stored as 3 even if it is the first one kept.
    for (size_t i = 0; i < books.size(); ++i) {
        const std::string name = platform::StringText(books[i]);
        bool keep = true;
        if (m_nMode == 0) keep = name == auction;
        else if (m_nMode == 1 || m_nMode == 11) keep = name == regular || name == retail;
        else if (m_nMode == 2) keep = name == regular || name == retail || name == oddLot;
        else if (IsSpreadMode(m_nMode)) keep = name == regular;
        if (keep) AddCtrlListItem(n, name.c_str(), static_cast<UINT>(i));
    }
    SelectListText(n, m_nMode == 0 ? auction : regular);
    SetCtrlListWrap(n, TRUE);
}

// Fills the first row's lists and resets the texts that depend on them. Returns 0 only when the
// instrument list could not be filled.
int CComInquiryWnd::FillCriteriaLists() {
    if (!FillInstrumentCombo(kInstrument)) return 0;
    // Relies on ArrangeFieldsForMode having filled the second row's list.
    if (IsSpreadMode(m_nMode)) SelectListText(kLeg2Instrument, "FUTCUR");
    if (m_nMode == 1 || m_nMode == 11) {
        SetCtrlText(kExpiry, platform::StringText(kTextNoDate));
        EnableCtrl(kExpiry, true);
        SetCtrlText(kSeries, "");
        // Open only for the time being: ShowView closes Series again after the pre-filling.
        EnableCtrl(kSeries, true);
    } else if (m_nMode == 2) {
        EnableCtrl(kSeries, true);
        SetCtrlText(kExpiry, platform::StringText(kTextNoDate));
        EnableCtrl(kExpiry, true);
        SetCtrlText(kDiv, "0");
        EnableCtrl(kDiv, true);
    }
    FillOptionTypeList(kOptionType);
    FillBookTypeList(kBookType);
    // Placeholder that stays unless a selected contract overwrites it.
    SetCtrlText(kSymbol, "SYMBOL");
    if (m_nMode == 0) SetCtrlText(kSeries, "GS");
    return 1;
}

// ---- Pre-filling ------------------------------------------------------------------------------

void CComInquiryWnd::PrefillSpread(int32_t leg1, int32_t leg2) {
    CKorvexDB* db = Db();
    ldb_spdcontract_info spread{};
    if (!db || db->GetSpdContractInfo(leg1, leg2, &spread) != 0) return;
    // The record writes XX where a leg has no series or option type; the field is left empty
    // instead.
    auto none = [](const std::string& t) { return t == "XX" ? std::string() : t; };
    char date[16] = {};
    CAppSession* s = GetAppSession();
    // Leg 2's fields stand 10 after leg 1's.
    auto leg = [&](int o, const auto& instrument, const auto& symbol, const auto& series, int32_t expiry,
                   const auto& option) {
        // The array parameters are taken by reference, so sizeof gives the full field length.
        // Taken by value they would decay to pointers and the length would be wrong.
        SelectListText(kInstrument + o, Field(instrument, sizeof instrument));
        SetCtrlText(kSymbol + o, Field(symbol, sizeof symbol));
        SetCtrlText(kSeries + o, none(Field(series, sizeof series)));
        // Without a session the buffer stays empty and so does the expiry field.
        if (s) s->GetUtility().ExchTimeToDateText(expiry, date);
        SetCtrlText(kExpiry + o, date);
        SetCtrlText(kOptionType + o, none(Field(option, sizeof option)));
    };
    leg(0, spread.leg1_instrument, spread.leg1_symbol, spread.leg1_series, spread.leg1_expiry, spread.leg1_option_type);
    leg(10, spread.leg2_instrument, spread.leg2_symbol, spread.leg2_series, spread.leg2_expiry, spread.leg2_option_type);
}

// Writes one contract into the first row. Market and book come first, then the field states for
// the instrument class, then the contract's own values, because the state methods reset the fields
// they touch.
void CComInquiryWnd::PrefillFirstRow(const CONTRACT_SELECTION& sel, int code, bool fromChain) {
    const char letter = sel.book_type[0];
    const std::string letterText(1, letter);
    if (!SelectListText(kMkt, letterText)) SetCtrlText(kMkt, letterText);
    SelectListText(kInstrument, Field(sel.instrument_name, sizeof sel.instrument_name));
    SetCtrlText(kSymbol, Field(sel.symbol, sizeof sel.symbol));
    const std::string book = BookNameOf(letter);
    SelectListText(kBookType, book);
    auto mkt = [this](const char* l) {
        if (!SelectListText(kMkt, l)) SetCtrlText(kMkt, l);
    };
    const std::string auction = platform::StringText(kTextBookAuction);
    const std::string oddLot = platform::StringText(kTextBookOddLot);
    const std::string retail = platform::StringText(kTextBookRetailDebt);
    if (fromChain && m_nMode == 1) {
        // Mode 1 lists only the regular lot and retail debt books, so an auction or odd lot
        // contract is shown as regular lot in market N.
        if (book == auction || book == oddLot) {
            mkt("N");
            SelectListText(kBookType, platform::StringText(kTextBookRegularLot));
        } else if (book == retail) {
            mkt("D");
        }
    } else if (!fromChain && (m_nMode == 1 || m_nMode == 11)) {
        // From the market watch only the market letter is adjusted; the book list is not selected
        // again.
        if (book == auction || book == oddLot) mkt("N");
        else if (book == retail) mkt("D");
    } else if (m_nMode == 2) {
        // N is the default here, so an auction contract ends as N, while retail debt gives D and
        // odd lot O.
        mkt("N");
        if (book == retail) mkt("D");
        else if (book == oddLot) mkt("O");
    }
    // A code of 0, meaning the instrument was not found, also takes this branch.
    if (code <= 200) {
        ApplyInstrumentType(kInstrument);
        // For this class the series is read from three characters at offset 11 of the extra bytes.
        SetCtrlText(kSeries, Field(sel.extra + 11, 3));
    } else if (code <= 1000) {
        ResetLegFields(kInstrument);
        SetCtrlText(kExpiry, Field(sel.expiry_date, sizeof sel.expiry_date));
    } else {
        ApplyOptionFields(kInstrument);
        // Written after ApplyOptionFields, which has just put placeholders into these fields.
        SetCtrlText(kExpiry, Field(sel.expiry_date, sizeof sel.expiry_date));
        SetCtrlText(kStrike, Field(sel.strike_price, sizeof sel.strike_price));
        SelectListText(kOptionType, Field(sel.option_type, sizeof sel.option_type));
    }
}

// Fills the bar from the selected watch row: a spread row goes to both legs, a contract row to the
// first row only.
void CComInquiryWnd::PrefillFromMarketWatch() {
    CONTRACT_SELECTION sel{};
    int32_t leg1 = 0, leg2 = 0;
    InquirySelection().GetMarketWatchSelection(sel, leg1, leg2);
    const bool spreadRow = sel.book_type[0] == 'S';
    // A spread row is of no use in another mode or without the logon. Emptying the selection makes
    // the rest behave as if nothing were selected.
    if (spreadRow && (!IsSpreadMode(m_nMode) || !CdLoggedOn())) sel = CONTRACT_SELECTION{};
    if (spreadRow && IsSpreadMode(m_nMode) && sel.book_type[0] == 'S') {
        PrefillSpread(leg1, leg2);
        return;
    }
    int code = 0;
    ldb_instrument_info instrument{};
    CKorvexDB* db = Db();
    const std::string name = Field(sel.instrument_name, sizeof sel.instrument_name);
    const bool found = db && !name.empty() && db->GetInstrumentInfo(name.c_str(), &instrument) == 0;
    if (found) code = instrument.instrument_id;
    // Instruments with codes up to 200 cannot be part of a spread, so a status text replaces the
    // pre-filling.
    if (IsSpreadMode(m_nMode) && found && code <= 200) {
        ShowStatusText(kTextFunctionNotAvailable);
        return;
    }
    if (sel.symbol[0] != '\0') PrefillFirstRow(sel, code, false);
}

// A contract with a symbol fills the whole first row. If only the instrument is known, just Mkt
// and Instrument are set.
void CComInquiryWnd::PrefillFromOptionChain() {
    CONTRACT_SELECTION sel{};
    if (!InquirySelection().GetOptionChainSelection(sel)) return;
    const std::string name = Field(sel.instrument_name, sizeof sel.instrument_name);
    int code = 0;
    ldb_instrument_info instrument{};
    CKorvexDB* db = Db();
    if (db && !name.empty() && db->GetInstrumentInfo(name.c_str(), &instrument) == 0) code = instrument.instrument_id;
    if (sel.symbol[0] != '\0') {
        PrefillFirstRow(sel, code, true);
    } else if (!name.empty()) {
        // A missing letter counts as N.
        const std::string letter(1, sel.book_type[0] ? sel.book_type[0] : 'N');
        if (!SelectListText(kMkt, letter)) SetCtrlText(kMkt, letter);
        SelectListText(kInstrument, name);
    }
}

// ---- Keys -------------------------------------------------------------------------------------

void CComInquiryWnd::OnArrowKey(int id) {
    if (id == kMkt) {
        const std::string letter = GetCtrlText(kMkt);
        // Anything but a single letter gives no name and leaves the book type alone.
        const std::string name = letter.size() == 1 ? BookNameOf(letter[0]) : "";
        if (!name.empty() && !SelectListText(kBookType, name)) SetCtrlText(kBookType, name);
        return;
    }
    if (id == kInstrument || id == kLeg2Instrument) {
        CKorvexDB* db = Db();
        const std::string name = GetCtrlText(id);
        ldb_instrument_info r{};
        // A name that does not validate changes nothing.
        if (!db || db->ValidateInstrument(name.c_str(), &r) != 0) return;
        ldb_instrument_info info{};
        db->GetInstrumentInfo(name.c_str(), &info);
        const int code = info.instrument_id;
        // The limits are inclusive: 200 gives the auction states, 201 and 1000 the ResetLegFields
        // ones, and 1001 the option ones.
        if (code > 200 && code <= 1000) ResetLegFields(id);
        else if (code <= 200) ApplyAuctionFields(id);
        else ApplyOptionFields(id);
        return;
    }
    if (id == kBookType) {
        const std::string book = GetCtrlText(kBookType);
        auto mkt = [this](const char* l) {
            if (!SelectListText(kMkt, l)) SetCtrlText(kMkt, l);
        };
        if (book == platform::StringText(kTextBookOddLot)) {
            mkt("O");
            SetCtrlText(kAuctionNo, "");
            EnableCtrl(kAuctionNo, false);
        } else if (book == platform::StringText(kTextBookRetailDebt)) {
            mkt("D");
        } else if (book == platform::StringText(kTextBookAuction)) {
            mkt("A");
            // An auction number is entered only in mode 0; in other modes the field is emptied and
            // closed.
            SetCtrlText(kAuctionNo, m_nMode == 0 ? "0" : "");
            EnableCtrl(kAuctionNo, m_nMode == 0);
        } else {
            mkt("N");
        }
    }
}

// Puts the bar back to its starting texts, with Series, Strike and Opt. Type closed.
void CComInquiryWnd::OnEscape() {
    CMDIChild* f = GetFrame();
    // In view mode 3 Esc does nothing at all; the base class does not see it either.
    if (f && f->GetState().view_mode == 3) return;
    EnableCriteriaBar(1);
    if (!SelectListText(kMkt, "N")) SetCtrlText(kMkt, "N");
    if (!SelectListText(kInstrument, "FUTCUR")) SetCtrlText(kInstrument, "FUTCUR");
    SetCtrlText(kSymbol, "SYMBOL");
    SetCtrlText(kSeries, "");
    EnableCtrl(kSeries, false);
    SetCtrlText(kExpiry, "DDMMMYYYY");
    EnableCtrl(kExpiry, true);
    for (int n : {kStrike, kOptionType}) {
        SetCtrlText(n, "");
        EnableCtrl(n, false);
    }
    SelectListText(kBookType, platform::StringText(kTextBookRegularLot));
    EnableCtrl(kBookType, true);
    SetCtrlText(kAuctionNo, "");
    SetCtrlText(kInt, "");
    SetCtrlText(kDiv, "0");
    SetCtrlText(kLeg2Symbol, "SYMBOL");
    SetCtrlText(kLeg2Series, "SE");
    SetCtrlText(kLeg2Expiry, "");
    SetCtrlText(kLeg2Strike, "");
    // The base class gets the key only after the fields are reset.
    CMDIChildView::OnEscape();
}
