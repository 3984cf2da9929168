// The market watch's rows: adding an ordinary contract, filling a row from
// its contract and from the stored market record, loading and restoring the
// watch from its stored entries, and handing rows to the definitions store;
// the subscriptions of each row with the decoder thread window.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/FieldText.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {

constexpr double kHostUnits = 10000000.0;

void ShowBox(const char* text) { AfxMessageBox(text, MB_OK); }

using localdb::FieldText;

template <size_t N>
void PutField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

int32_t TodayStart() {
    CAppSession* s = GetAppSession();
    int32_t today = 0;
    if (s) s->GetUtility().GetTodayExchTime(today);
    return today;
}

}  // namespace

// ---- Grid growth -----------------------------------------------------------------------------

int CMarketWatch::GrowFor(int position) {
    if (!m_pGrid || position < m_pGrid->GetRowCount() - 2) return 1;
    if (position > 475) return 0;
    m_pGrid->SetRowCount(std::min(m_pGrid->GetRowCount() + kGrowStep, kMaxRows));
    ApplyColumnAlignment();
    return 1;
}

int CMarketWatch::AdvanceRow() {
    if (!m_pGrid) return -1;
    const int row = m_pGrid->GetSelectedRow();
    const int pos = row < 0 ? -1 : m_pGrid->GetRowPosition(row);
    if (pos < 0 || pos >= kMaxRows) return -1;
    if (!GrowFor(pos)) return -1;
    const auto& order = m_pGrid->GetRowOrder();
    if (pos + 1 >= static_cast<int>(order.size())) return -1;
    const int next = order[static_cast<size_t>(pos + 1)];
    if (next < 0) return -1;
    m_pGrid->SelectRow(next);
    return next;
}

void CMarketWatch::ClearRowMessage(int row) {
    if (!m_pGrid || m_pGrid->GetRowSpan(row) < 0) return;
    PutCellText(row, mwcol::kUpdate, "", 0);
    m_pGrid->SetRowSpan(row, -1);
    m_pGrid->GetRowRect(row, TRUE);
}

void CMarketWatch::SetLastSelected(int row) {
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return;
    CONTRACT_SELECTION& l = GetShared().lastSelected;
    std::memset(&l, 0, sizeof l);
    std::string scratch;
    auto put = [&](char* field, size_t size, std::string_view text) {
        std::memcpy(field, text.data(), std::min(text.size(), size - 1));
    };
    put(l.symbol, sizeof l.symbol, m_rows.Text(*m_pGrid, row, mwcol::kSymbol, scratch));
    put(l.instrument_name, sizeof l.instrument_name, m_rows.Text(*m_pGrid, row, mwcol::kInstrument, scratch));
    put(l.strike_price, sizeof l.strike_price, m_rows.Text(*m_pGrid, row, mwcol::kStrike, scratch));
    put(l.expiry_date, sizeof l.expiry_date, m_rows.Text(*m_pGrid, row, mwcol::kExpiry, scratch));
    put(l.option_type, sizeof l.option_type, m_rows.Text(*m_pGrid, row, mwcol::kOptionType, scratch));
    put(l.extra + 8, 3, m_rows.Text(*m_pGrid, row, mwcol::kCaLevel, scratch));  // offset 28
    put(l.book_type, sizeof l.book_type, CUtility::GetBookTypeLetter(GetRowType(row)));
    if (GetRowType(row) == kMwSpread) {
        const int32_t legs[2] = {GetRowData(row, 0), GetRowData(row, 2)};
        std::memcpy(reinterpret_cast<char*>(&l) + 20, legs, sizeof legs);
    }
    // The session's copy is the one other windows read (the dialogs' preset).
    if (CAppSession* s = Session()) s->SetMarketWatchSelection(l);
}

// ---- Adding an ordinary contract ---------------------------------------------------------------

