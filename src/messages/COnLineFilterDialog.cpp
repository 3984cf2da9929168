/*
 * Keeps an on/off flag per message category for each of two markets and answers from these flags
 * whether a record passes. Category texts are mapped to slots, and a slot is the index both into
 * the flags and into the stored text of 100 characters. The maps are built first, then the stored
 * flags are loaded; opening the dialog can add categories in further slots. Applying a selection
 * rewrites the flags here and sets the partner filter to the inverse, in memory only. Saving is a
 * separate step that writes the flags out as text.
 */
#include "messages/COnLineFilterDialog.h"

#include <algorithm>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "messages/CMessageServer.h"
#include "messages/COnLineFilterWnd.h"
#include "messages/TextIds.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

namespace {

constexpr char kTamperedText[] = "Registry Filter String Is Tampered . Initialising The String ";
constexpr int16_t kCategoryCodes[] = {6501, 5295, 6502};

}  // namespace

COnLineFilterDialog::COnLineFilterDialog(int index, CAppSession& session, CKorvexDB* db)
    : m_Index(index), m_Session(session), m_pDb(db) {
    for (int m = 0; m < 2; ++m) {
        // Market 0 has a count of 8, so its ids fill slots 0 to 7 and the last category gets slot
        // 8. Market 1 has 12 less one, so its ids fill slots 0 to 10 and the last category gets
        // slot 11.
        int last = m_FirstStringId[m] + m_FixedCount[m] - 1;
        if (m == 1) --last;  // the CD list ends before its last id
        for (int id = m_FirstStringId[m]; id <= last; ++id) m_Fixed[m].emplace_back(platform::StringText(UINT(id)));
        m_Fixed[m].emplace_back(platform::StringText(kTextLastCategory));
        // The slot is the position in m_Fixed, so changing the order of the fixed texts changes
        // what a stored selection means. If a text occurs twice, emplace keeps the first slot.
        for (size_t slot = 0; slot < m_Fixed[m].size(); ++slot) m_Maps[m].emplace(m_Fixed[m][slot], int(slot));
    }
    IndexShortCategories();
    LoadStoredSelection();
    // Runs after the load so that the rule for "SYS" overrides whatever was stored: on in filter
    // 0, off in filter 1.
    for (int m = 0; m < 2; ++m) {
        const int sys = SlotOf(m, "SYS");
        if (sys >= 0) m_Flags[m][sys] = int16_t(m_Index == 0 ? 1 : 0);
    }
}

// Reads one character per slot for each market. With nothing stored, filter 0 starts with every
// flag on and filter 1 with every flag off. A text of another length, or a character other than
// '0' or '1' among those read, brings the message and clears all flags of that market.
void COnLineFilterDialog::LoadStoredSelection() {
    CAppRegistry registry;
    const int userMarket = m_Session.GetCurrentMarket();
    for (int m = 0; m < 2; ++m) {
        m_Stored[m] = registry.GetOnlineFilter(m, m_Index, userMarket);
        const std::string& v = m_Stored[m];
        if (v.empty()) std::fill(std::begin(m_Flags[m]), std::end(m_Flags[m]), int16_t(m_Index == 0 ? 1 : 0));
        m_NothingSelected[m] = 1;
        bool tampered = !v.empty() && v.size() != size_t(kSlots);
        if (v.size() == size_t(kSlots)) {
            for (int k = 0; k < m_FixedCount[m]; ++k) {
                if (v[size_t(k)] == '1') {
                    m_Flags[m][k] = 1;
                    m_NothingSelected[m] = 0;
                } else if (v[size_t(k)] == '0') {
                    m_Flags[m][k] = 0;
                } else {
                    tampered = true;
                    break;
                }
            }
        }
        if (tampered) {
            AfxMessageBox(kTamperedText, MB_OK);
            // The loop may have set some flags before it met the bad character, so the whole row
            // is cleared rather than left half loaded.
            std::fill(std::begin(m_Flags[m]), std::end(m_Flags[m]), int16_t(0));
        }
    }
}

// Gives -1 for an unknown market, an unknown category or a slot outside the flag array, so callers
// must test the result before using it as an index.
int COnLineFilterDialog::SlotOf(int market, const std::string& category) const {
    if (market != 0 && market != 1) return -1;
    auto it = m_Maps[market].find(category);
    return it == m_Maps[market].end() || it->second >= kSlots ? -1 : it->second;
}

