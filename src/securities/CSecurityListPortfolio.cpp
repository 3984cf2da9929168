// The portfolio half of the security list page: the stored portfolios of the
// segment's user database, built from the contract list, and the exchange's
// portfolios that arrive as 1776 messages.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "host/HostWire.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ClientTypes.h"
#include "platform/controls/ControlDefs.h"
#include "platform/window/MessageBox.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "securities/CSecurityList.h"
#include "securities/SecListTexts.h"

namespace {

// Keeps the page's portfolio list, its combo and its buttons in step with the user database, where
// a portfolio is a set of rows under one name of at most ten characters. Picking or typing a name
// goes through Exists to ShowPortfolio, which fills m_Portfolio. Moving and removing change only
// that vector, and OnSave writes it back as rows of kind 'U'. Portfolios of kind 'E' can be shown,
// printed and sent to the market watch, but not edited. A 1776 message is checked, stored in the
// database and followed by a refill of the combo.
constexpr size_t kPortfolioCountOffset = 40;
constexpr size_t kPortfolioFlagOffset = 42;
// Entries start at byte 44, after the 16-bit count at 40 and the flag byte at 42, so a message
// shorter than 44 bytes has no complete header.
constexpr size_t kPortfolioEntriesOffset = 44;
// Ten characters fill an 11-byte key buffer and leave its last byte as the terminating zero.
constexpr size_t kNameLength = 10;

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
// The length is bounded by 11, so a field without a terminating zero is not read past that.
std::string NameOf(const ldb_portf_info& r) { return std::string(r.portfolio_name, strnlen(r.portfolio_name, 11)); }

}  // namespace

// Answers 0 when the portfolio is stored for the current segment and 1 otherwise, including for an
// empty key or no database. The header is zeroed first, so after those early exits its kind is
// neither 'E' nor 'U'.
int CSecurityList::Exists(const std::string& key, ldb_portf_info& header) {
    header = ldb_portf_info{};
    CKorvexDB* db = Db();
    if (!db || key.empty()) return 1;
    char name[11] = {};
    std::memcpy(name, key.data(), std::min(key.size(), kNameLength));
    // Any result but success counts as a missing portfolio.
    return db->PortfolioExists(name, header, static_cast<int16_t>(m_nSegment)) == 0 ? 0 : 1;
}

bool CSecurityList::IsExchangeDefined(const std::string& key) {
    ldb_portf_info header{};
    return Exists(key, header) == 0 && header.kind == 'E';
}

void CSecurityList::EnablePortfolioButtons(bool on) {
    if (m_hWnd) CUtility::EnableControls(m_hWnd, kRemove, kPortfolioSetToMW, on ? TRUE : FALSE);
}

// Leaves the portfolio's set-to-watch and print buttons out, since an exchange portfolio may still
// be sent and printed. Callers switch those two on themselves.
void CSecurityList::EnableEditButtons(bool on) {
    for (UINT id : {kRemove, kMoveAll, kMove, kRemoveAll, kDelete, kSave}) Enable(id, on);
}

// ---- The combo and the list ---------------------------------------------------------------------

void CSecurityList::FillPortfolioCombo() {
    HWND combo = Ctl(kPortfolioCombo);
    CKorvexDB* db = Db();
    if (!combo) return;
    // The flag makes OnPortfolioTyped ignore changes the page makes to the combo. Each way out of
    // this method has to clear it, or later typing would be ignored.
    m_bFilling = true;
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    std::vector<ldb_portf_info> names;
    // The listing answers 4 when there are none; whatever it listed is shown.
    if (!db || m_nSegment < 0 || db->ReadMultiplePortfNames(names, static_cast<int16_t>(m_nSegment)) == 4 ||
        names.empty()) {
        m_bFilling = false;
        return;
    }
    for (const auto& n : names) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(NameOf(n).c_str()));
    ::SendMessage(combo, CB_SETCURSEL, 0, 0);
    // Looks for the first portfolio to open by itself: the first of kind 'E', or in segment 1 the
    // first with a name. When none qualifies, the combo stays on entry 0 and no portfolio is
    // loaded here.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string key = Trim(NameOf(names[i]));
        if (key.empty()) continue;
        ldb_portf_info header{};
        if (Exists(key, header) != 0) break;
        if (header.kind == 'E' || m_nSegment == 1) {
            ShowPortfolio(key);
            ::SendMessage(combo, CB_SETCURSEL, i, 0);
            if (header.kind == 'E') EnableEditButtons(false);
            Enable(kPortfolioSetToMW, true);
            Enable(kPortfolioPrint, true);
            break;
        }
    }
    m_bFilling = false;
}