CONTRACT_KEY CMarketWatch::KeyOfContract(const ldb_security_info& contract) {
    CONTRACT_KEY key{};
    std::memcpy(key.instrument, contract.instrument_name, sizeof key.instrument - 1);
    std::memcpy(key.symbol, contract.symbol, sizeof key.symbol - 1);
    std::memcpy(key.series, contract.series, sizeof key.series - 1);
    key.expiry = contract.expiry_date;
    key.strike = contract.strike_price;
    std::memcpy(key.option_type, contract.option_type, sizeof key.option_type - 1);
    key.ca_level = contract.ca_level;
    return key;
}

int CMarketWatch::FindContract(const CONTRACT_KEY& key, ldb_security_info& contract) const {
    CKorvexDB* db = Db();
    if (!db) return 0;
    CONTRACT_DESC d{};
    PutField(d.instrument_name, key.instrument);
    PutField(d.symbol, key.symbol);
    PutField(d.series, key.series[0] ? key.series : "XX");
    d.expiry_date = key.expiry < 1 ? -1 : key.expiry;
    d.strike_price = key.strike == 0 ? -1 : key.strike;
    PutField(d.option_type, key.option_type[0] ? key.option_type : "XX");
    // No level asks for the contract's latest one.
    d.ca_level = key.ca_level > 0 ? static_cast<int16_t>(std::min<int>(key.ca_level, 99)) : int16_t(-1);
    return db->LDBReadContract(d, &contract) == 0;
}

int CMarketWatch::AddContractRow(const CONTRACT_KEY& key, int row, int /*type*/, int quiet, int b, int c, int d) {
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return -2;
    const int pos = m_pGrid->GetRowPosition(row);
    if (pos >= kMaxRows) {
        ShowBox("Cannot Add Rows To this Market watch");
        return -2;
    }
    GrowFor(pos);
    if (!GetShared().contentsLoaded) return 0;
    ldb_security_info contract{};
    if (!FindContract(key, contract)) {
        if (!quiet) {
            m_pGrid->SetRowSpan(row, 8);
            PutCellText(row, mwcol::kUpdate, "Security Does Not Exist ", 0);
            m_pGrid->GetRowRect(row, TRUE);
        }
        return -1;
    }
    const int32_t token = contract.token;
    const bool showsIt = GetRowType(row) == kMwContract && GetRowData(row, 0) == token;
    int elsewhere = -1;
    for (int r : RowsOfToken(token))
        if (r != row && GetRowType(r) == kMwContract) {
            elsewhere = r;
            break;
        }
    if (elsewhere >= 0 && !m_nDuplicateWarned) {
        ShowBox("Security Already Set Up");
        m_nDuplicateWarned = 1;
    }
    const bool keep = d == 1 && showsIt;
    if (!keep && m_pGrid->GetRowSpan(row) >= 0) {
        PutCellText(row, mwcol::kBuyVolume, "", 0);
        m_pGrid->SetRowSpan(row, -1);
    }
    CKorvexDB* db = Db();
    ldb_watch_record stored{};
    const bool known = elsewhere >= 0 || showsIt;
    if (known && db && db->GetWatchRecord(token, kMwContract, 0, &stored, static_cast<int16_t>(Market())) == 0) {
        if (!keep) UnsubscribeToken(row);
        if (elsewhere >= 0) {
            bool shown = false;
            stored.row_numbers_48[6] = m_rows.Compared(*m_pGrid, elsewhere, mwcol::kContractOi, false, shown);
        }
        if (d == 0) {
            if (token > 1000) RefillRowFO(row, stored);
            else RefillRowCM(row, stored);
        } else if (!showsIt) {
            FillContractRow(row, contract, kMwContract);
        }
    } else if (!keep) {
        FillContractRow(row, contract, kMwContract);
    }
    SetLastSelected(row);
    PostWatchEntry(row);
    // A row at or past the stored count is stored, so that the count covers it.
    if (row >= CUtility::GetMarketWatchValue(m_nWatch)) StoreRows(row, row, m_nWatch, 0, 0, 0, 0, Market());
    m_pGrid->SetRowData(row, m_pGrid->GetRowData(row, 1) | static_cast<int32_t>(0x80000000u), 1);
    RefreshRow(row, token, token >= 1001 ? 1 : 0, b, c, d);
    return 0;
}

// ---- Filling rows ------------------------------------------------------------------------------