// Rebuilds both rows from the start. Texts longer than four characters are left out, since no
// record category could equal them. Entries past m_ShortCount may be stale and are not read.
void COnLineFilterDialog::IndexShortCategories() {
    static_assert(sizeof(MSG_AREA_RECORD::category) == sizeof(ShortCategory::text));
    for (int m = 0; m < 2; ++m) {
        int n = 0;
        for (const auto& [text, slot] : m_Maps[m]) {
            if (text.size() > sizeof(ShortCategory::text) || slot >= kSlots || n >= kSlots) continue;
            ShortCategory& c = m_Short[m][n++];
            std::memset(c.text, 0, sizeof c.text);
            std::memcpy(c.text, text.data(), text.size());
            c.length = uint8_t(text.size());
            c.slot = int16_t(slot);
        }
        m_ShortCount[m] = n;
    }
}

// A record without a category passes only if m_NothingSelected is 0 for the market; one with an
// unknown category is refused. Length and bytes must both agree, so "AB" does not match "ABC", and
// a category filling all four bytes needs no NUL.
int COnLineFilterDialog::Accepts(const MSG_AREA_RECORD& record, int market) {
    if (market != 0 && market != 1) return 0;
    const size_t length = strnlen(record.category, sizeof record.category);
    if (length == 0) return m_NothingSelected[market] == 0 ? 1 : 0;
    // As SlotOf finds it: the map's keys are unique, so one entry at most matches.
    for (int i = 0; i < m_ShortCount[market]; ++i) {
        const ShortCategory& c = m_Short[market][i];
        if (c.length == length && std::memcmp(c.text, record.category, length) == 0)
            return m_Flags[market][c.slot] == 1 ? 1 : 0;
    }
    return 0;
}

void COnLineFilterDialog::ReadExtraCategories() {
    for (int m = 0; m < 2; ++m) {
        m_ExtrasAtOpening = int(m_Extras[m].size());
        if (m_pDb == nullptr) continue;
        for (int16_t code : kCategoryCodes) {
            // A fresh copy for each code, so it already includes categories added under the codes
            // before it.
            std::map<std::string, int> keys = m_Maps[m];
            std::vector<std::string> found;
            m_pDb->ReadMultipleMessages(keys, code, int16_t(m), found);
            for (const std::string& c : found) {
                if (c.empty() || m_Maps[m].count(c)) continue;
                // The next free slot is the map's size, taken before the insertion: with 12
                // categories known, the new one gets slot 12. Known texts were skipped above, so
                // opening the dialog again does not add them twice.
                const int slot = int(m_Maps[m].size());
                if (slot >= kSlots) break;
                m_Maps[m].emplace(c, slot);
                m_Extras[m].push_back(c);
                m_Flags[m][slot] = 0;
            }
        }
    }
    // Accepts searches m_Short and not the maps, so without this step records of the new
    // categories would be refused.
    IndexShortCategories();
}

std::vector<int> COnLineFilterDialog::MarketsOf(const std::string& market) const {
    if (market == "ALL") return {0, 1};
    const int id = CAppSession::GetMarketId(market);
    return id == 0 || id == 1 ? std::vector<int>{id} : std::vector<int>{};
}

// Returns the entries sorted, with selected in the same order and of the same length. A category
// found in both markets is listed once.
std::vector<std::string> COnLineFilterDialog::ListEntries(const std::string& market, std::vector<bool>& selected) const {
    std::vector<std::string> entries = {"ALL"};
    selected.assign(1, false);
    const bool all = market == "ALL";
    for (int m : MarketsOf(market)) {
        std::vector<std::string> texts = m_Fixed[m];
        texts.insert(texts.end(), m_Extras[m].begin(), m_Extras[m].end());
        for (const std::string& t : texts) {
            if (t.empty() || std::find(entries.begin(), entries.end(), t) != entries.end()) continue;
            bool on;
            if (all) {
                // Under "ALL" a category shows as selected only if it is on in each market that
                // knows it; a market without the category does not count against it.
                on = true;
                for (int k = 0; k < 2; ++k) {
                    const int slot = SlotOf(k, t);
                    if (slot >= 0 && m_Flags[k][slot] == 0) on = false;
                }
            } else {
                // No test for -1 is needed: each text comes from m_Fixed or m_Extras, and both are
                // entered in the market's map.
                on = m_Flags[m][SlotOf(m, t)] == 1;
            }
            entries.push_back(t);
            selected.push_back(on);
        }
    }
    // The list is sorted; "SYS" follows the filter's rule.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions instead of texts, so that entries and selected can be put in the same new
    // order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a] < entries[b]; });
    std::vector<std::string> sortedEntries;
    std::vector<bool> sortedSelected;
    for (size_t i : order) {
        sortedEntries.push_back(entries[i]);
        sortedSelected.push_back(entries[i] == "SYS" ? SysSelectedInList() : bool(selected[i]));
    }
    selected = sortedSelected;
    return sortedEntries;
}