// A name that is not stored leaves the rows and buttons as they were, so callers that want an
// empty list clear it beforehand.
void CSecurityList::ShowPortfolio(const std::string& name) {
    ldb_portf_info header{};
    if (Exists(name, header) != 0) return;
    m_Portfolio.clear();
    EnableEditButtons(header.kind != 'E');
    CKorvexDB* db = Db();
    std::vector<ldb_security_info> contracts;
    std::vector<ldb_portf_info> entries;
    char key[11] = {};
    std::memcpy(key, name.data(), std::min(name.size(), kNameLength));
    // The read answers how its walk ended; the contracts it found are the portfolio's.
    if (db) {
        db->GetMultipleSecByPorf(key, contracts, entries, static_cast<int16_t>(m_nSegment));
        // Contract i belongs to entry i, so the walk stops at the shorter of the two lists.
        for (size_t i = 0; i < contracts.size() && i < entries.size(); ++i) {
            const int type = entries[i].market_type;
            // Stored market types count from 1 and row indexes from 0: type 3 gives index 2, while
            // a type outside 1 to 3, such as 7, gives index 0. OnSave adds the 1 back.
            m_Portfolio.push_back(MakeRow(contracts[i], type >= 1 && type <= 3 ? type - 1 : 0, false));
        }
    }
    SortList(kPortfolioList, 2);
}

void CSecurityList::OnPortfolioSelect() {
    SetStatus("");
    // Cleared before the lookup, so that no selection or a missing portfolio shows an empty list
    // and not the previous rows.
    m_Portfolio.clear();
    Render(kPortfolioList);
    HWND combo = Ctl(kPortfolioCombo);
    const LRESULT sel = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    char text[64] = {};
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    const std::string key = Trim(text);
    ldb_portf_info header{};
    if (Exists(key, header) == 0) {
        if (header.kind == 'E') {
            EnableEditButtons(false);
            Enable(kPortfolioSetToMW, true);
            Enable(kPortfolioPrint, true);
        } else {
            EnablePortfolioButtons(true);
        }
    }
    ShowPortfolio(key);
}

void CSecurityList::OnPortfolioTyped() {
    if (m_bFilling) return;
    // Each edit empties the list first; it fills again only when the text typed so far finds a
    // stored portfolio.
    m_Portfolio.clear();
    Render(kPortfolioList);
    EnablePortfolioButtons(true);
    const std::string key = Trim(Text(kPortfolioCombo, 20));
    if (key.empty()) return;
    ldb_portf_info header{};
    if (Exists(key, header) != 0) return;
    if (header.kind == 'E') EnableEditButtons(false);
    else EnablePortfolioButtons(true);
    ShowPortfolio(key);
}

// ---- Building a portfolio ---------------------------------------------------------------------------

void CSecurityList::OnMove(bool all) {
    // Moving all is done by selecting every contract row and then taking the same path as a move
    // of the selection. The selection is taken off again at the end.
    if (all) {
        SetStatus(seclist::kPleaseWait);
        SelectAll(kContractList, true);
    } else {
        Enable(kRemoveAll, true);
    }
    ClearCurrent();
    const std::vector<int> sel = Selected(kContractList);
    if (sel.empty()) {
        SetStatus(all ? seclist::kNoSecuritiesToMove : seclist::kNoSecuritySelectedMove);
        return;
    }
    for (int i : sel) {
        if (static_cast<size_t>(i) >= m_Contracts.size()) continue;
        const SecListRow& from = m_Contracts[static_cast<size_t>(i)];
        // A row counts as present only when both token and market index match, so token 5 at index
        // 0 and token 5 at index 1 can stand in one portfolio.
        const bool present = std::any_of(m_Portfolio.begin(), m_Portfolio.end(), [&](const SecListRow& r) {
            return r.item.token == from.item.token && r.item.market_index == from.item.market_index;
        });
        if (present) continue;
        ReadRow(from);
        // Works on a copy, so the contract list keeps its own texts 7 and 8 when they are blanked
        // for the portfolio.
        SecListRow row = from;
        row.texts[7].clear();
        row.texts[8].clear();
        m_Portfolio.push_back(row);
    }
    Render(kPortfolioList);
    if (all) {
        SelectAll(kContractList, false);
        SetStatus("");
    }
}