int CMarketWatch::FillContractRow(int row, const ldb_security_info& contract, int /*type*/) {
    using namespace mwcol;
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return 0;
    ClearRowMessage(row);
    ldb_instrument_info instrument{};
    CKorvexDB* db = Db();
    const std::string name = FieldText(contract.instrument_name, sizeof contract.instrument_name);
    int code = 0;
    if (db && db->ValidateInstrument(name.c_str(), &instrument) == 0) code = instrument.instrument_id;
    SetRowToken(row, contract.token);
    m_pGrid->SetRowData(row, contract.asset_token, 2);
    SetRowDecimals(row, contract.price_precision);
    m_pGrid->SetRowData(row, kMwContract, 1);
    const int32_t today = TodayStart();
    const int32_t start = contract.master_long_36_43[1], end = contract.master_long_36_43[2];
    const int expelled = start != 0 && start <= today && (end == 0 || end > today) ? 1 : 0;
    const int status = contract.market_state[0].status;
    SetRowStatusBits(row, status, expelled);
    SetRowStatus(row, status, expelled);
    PutKeyText(row, kInstrument, name);
    PutKeyText(row, kSymbol, FieldText(contract.symbol, sizeof contract.symbol));
    if (code >= 101) {
        PutDate(row, kExpiry, contract.expiry_date);
        PutDate(row, kValueDate, contract.master_long_45);
        WriteCount(row, kCaLevel, contract.ca_level, 0);
    } else {
        PutDate(row, kExpiry, 0);
    }
    if (code < 1001) {
        PutCellText(row, kStrike, "", 0);
        PutKeyText(row, kOptionType, "");
    } else {
        PutPrice(row, kStrike, contract.strike_price, 4);
        PutKeyText(row, kOptionType, FieldText(contract.option_type, sizeof contract.option_type));
    }
    auto* sub = new MW_TOKEN_SUBSCRIPTION;
    sub->market_type = kMwContract;
    sub->expiry = contract.expiry_date;
    sub->strike = contract.strike_price;
    std::memcpy(sub->option_type, contract.option_type, 2);
    sub->underlying = contract.asset_token;
    std::memcpy(sub->instrument, contract.instrument_name, 6);
    SubscribeToken(contract.token, sub);
    PostSubscribeLegs(contract.asset_token, 0);
    InitContractCells(row, contract);
    PutCellText(row, kUpdate, "?", 0);
    ldb_oi_info oi{};
    if (db && db->GetOIInfo(contract.token, &oi) == 0) WriteCount(row, kContractOi, oi.open_interest, 0);
    PutCellText(row, kMatchType, "", 0);
    SetRowMatchType(row, 0);
    double bought = 0, sold = 0;
    if (GetUserTradedQty(contract.token, bought, sold) == 1) {
        WriteCount(row, kUserBuy, static_cast<int32_t>(bought), 0);
        WriteCount(row, kUserSell, static_cast<int32_t>(sold), 0);
    }
    MarkRowsChanged();
    return 1;
}

void CMarketWatch::InitContractCells(int row, const ldb_security_info& contract) {
    using namespace mwcol;
    for (int c : {kChange, kHigh, kLow, kBuyPrice, kSellPrice, kLtp, kSpread}) PutPrice(row, c, 0, -1);
    for (int c : {kBuyVolume, kSellVolume, kContractOi, kTraded, kUnderlyingOi}) WriteCount(row, c, 0, 0);
    PutNumber(row, kPercent, 0.0, 2);
    PutNumber(row, kIv, 0.0, 2);
    const std::string name = FieldText(contract.instrument_name, sizeof contract.instrument_name);
    if (name != "FUTIRT") PutNumber(row, kCc, 0.0, 2);
    if (name == "FUTIRD" || name == "FUTIRC")
        for (int c : {kBuyYield, kSellYield, kLtpYield}) PutPrice(row, c, 0, -1);
    if (contract.token > 1000) {
        for (int c = kDelta; c <= kRho; ++c) PutNumber(row, c, 0.0, 4);
        PutCellText(row, kSpread, "", 0);
    }
    CAppSession* s = Session();
    if (!(s && s->GetMarketSession(Market()).m_UserType == 3)) {
        WriteCount(row, kUserBuy, 0, 0);
        WriteCount(row, kUserSell, 0, 0);
    }
}