// A partner given with SetPartner comes first; otherwise the message server is asked for the
// filter with the other index. The result can be null, and callers then handle this filter alone.
COnLineFilterDialog* COnLineFilterDialog::Partner() const {
    if (m_pPartner) return m_pPartner;
    auto* server = dynamic_cast<CMessageServer*>(m_Session.GetRegisteredWindow(kKindMessageServer, 0));
    return server ? dynamic_cast<COnLineFilterDialog*>(server->GetOnlineFilter(1 - m_Index)) : nullptr;
}

void COnLineFilterDialog::ApplySelection(const std::string& market, std::vector<std::string> selected) {
    const std::vector<int> markets = MarketsOf(market);
    // Only the chosen markets are cleared, so applying "CD" leaves this filter's flags of market 0
    // as they were.
    for (int m : markets) std::fill(std::begin(m_Flags[m]), std::end(m_Flags[m]), int16_t(0));
    // "SYS" as the filter's rule has it, whatever the list held.
    selected.erase(std::remove(selected.begin(), selected.end(), std::string("SYS")), selected.end());
    if (m_Index == 0) selected.push_back("SYS");
    if (selected.size() > size_t(kSlots)) selected.resize(kSlots);
    for (int m : markets)
        if (selected.empty()) m_NothingSelected[m] = 1;
    for (const std::string& entry : selected)
        for (int m : markets) {
            // An entry can lack a slot in one of the markets, for example a category of market 1
            // applied under "ALL"; it is passed over there.
            const int slot = SlotOf(m, entry);
            if (slot >= 0) m_Flags[m][slot] = 1;
        }
    // All 100 slots of both markets are inverted, unused ones included. Since "SYS" was already
    // settled above, the inverse gives the partner its correct "SYS" flag too.
    if (COnLineFilterDialog* other = Partner()) {
        for (int m = 0; m < 2; ++m) {
            for (int k = 0; k < kSlots; ++k) other->m_Flags[m][k] = int16_t(m_Flags[m][k] == 0 ? 1 : 0);
            if (m_NothingSelected[m] == 0) other->m_NothingSelected[m] = 1;
        }
    }
}

// The flags must be 0 or 1 to give '0' or '1', and the length is always kSlots, which
// LoadStoredSelection demands when it reads the text back.
std::string COnLineFilterDialog::FlagText(int market) const {
    std::string text(size_t(kSlots), '0');
    for (int k = 0; k < kSlots; ++k) text[size_t(k)] = char('0' + m_Flags[market][k]);
    return text;
}

void COnLineFilterDialog::SaveFilter(int16_t userId) {
    // The settings are kept per user under the market the user is logged on to.
    int userMarket = m_Session.GetCurrentMarket();
    // If the user id is found in both markets, market 1 wins; if in neither, the current market
    // stays.
    for (int m = 0; m < 2; ++m)
        if (m_Session.GetMarketSession(m).m_UserId == userId) userMarket = m;
    CAppRegistry registry;
    for (int m = 0; m < 2; ++m) registry.SetOnlineFilter(m, FlagText(m), m_Index, userMarket);
    if (COnLineFilterDialog* other = Partner())
        for (int m = 0; m < 2; ++m) registry.SetOnlineFilter(m, other->FlagText(m), other->m_Index, userMarket);
}

// Writes this filter only, unlike SaveFilter, which writes the partner as well. The argument is
// the market of the user key, not a choice of which flags to write.
void COnLineFilterDialog::StoreFilters(int market) {
    CAppRegistry registry;
    for (int m = 0; m < 2; ++m) registry.SetOnlineFilter(m, FlagText(m), m_Index, market);
}

int16_t COnLineFilterDialog::LoggedOnUserId() const {
    return int16_t(m_Session.GetMarketSession(m_Session.GetCurrentMarket()).m_UserId);
}

int COnLineFilterDialog::ShowFilterDialog(CWnd* parent) {
    COnLineFilterWnd dialog(*this, parent);
    return int(dialog.DoModal());
}