void CSecurityList::OnRemove() {
    const std::vector<int> sel = Selected(kPortfolioList);
    if (sel.empty()) {
        SetStatus(seclist::kNoSecuritySelectedRemove);
        return;
    }
    // Erases from the highest index down, which relies on Selected giving ascending rows. With
    // rows 1 and 3 chosen, 3 goes first and row 1 is still in place; the other way round, row 3
    // would have become row 2.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it)
        if (static_cast<size_t>(*it) < m_Portfolio.size()) m_Portfolio.erase(m_Portfolio.begin() + *it);
    Render(kPortfolioList);
}

// Empties the page's list only. The stored portfolio stays until OnDelete, because OnSave refuses
// an empty list.
void CSecurityList::OnRemoveAll() {
    m_Portfolio.clear();
    Render(kPortfolioList);
}

void CSecurityList::OnSave() {
    const std::string name = Trim(Text(kPortfolioCombo, kNameLength));
    // Refused before anything is deleted, so saving an empty list cannot wipe a stored portfolio.
    if (m_Portfolio.empty() || name.empty()) {
        SetStatus(seclist::kNoRecordSelected);
        return;
    }
    SetStatus("");
    if (name.size() < 2) {
        SetStatus(seclist::kInvalidName);
        return;
    }
    ldb_portf_info header{};
    const bool stored = Exists(name, header) == 0;
    if (stored && header.kind == 'E') {
        SetStatus(seclist::kAlreadyExists);
        return;
    }
    CKorvexDB* db = Db();
    if (!db) return;
    char key[11] = {};
    // Copies the whole name, so it depends on the ten-character limit given to Text above to keep
    // the last byte zero.
    std::memcpy(key, name.data(), name.size());
    // A stored portfolio is replaced, not merged: without the delete, rows the user has removed
    // from the list would remain in the database.
    if (stored) {
        db->DeleteLDBPortfRecord(key, static_cast<int16_t>(m_nSegment));  // the rows below take its place
    } else {
        HWND combo = Ctl(kPortfolioCombo);
        m_bFilling = true;
        const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        m_bFilling = false;
    }
    // A user's record is stamped with the host's time of its saving.
    const int32_t now = static_cast<int32_t>(GetSysTime().GetHostTime() - CUtility::kExchEpochOffset);
    for (const SecListRow& row : m_Portfolio) {
        ldb_portf_info r{};
        std::memcpy(r.portfolio_name, key, sizeof key);
        r.kind = 'U';
        r.token = row.item.token;
        r.market_type = static_cast<int16_t>(row.item.market_index + 1);
        // A host time before the epoch offset gives a negative difference, which is stored as 0.
        r.update_time = now > 0 ? now : 0;
        db->AddPortfRecord(r, static_cast<int16_t>(m_nSegment));
    }
    SetStatus(seclist::kSaved);
    SelectAll(kPortfolioList, false);
}