void CMarketWatch::WriteStoredCounts(int row, const ldb_watch_record& stored) {
    using namespace mwcol;
    WriteCount(row, kBuyVolume, stored.row_numbers_48[0], 0);
    WriteCount(row, kSellVolume, stored.row_numbers_48[2], 0);
    WriteCount(row, kTraded, stored.row_numbers_48[7], 0);
    WriteCount(row, kContractOi, stored.row_numbers_48[6], 0);
}

void CMarketWatch::RefillRowFO(int row, const ldb_watch_record& stored) {
    using namespace mwcol;
    CKorvexDB* db = Db();
    ldb_security_info contract{};
    if (!db || db->GetSecurityInfoByToken(stored.token, &contract) != 0) return;
    FillContractRow(row, contract, stored.entry_type);
    if (m_pGrid->GetRowSpan(row) >= 1) return;
    const int dec = GetRowData(row, 3);
    auto price = [&](int col, int32_t v) { PutPrice(row, col, v, dec); };
    WriteStoredCounts(row, stored);
    price(kBuyPrice, stored.row_numbers_48[1]);
    price(kSellPrice, stored.row_numbers_48[3]);
    price(kLtp, stored.row_numbers_48[4]);
    const char indicator[2] = {stored.row_flags[2] ? stored.row_flags[2] : ' ', 0};
    PutCellText(row, kLtpIndicator, indicator, 0);
    PutCellText(row, kUpdate, "?", 0);
    PutNumber(row, kPercent, stored.row_field_84 / 100.0, 2);
    price(kHigh, stored.row_numbers_92[1]);
    price(kLow, stored.row_numbers_92[2]);
    price(kChange, stored.row_numbers_92[3]);
    const std::string name = FieldText(contract.instrument_name, sizeof contract.instrument_name);
    if (CellShowsText(row, kOptionType)) PutNumber(row, kIv, stored.row_value_136, 2);
    else if (name != "FUTIRT") PutNumber(row, kCc, stored.row_value_120 / kHostUnits, 2);
}

void CMarketWatch::RefillRowCM(int row, const ldb_watch_record& stored) {
    using namespace mwcol;
    CKorvexDB* db = Db();
    ldb_security_info contract{};
    if (!db || db->GetSecurityInfoByToken(stored.token, &contract) != 0) return;
    FillContractRow(row, contract, stored.entry_type);
    if (m_pGrid->GetRowSpan(row) >= 1) return;
    auto price = [&](int col, int32_t v) { PutNumber(row, col, v / 100.0, -1); };
    WriteStoredCounts(row, stored);
    price(kBuyPrice, stored.row_numbers_48[1]);
    price(kSellPrice, stored.row_numbers_48[3]);
    price(kLtp, stored.row_numbers_48[4]);
    const char indicator[2] = {stored.row_flags[2] ? stored.row_flags[2] : ' ', 0};
    PutCellText(row, kLtpIndicator, indicator, 0);
    PutCellText(row, kUpdate, "?", 0);
    PutNumber(row, kPercent, stored.row_field_84 / 100.0, 2);
    price(kHigh, stored.row_numbers_92[1]);
    price(kLow, stored.row_numbers_92[2]);
    price(kChange, stored.row_numbers_92[3]);
}

// The row's last known prices from the local market record of its token,
// applied as the host's 1131 reply would be: 0 when the record is missing.
int CMarketWatch::FillRowFromLocalDB(int row, int postEntry, int hold, int accept, int skip) {
    const int32_t token = GetRowData(row, 0);
    if (token <= 0 || skip) return 0;
    const int cd = token > 1000;
    CKorvexDB* db = Db();
    CAppSession* s = Session();
    const int type = GetRowType(row);
    const int book = type == 2 ? 5 : type == 3 ? 6 : 1;
    ldb_market_info m{};
    const bool found = db && db->GetMarketInfoByToken(token, book, &m) == 0;
    int16_t status = 0;
    if (found) {
        status = m.trading_status;
    } else {
        status = static_cast<int16_t>(GetContractStatus(token, type));
        m = ldb_market_info{};
        if (hold == 1 && !m_nQuoteAllowed && s && s->IsMarketLoggedOn(cd ? 1 : 0)) return 0;
        accept = 0;
    }
    if (postEntry) PostWatchEntry(row);
    if (!cd) return accept;  // the capital market's reply has no updater
    uint8_t reply[78] = {};
    const int16_t code = TC_QUOTE_REPLY, length = sizeof reply;
    std::memcpy(reply + 10, &code, 2);
    std::memcpy(reply + 38, &length, 2);
    auto be32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) reply[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * i));
    };
    auto be16 = [&](size_t at, int16_t v) {
        reply[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        reply[at + 1] = static_cast<uint8_t>(v);
    };
    be32(40, token);
    be16(44, static_cast<int16_t>(type));
    be16(46, status);
    reply[48] = m.net_change_indicator == '+' ? 0x80 : m.net_change_indicator == '-' ? 0x40 : 0;
    be32(50, m.price_depth[0].quantity);
    be32(54, m.price_depth[0].price);
    be32(58, m.price_depth[5].quantity);
    be32(62, m.price_depth[5].price);
    be32(66, m.last_traded_price);
    ldb_oi_info oi{};
    if (db && db->GetOIInfo(token, &oi) == 0) be32(74, oi.open_interest);
    UpdtRowsOn1131FO(reply, sizeof reply, 1);
    return accept;
}

int CMarketWatch::GetContractStatus(int32_t token, int marketType) const {
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (!db || db->GetSecurityInfoByToken(token, &c) != 0) return -1;
    const int i = marketType >= 1 && marketType <= 4 ? marketType - 1 : 0;
    return c.market_state[i].status;
}

void CMarketWatch::PostWatchEntry(int row) {
    CAppSession* s = Session();
    if (m_nWatch == kNoPane || !s || !m_pGrid) return;
    CWnd* store = s->g_WindowList.GetWindow(kKindMktWatchDBHandler, 0);
    if (!store) return;
    const int type = GetRowType(row);
    MW_WATCH_ENTRY entry{};
    entry.watch_number = static_cast<int16_t>(m_nWatch);
    entry.entry_number = static_cast<int16_t>(m_pGrid->GetRowPosition(row));
    entry.token = GetRowData(row, 0);
    entry.entry_type = static_cast<int16_t>(type);
    entry.first_value = type == kMwSpread || type == kMwCross ? GetRowData(row, 2) : 0;
    entry.second_value = type == kMwSpread || type == kMwCross ? GetRowData(row, 4) : 0;
    s->GetUtility().PostPooledMessage(store->GetSafeHwnd(), WM_VIEW_REQUEST, 0, &entry, sizeof entry);
}

int CMarketWatch::RequestQuote(int row) {
    const int32_t token = GetRowData(row, 0);
    CAppSession* s = Session();
    if (token <= 0 || !s || s->GetMarketSession(1).m_UserType == 6) return 0;
    const int market = token > 1000 ? 1 : 0;
    uint8_t request[46] = {};
    const int16_t code = TC_QUOTE_REQ, length = market ? 46 : 44;
    std::memcpy(request + 10, &code, 2);
    std::memcpy(request + 38, &length, 2);
    const int16_t type = static_cast<int16_t>(GetRowType(row));
    if (market) {
        for (int i = 0; i < 4; ++i) request[40 + i] = static_cast<uint8_t>(static_cast<uint32_t>(token) >> (24 - 8 * i));
        request[44] = static_cast<uint8_t>(type >> 8);
        request[45] = static_cast<uint8_t>(type);
    } else {
        request[40] = static_cast<uint8_t>(token >> 8);
        request[41] = static_cast<uint8_t>(token);
        request[42] = static_cast<uint8_t>(type >> 8);
        request[43] = static_cast<uint8_t>(type);
    }
    if (GetRowData(row, 1) & static_cast<int32_t>(0x80000000u)) PostWatchEntry(row);
    if (m_nRefreshTimerAllowed) {
        if (!m_nQuoteAllowed) return 0;
        m_nQuoteAllowed = 0;
        const int interval = std::max(1, s->GetMarketSession(market).m_SystemValue74);
        if (!SetTimer(kRefreshTimer, static_cast<UINT>(interval))) ShowBox("Couldn't initialize  MW refresh timer!");
    }
    HWND link = s->GetConnectionWindowHandle(market);
    CInteractiveLinkInfo* info = s->GetInteractiveLinkInfo(link);
    if (info && info->IsTcpLink() && s->GetUtility().CanSendOrQueue(request, nullptr, length, market, 0) != 1) return 0;
    return s->GetUtility().PostPooledMessage(link, WM_SEND_TO_HOST, 0, request, static_cast<size_t>(length));
}