// A missing name clears the list with a message. An exchange portfolio or an answer other than Yes
// returns early and leaves the list as it was.
void CSecurityList::OnDelete() {
    const std::string name = Trim(Text(kPortfolioCombo, kNameLength));
    ldb_portf_info header{};
    if (Exists(name, header) != 0) {
        SetStatus(seclist::kNotExists);
    } else if (header.kind == 'E') {
        SetStatus(seclist::kCannotDelete);
        return;
    } else {
        if (::MessageBox(m_hWnd, seclist::kAreYouSure, seclist::kWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        char key[11] = {};
        std::memcpy(key, name.data(), name.size());
        if (CKorvexDB* db = Db()) db->DeleteLDBPortfRecord(key, static_cast<int16_t>(m_nSegment));
        HWND combo = Ctl(kPortfolioCombo);
        m_bFilling = true;
        const LRESULT found = ::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(name.c_str()));
        if (found >= 0) ::SendMessage(combo, CB_DELETESTRING, static_cast<WPARAM>(found), 0);
        // Once the last entry is gone, the deleted name could remain in the edit box, so it is
        // blanked.
        if (::SendMessage(combo, CB_GETCOUNT, 0, 0) <= 0) ::SetWindowText(combo, "");
        m_bFilling = false;
        SetStatus(seclist::kDeleted);
        EnablePortfolioButtons(false);
        ::SetFocus(combo);
    }
    m_Portfolio.clear();
    Render(kPortfolioList);
}

void CSecurityList::OnPortfolioSetToMW() {
    SetStatus("");
    const std::string name = Trim(Text(kPortfolioCombo, kNameLength));
    CKorvexDB* db = Db();
    std::vector<ldb_portf_info> records;
    char key[11] = {};
    std::memcpy(key, name.data(), std::min(name.size(), kNameLength));
    // The records are read only to learn whether the portfolio is stored; they are not passed on.
    // An answer of 4 means there are none.
    if (!db || db->GetTotalPortfSecurities(key, records, static_cast<int16_t>(m_nSegment)) == 4) {
        SetStatus(seclist::kNotExists);
        return;
    }
    // The market watch adds the rows shown, through the page.
    if (CWnd* watch = securities::FirstVisibleMarketWatch()) watch->PostMessage(WM_MW_ADD_ALL, 0, 0);
}

// ---- The exchange's portfolios (1776) ---------------------------------------------------------------

void CSecurityList::OnExchangePortfolios(WPARAM wParam, LPARAM node) {
    // Owns the node for this scope, so it is released on return even when it carries no data.
    const CPooledMessage message(wParam, node);
    if (const uint8_t* data = message.data()) {
        size_t length = message.block_size();
        // A stated length of 0 means the whole block is used, and a longer one is cut to the
        // block. In a block of 512, lengths 0, 128 and 600 give 512, 128 and 512.
        if (message.length() != 0) length = std::min<size_t>(length, message.length());
        ApplyExchangePortfolios(data, length);
    }
}

void CSecurityList::ApplyExchangePortfolios(const uint8_t* data, size_t length) {
    int16_t code = 0;
    int16_t error = 0;
    if (length >= kPortfolioEntriesOffset) {
        std::memcpy(&code, data + host::kHeaderCodeOffset, sizeof code);
        std::memcpy(&error, data + host::kHeaderErrorOffset, sizeof error);
    }
    // Nothing but the exchange's portfolios is read from this traffic.
    if (length < kPortfolioEntriesOffset || code != TC_EXCH_PORTFOLIOS) return;
    if (error != 0) {
        char text[160];
        std::snprintf(text, sizeof text, seclist::kErrorCode, seclist::kCouldNotDownload, error);
        SetStatus(text);
        ::ReleaseCapture();
    } else {
        SetStatus(seclist::kDownloading);
        const int16_t stated = static_cast<int16_t>(wire::GetBe16(data + kPortfolioCountOffset));
        // Only whole entries that arrived are taken.
        const size_t room = (length - kPortfolioEntriesOffset) / sizeof(PORTF_RESPONSE_ENTRY);
        // The stated count is signed and not relied on: with room for 3 entries, a count of 5
        // gives 3, and a count of 0 or -1 gives none.
        const size_t count = stated <= 0 ? 0 : std::min(room, static_cast<size_t>(stated));
        std::vector<PORTF_RESPONSE_ENTRY> entries(count);
        if (count) std::memcpy(entries.data(), data + kPortfolioEntriesOffset, count * sizeof(PORTF_RESPONSE_ENTRY));
        if (CKorvexDB* db = Db(); db && count) db->OnPortfResponce(static_cast<int>(count), entries.data(), 1);
        // Only an 'N' ends the download here; with another flag the downloading text stays for the
        // next message.
        if (data[kPortfolioFlagOffset] == 'N') {
            ::ReleaseCapture();
            SetStatus(" ");
            if (CAppSession* s = Session()) s->GetMarketSession(1).m_PortfolioDownloadFlag = 'N';
        }
    }
    // Runs after an error message too, so the combo shows what the database holds either way.
    FillPortfolioCombo();
}