int CMarketWatch::GetUserTradedQty(int32_t token, double& bought, double& sold) {
    // Without the wiring's links no traded quantity is known.
    CMarketWatchLinks* links = GetLinks();
    return links ? links->GetTradedQty(token, bought, sold) : 0;
}

// ---- Loading and storing ----------------------------------------------------------------------------

void CMarketWatch::LoadRows(int restore) {
    if (!m_pGrid) return;
    int n = CUtility::GetMarketWatchValue(m_nWatch);
    if (n < 0) n = 0;
    if (m_pGrid->GetRowCount() < n && n > 0 && n < kMaxRows) {
        m_pGrid->SetRowCount(n);
        ApplyColumnAlignment();
    }
    if (restore) RestoreRows();
    GetShared().contentsLoaded = 1;
}

int CMarketWatch::RestoreRows() {
    CKorvexDB* db = Db();
    const int n = std::max(0, CUtility::GetMarketWatchValue(m_nWatch));
    if (!db || !m_pGrid || n <= 0 || m_nWatch == kNoPane) return 0;
    const auto market = static_cast<int16_t>(Market());
    std::vector<ldb_watch_composition> entries;
    db->ReadWatchComposition(static_cast<int16_t>(m_nWatch), entries, market, n);
    const auto& order = m_pGrid->GetRowOrder();
    for (const auto& e : entries) {
        if (e.token <= 0 || e.entry_number < 0 || e.entry_number >= kMaxRows) continue;
        if (e.entry_number >= m_pGrid->GetRowCount()) {
            m_pGrid->SetRowCount(GridRowsFor(e.entry_number + 1));
            ApplyColumnAlignment();
        }
        const int row = order[static_cast<size_t>(e.entry_number)];
        if (e.entry_type == kMwSpread) {
            ldb_spdcontract_info spread{};
            if (db->GetSpdContractInfo(e.token, e.first_value, &spread) == 0) FillSpreadRow(row, spread, e.second_value);
            continue;
        }
        if (e.entry_type == kMwCross) {
            ldb_crosscurrency_info cross{};
            if (db->GetCrossCurrencyContractInfo(e.token, e.first_value, &cross) == 0)
                FillCrossRow(row, cross, e.second_value);
            continue;
        }
        if (e.entry_type == kMwAsset) {
            ldb_asset_info asset{};
            if (db->GetAssetInfoFromDB(e.token, &asset) == 0) FillAssetRow(row, asset);
            continue;
        }
        ldb_watch_record stored{};
        if (db->GetWatchRecord(e.token, e.entry_type, e.first_value, &stored, market) != 0) {
            ldb_security_info contract{};
            if (db->GetSecurityInfoByToken(e.token, &contract) != 0) continue;
            FillContractRow(row, contract, e.entry_type);
            FillRowFromLocalDB(row, 0, 0, 1, 0);
        } else if (e.token > 1000) {
            RefillRowFO(row, stored);
        } else {
            RefillRowCM(row, stored);
        }
    }
    // A plain store: the restore never deletes the watch.
    StoreRows(0, kMaxRows, m_nWatch, 0, 1, 0, 0, Market());
    CAppSession* s = Session();
    if (s && s->m_LogonInProgress)
        if (auto& advance = shell::GetHooks().advanceLogonStatus) advance("Logon in Progress ..", 70, 0);
    return entries.empty() ? 0 : 1;
}

void CMarketWatch::StoreRows(int first, int last, int watch, int mark, int save, int deleteFlag, int reload,
                             int market) {
    if (watch == kNoPane) return;  // a view without a pane keeps nothing
    CAppSession* s = Session();
    CWnd* store = s ? s->g_WindowList.GetWindow(kKindMktWatchDBHandler, 0) : nullptr;
    if (!store || !store->GetSafeHwnd()) return;
    MW_STORE_REQUEST q{first, last, watch, mark, save, deleteFlag, reload, static_cast<int16_t>(market)};
    store->SendMessage(WM_MW_STORE, reinterpret_cast<WPARAM>(&q),
                       watch == m_nWatch ? reinterpret_cast<LPARAM>(m_pGrid.get()) : 0);
}

LRESULT CMarketWatch::OnLogonDone(WPARAM, LPARAM) {
    CAppSession* s = Session();
    LoadRows(s && s->GetLoggedOnMarketCount() == 1 ? 1 : 0);
    return 0;
}

LRESULT CMarketWatch::OnLoadRows(WPARAM, LPARAM) {
    if (!GetShared().contentsLoaded) LoadRows(1);
    return 1;
}

LRESULT CMarketWatch::OnReload(WPARAM, LPARAM lParam) {
    CUtility::FreeMessage(lParam, 1);
    m_AssetPrices.clear();
    RestoreRows();
    return 0;
}

// ---- Locating and the security list's batches ---------------------------------------------------------

namespace {
CSecurityListSource* g_ListSource = nullptr;
}

void CMarketWatch::SetSecurityListSource(CSecurityListSource* source) { g_ListSource = source; }
CSecurityListSource* CMarketWatch::GetSecurityListSource() { return g_ListSource; }

LRESULT CMarketWatch::OnLocateContract(WPARAM, LPARAM lParam) {
    CONTRACT_SELECTION* in = nullptr;
    CAppSession* s = Session();
    if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&in), 1) && in && s && m_pGrid) {
        CONTRACT_SELECTION c{};
        std::memcpy(&c, in, sizeof c);
        c.instrument_name[sizeof c.instrument_name - 1] = 0;
        c.symbol[sizeof c.symbol - 1] = 0;
        c.expiry_date[sizeof c.expiry_date - 1] = 0;
        c.strike_price[sizeof c.strike_price - 1] = 0;
        c.option_type[sizeof c.option_type - 1] = 0;
        std::string expiry = c.expiry_date;
        for (char& ch : expiry) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        CONTRACT_KEY key{};
        std::memcpy(key.instrument, c.instrument_name, sizeof key.instrument - 1);
        std::memcpy(key.symbol, c.symbol, sizeof key.symbol - 1);
        std::memcpy(key.option_type, c.option_type, sizeof key.option_type - 1);
        const int32_t when = expiry.empty() ? -1 : CUtility::ExpiryTextToExchTime(expiry.c_str());
        key.expiry = when < 1 ? -1 : when;
        std::string strike = c.strike_price;
        CUtility::ToImpliedDecimalText(strike);
        key.strike = static_cast<int32_t>(std::atol(strike.c_str()));
        ldb_security_info contract{};
        if (FindContract(key, contract)) {
            const auto& rows = RowsOfToken(contract.token);
            if (!rows.empty()) m_pGrid->SelectRow(rows.front());
        }
    }
    CUtility::FreeMessage(lParam, 1);
    return 1;
}

LRESULT CMarketWatch::OnAddSelected(WPARAM, LPARAM) { return AddListed(false); }
LRESULT CMarketWatch::OnAddAll(WPARAM, LPARAM) { return AddListed(true); }

LRESULT CMarketWatch::AddListed(bool all) {
    if (!g_ListSource || !m_pGrid) return 1;
    CKorvexDB* db = Db();
    m_pGrid->EndRowEdit(FALSE);
    m_nDuplicateWarned = 0;
    if (all) m_nRefreshTimerAllowed = 0;
    for (const auto& item : g_ListSource->GetItems(!all)) {
        int row = m_pGrid->GetSelectedRow();
        if (row < 0) m_pGrid->SelectRow(row = 0);
        ldb_security_info contract{};
        if (!db || db->GetSecurityInfoByToken(item.token, &contract) != 0) continue;
        if (AddContractRow(KeyOfContract(contract), row, 1, 1, 0, 1, 0) == -2) break;
        const int pos = m_pGrid->GetRowPosition(row);
        if (pos > 498) {
            ShowBox("Cannot Add Rows To this Market watch");
            break;
        }
        // The next row in display order (the addition grew the grid when due).
        const auto& order = m_pGrid->GetRowOrder();
        if (pos + 1 >= static_cast<int>(order.size())) break;
        m_pGrid->SelectRow(order[static_cast<size_t>(pos + 1)]);
        if (g_ListSource->CheckBatchCancel()) break;
    }
    m_nDuplicateWarned = 0;
    if (all) m_nRefreshTimerAllowed = 1;
    return 1;
}

// ---- Subscriptions ------------------------------------------------------------------------------------

void CMarketWatch::SubscribeToken(int32_t token, MW_TOKEN_SUBSCRIPTION* record) {
    CWnd* d = Decoder();
    if (m_nWatch == kNoPane || !d || token <= 0) {
        delete record;
        return;
    }
    record->slot = m_nWatch;
    record->mw_mark = 1;
    // The record is the decoder's once posted; a refused post leaves it here.
    if (!d->PostMessage(WM_MW_SUBSCRIBE, static_cast<WPARAM>(token), reinterpret_cast<LPARAM>(record))) delete record;
}

void CMarketWatch::PostSubscribeLegs(int32_t assetToken, int value) {
    CWnd* d = Decoder();
    CAppSession* s = Session();
    if (m_nWatch == kNoPane || !d || !s || assetToken <= 0) return;
    const int32_t legs[3] = {m_nWatch, value, assetToken};
    s->GetUtility().PostPooledMessage(d->GetSafeHwnd(), WM_MW_ASSET_SUBSCRIBE, 0, legs, sizeof legs);
}

void CMarketWatch::PostUnsubscribeToken(int32_t assetToken) {
    if (CWnd* d = Decoder(); d && m_nWatch != kNoPane && assetToken > 0)
        d->PostMessage(WM_MW_ASSET_UNSUBSCRIBE, static_cast<WPARAM>(m_nWatch), assetToken);
}

void CMarketWatch::UnsubscribeToken(int row) {
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return;
    const int32_t token = GetRowData(row, 0);
    const int type = GetRowType(row);
    CWnd* d = Decoder();
    CAppSession* s = Session();
    if (token != 0 && d && s && m_nWatch != kNoPane) {
        if (type == kMwSpread || type == kMwCross) {
            const int32_t pair[2] = {token, GetRowData(row, 2)};
            s->GetUtility().PostPooledMessage(d->GetSafeHwnd(),
                                              type == kMwSpread ? WM_MW_SPREAD_UNSUBSCRIBE : WM_MW_CROSS_UNSUBSCRIBE,
                                              static_cast<WORD>(m_nWatch), pair, sizeof pair);
        } else if (type == kMwAsset) {
            PostUnsubscribeToken(token);
        } else {
            d->PostMessage(WM_MW_UNSUBSCRIBE, static_cast<WPARAM>(token), m_nWatch);
            PostUnsubscribeToken(GetRowData(row, 2));
        }
    }
    for (int c = 0; c < mwcol::kCount; ++c) PutCellText(row, c, "", 0);
    for (int slot = 0; slot < 5; ++slot) m_pGrid->SetRowData(row, 0, slot);
    m_pGrid->SetRowSpan(row, -1);
    MarkRowsChanged();
}

void CMarketWatch::RefreshRow(int row, int32_t token, int market, int b, int c, int d) {
    if (token == 0) return;
    CAppSession* s = Session();
    if (FillRowFromLocalDB(row, 0, b, c, d) == 0 && s && s->IsMarketLoggedOn(market)) RequestQuote(row);
}
