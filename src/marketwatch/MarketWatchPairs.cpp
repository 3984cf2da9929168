// Spread, cross-currency and asset rows of the market watch: adding and
// filling them, the batches that other windows send, and the prices the
// decoder derives for leg pairs (7208 spread results) or the exchange
// broadcasts for spreads (7211).
#include <cmath>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace {

// Divides the integer prices of 7208 and 7211: 825000000 becomes 82.5. It is a double so that the
// division keeps the fraction.
constexpr double kHostUnits = 10000000.0;

using localdb::FieldText;

// Gives the text of the match type column. Any other value, 0 included, leaves the column blank.
const char* MatchText(int match) {
    switch (match) {
        case 1: return "NOR";
        case 2: return "DIR";
        case 3: return "PVR";
        default: return "";
    }
}

// Rounds to four decimals: 1.23456 becomes 12345.6, plus 0.5 and floored 12346, so 1.2346. Because
// of floor, halves go upwards for negative values as well.
double Round4(double v) { return std::floor(v * 10000.0 + 0.5) / 10000.0; }

}  // namespace

// ---- Filling --------------------------------------------------------------------------------------

void CMarketWatch::ResetPairCells(int row, bool keepZeros) {
    using namespace mwcol;
    // With keepZeros the counts and prices start as 0, otherwise as blank cells. The difference
    // matters later: SetPair treats a quantity cell without text as a first quote and does not
    // compare it.
    for (int c : {kBuyVolume, kSellVolume, kTraded})
        if (keepZeros) WriteCount(row, c, 0, 0);
        else PutCellText(row, c, "", 0);
    for (int c : {kBuyPrice, kSellPrice, kHigh, kLow, kLtp})
        if (keepZeros) PutPrice(row, c, 0, -1);
        else PutCellText(row, c, "", 0);
    // Yields are blanked in both modes. The "?" marks a row still waiting for data; for match 1
    // rows UpdtSpreadRowsOn7211 removes it with the first packet.
    for (int c : {kBuyYield, kSellYield, kLtpYield}) PutCellText(row, c, "", 0);
    if (keepZeros) PutCellText(row, kUpdate, "?", 0);
}

// Only mode 1 starts with zeros. FillSpreadRow passes 1 for match 1 and 0 for the others.
void CMarketWatch::ResetSpreadCells(int row, int mode) { ResetPairCells(row, mode == 1); }
void CMarketWatch::ResetCrossCells(int row, int /*match*/) { ResetPairCells(row, false); }

// Turns the row into a spread row and returns 1, or returns 0 with nothing changed if the row is
// not valid. It does not store the row; AddPairRow does that afterwards.
int CMarketWatch::FillSpreadRow(int row, const ldb_spdcontract_info& spread, int match) {
    using namespace mwcol;
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return 0;
    const std::string s1 = FieldText(spread.leg1_symbol, sizeof spread.leg1_symbol);
    const std::string s2 = FieldText(spread.leg2_symbol, sizeof spread.leg2_symbol);
    m_pGrid->EndRowEdit(FALSE);
    // Has to run while the row still holds its former token, before SetRowLegTokens replaces it.
    UnsubscribeToken(row);
    PutKeyText(row, kInstrument, FieldText(spread.leg1_instrument, sizeof spread.leg1_instrument));
    // Equal leg symbols are shown once, different ones joined: USDINR and USDINR give USDINR,
    // USDINR and EURINR give USDINR-EURINR.
    PutKeyText(row, kSymbol, s1 == s2 ? s1 : s1 + "-" + s2);
    PutDate(row, kExpiry, spread.leg1_expiry);
    // The first leg's precision serves for the whole row, as one price column shows both legs'
    // difference.
    SetRowDecimals(row, LegDecimals(spread.leg1_token));
    ResetSpreadCells(row, match == 1 ? 1 : 0);
    PutCellText(row, kMatchType, MatchText(match), 0);
    // The value comes before the slot number. Slot 0 holds the token or first leg, slot 1 the row
    // type, slot 2 the second leg and slot 4 the match type. The 7208 and 7211 updates find and
    // filter rows by these slots, so a missing one leaves the row without prices.
    m_pGrid->SetRowData(row, kMwSpread, 1);
    SetRowLegTokens(row, spread.leg1_token, spread.leg2_token);
    SetRowMatchType(row, match);
    PostLegPair(WM_MW_SPREAD_SUBSCRIBE, spread.leg1_token, spread.leg2_token);
    MarkRowsChanged();
    return 1;
}

// Follows the same order as FillSpreadRow: end the edit, unsubscribe the old token, write the
// cells, set the slots, then subscribe the new pair.
int CMarketWatch::FillCrossRow(int row, const ldb_crosscurrency_info& cross, int match) {
    using namespace mwcol;
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return 0;
    m_pGrid->EndRowEdit(FALSE);
    UnsubscribeToken(row);
    PutKeyText(row, kInstrument, FieldText(cross.leg1_instrument, sizeof cross.leg1_instrument));
    PutKeyText(row, kSymbol, FieldText(cross.cc_symbol, sizeof cross.cc_symbol));
    PutDate(row, kExpiry, cross.leg1_expiry);
    // Fixed at four decimals, in line with Round4, which SetCrossQuote applies to the ratios.
    SetRowDecimals(row, 4);
    ResetCrossCells(row, match);
    PutCellText(row, kMatchType, MatchText(match), 0);
    m_pGrid->SetRowData(row, kMwCross, 1);
    SetRowLegTokens(row, cross.cc_token, cross.cc_token2);
    SetRowMatchType(row, match);
    PostLegPair(WM_MW_CROSS_SUBSCRIBE, cross.cc_token, cross.cc_token2);
    MarkRowsChanged();
    return 1;
}

// Returns 1 when the row was filled and 0 when it was refused. Unlike the pair rows, an asset row
// starts with the prices of its database record.
int CMarketWatch::FillAssetRow(int row, const ldb_asset_info& asset) {
    using namespace mwcol;
    if (row < 0 || row > kMaxRows || !m_pGrid || !m_pGrid->IsValidRow(row)) return 0;
    m_pGrid->EndRowEdit(FALSE);
    UnsubscribeToken(row);
    SetRowToken(row, asset.asset_token);
    m_pGrid->SetRowData(row, kMwAsset, 1);
    SetRowDecimals(row, asset.price_precision);
    // An asset has no second leg. Clearing slot 2 keeps the leg of an earlier pair in this row
    // from being matched again.
    m_pGrid->SetRowData(row, 0, 2);
    PutKeyText(row, kInstrument, "ASSET");
    PutKeyText(row, kSymbol, FieldText(asset.asset_name, sizeof asset.asset_name));
    PutPrice(row, kBuyPrice, asset.bid_price, -1);
    PutPrice(row, kSellPrice, asset.ask_price, -1);
    PutPrice(row, kLtp, asset.deal_price, -1);
    // The asset record carries no previous close here: the change starts at 0.
    PutPrice(row, kChange, 0, -1);
    PutNumber(row, kPercent, 0.0, 2);
    PutCellText(row, kUpdate, "?", 0);
    // Only an asset with a positive interest rate is subscribed with 1 and gets yield cells that
    // start at 0. Otherwise it is subscribed with 0 and the yield cells are not written here.
    if (asset.interest_rate_value > 0) {
        PostSubscribeLegs(asset.asset_token, 1);
        for (int c : {kBuyYield, kSellYield, kLtpYield}) PutPrice(row, c, 0, -1);
    } else {
        PostSubscribeLegs(asset.asset_token, 0);
    }
    MarkRowsChanged();
    return 1;
}

// Falls back to 4 when there is no database, the token is unknown or the stored precision is 0 or
// less.
int CMarketWatch::LegDecimals(int32_t token) const {
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (db && db->GetSecurityInfoByToken(token, &c) == 0 && c.price_precision > 0) return c.price_precision;
    return 4;
}

// Without a pane, decoder or session nothing is posted and the caller is not told; the row then
// stays filled but not subscribed.
void CMarketWatch::PostLegPair(UINT message, int32_t first, int32_t second) {
    CWnd* d = Decoder();
    CAppSession* s = Session();
    if (m_nWatch == kNoPane || !d || !s) return;
    const int32_t pair[2] = {first, second};
    s->GetUtility().PostPooledMessage(d->GetSafeHwnd(), message, static_cast<WORD>(m_nWatch), pair, sizeof pair);
}

// ---- Adding ---------------------------------------------------------------------------------------------

int CMarketWatch::IsPairSetUp(int type, int32_t first, int32_t second, int match) {
    // The leg order and the match type both count. Legs 10 and 20 with match 1 are not a duplicate
    // of 20 and 10, nor of 10 and 20 with match 2.
    for (int r : RowsOfToken(first))
        if (GetRowType(r) == type && GetRowData(r, 2) == second && GetRowData(r, 4) == match) return 1;
    return 0;
}

// Returns 0 when added, -1 when the contract is not in the database, -3 when the row cannot be
// used and -4 while the contents are not loaded. OnAddPairs depends on -1 being distinct: it skips
// that item, while the other failures end the batch.
int CMarketWatch::AddPairRow(int row, int type, int32_t first, int32_t second, int match) {
    if (!m_pGrid || row < 0 || row > kMaxRows || !m_pGrid->IsValidRow(row)) return -3;
    // Row ids and positions differ once the grid is sorted. The limit and the store use the
    // position, the cell calls use the id.
    const int pos = m_pGrid->GetRowPosition(row);
    if (pos >= kMaxRows) return -3;
    CKorvexDB* db = Db();
    ldb_spdcontract_info spread{};
    ldb_crosscurrency_info cross{};
    const bool found = db && (type == kMwSpread ? db->GetSpdContractInfo(first, second, &spread) == 0
                                                : db->GetCrossCurrencyContractInfo(first, second, &cross) == 0);
    if (!found) return -1;
    if (!GetShared().contentsLoaded) return -4;
    // The message only informs; the row is filled and stored after it is closed.
    if (IsPairSetUp(type, first, second, match))
        AfxMessageBox(type == kMwSpread ? "Spread contract already set up in this Market Watch!"
                                        : "Cross Currency Contract already set up in this Market Watch!",
                      MB_OK);
    if (type == kMwSpread) FillSpreadRow(row, spread, match);
    else FillCrossRow(row, cross, match);
    PostWatchEntry(row);
    // A plain store of the row: an addition never deletes the watch.
    StoreRows(pos, pos, m_nWatch, 0, 1, 0, 0, Market());
    return 0;
}

int CMarketWatch::AddSpreadRow(int row, const ldb_spdcontract_info& spread, int match) {
    return AddPairRow(row, kMwSpread, spread.leg1_token, spread.leg2_token, match);
}

int CMarketWatch::AddCrossCurrencyRow(int row, const ldb_crosscurrency_info& cross, int match) {
    return AddPairRow(row, kMwCross, cross.cc_token, cross.cc_token2, match);
}

// Returns 1 on success and 0 on failure, the reverse of AddPairRow. The grid can be used without a
// test further down because FillAssetRow has returned 0 if there is none.
int CMarketWatch::AddAssetRow(int row, int32_t assetToken) {
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    if (!db || db->GetAssetInfoFromDB(assetToken, &asset) != 0 || !FillAssetRow(row, asset)) return 0;
    PostWatchEntry(row);
    const int pos = m_pGrid->GetRowPosition(row);
    StoreRows(pos, pos, m_nWatch, 0, 1, 0, 0, Market());
    return 1;
}

// ---- Batches -------------------------------------------------------------------------------------------------

namespace {
// One source shared by all market watches and not owned here. Whoever sets it must set it back to
// null before the source is destroyed, since CheckBatchCancel calls through it.
CPairListSource* g_PairSource = nullptr;
}  // namespace

void CMarketWatch::SetPairListSource(CPairListSource* source) { g_PairSource = source; }
CPairListSource* CMarketWatch::GetPairListSource() { return g_PairSource; }

// Called between two items of a batch; true means stop. Each call takes at most one message from
// the queue, so a click behind other messages is noticed some items later.
bool CMarketWatch::CheckBatchCancel(UINT message) {
    // Without a page known there is nobody to stop the batch, and no message
    // of the dealer's is taken from the queue.
    if (!g_PairSource) return false;
    const HWND page = g_PairSource->GetPage(message);
    // A page that is unknown to the source or already destroyed also ends the batch.
    if (!page || !::IsWindow(page)) return true;
    MSG msg{};
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const HWND exit = g_PairSource->GetExitButton(message);
        const bool click = exit && msg.hwnd == exit && (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP);
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system and must be masked
        // off before comparing with SC_CLOSE.
        const bool close = msg.hwnd == page && (msg.message == WM_CLOSE || (msg.message == WM_SYSCOMMAND &&
                                                                            (msg.wParam & 0xFFF0) == SC_CLOSE));
        if (click || close) {
            ::DispatchMessage(&msg);
            return true;
        }
        // The batch keeps the screen painted; anything else the dealer does
        // meanwhile is dropped.
        if (msg.message == WM_PAINT) ::DispatchMessage(&msg);
    }
    // The paint just dispatched may have run code that closed the page, so it is tested again.
    return !::IsWindow(page);
}

// The list is passed as a pointer and is neither kept nor freed here, so the sender must keep it
// alive until this returns. The result is 1 in every case, so it does not tell how many pairs were
// added.
LRESULT CMarketWatch::OnAddPairs(UINT message, LPARAM list) {
    const auto* items = reinterpret_cast<const std::vector<MW_PAIR_ITEM>*>(list);
    if (!items || !m_pGrid) return 1;
    const int type = message == WM_MW_ADD_SPREADS ? kMwSpread : kMwCross;
    for (const MW_PAIR_ITEM& item : *items) {
        int row = m_pGrid->GetSelectedRow();
        if (row < 0) {
            // The first entry of the row order is the row shown on top, which after a sort need
            // not be row 0.
            row = m_pGrid->GetRowOrder().empty() ? -1 : m_pGrid->GetRowOrder()[0];
            if (row >= 0) m_pGrid->SelectRow(row);
        }
        // A row that holds a contract keeps it (the dealer's traded future
        // with its quantities): the pair goes into the next empty row.
        while (row >= 0 && GetRowData(row, 0) != 0) row = AdvanceRow();
        if (row < 0) {
            AfxMessageBox("Cannot Add Rows To this Market watch", MB_OK);
            break;
        }
        const int added = AddPairRow(row, type, item.first, item.second, item.match);
        if (added == -1) continue;  // not known: skipped, the current row stays
        if (added != 0) break;      // no room, or the contents not loaded yet
        // Moves on to the next row for the next item, which reads the selected row again at the
        // top of the loop.
        if (AdvanceRow() == -1) {
            AfxMessageBox("Cannot Add Rows To this Market watch", MB_OK);
            break;
        }
        if (CheckBatchCancel(message)) break;
    }
    return 1;
}

LRESULT CMarketWatch::OnAddSpreads(WPARAM, LPARAM lParam) { return OnAddPairs(WM_MW_ADD_SPREADS, lParam); }
LRESULT CMarketWatch::OnAddCrossCurrency(WPARAM, LPARAM lParam) { return OnAddPairs(WM_MW_ADD_CROSS_CURRENCY, lParam); }

// The token list stays the sender's, as in OnAddPairs. There is no cancel check in this batch.
LRESULT CMarketWatch::OnAddAssets(WPARAM, LPARAM lParam) {
    const auto* tokens = reinterpret_cast<const std::vector<int32_t>*>(lParam);
    if (!tokens || !m_pGrid) return 1;
    for (int32_t token : *tokens) {
        int row = m_pGrid->GetSelectedRow();
        // With nothing selected the batch starts at row 0; each AdvanceRow then leads to the row
        // of the next token.
        if (row < 0) m_pGrid->SelectRow(row = 0);
        AddAssetRow(row, token);
        if (AdvanceRow() == -1) {
            AfxMessageBox("Cannot Add Rows To this Market watch", MB_OK);
            break;
        }
    }
    return 1;
}

// ---- Prices of leg pairs ------------------------------------------------------------------------------------------

void CMarketWatch::SetPair(int row, int qtyCol, int priceCol, int32_t quantity, double price, int flag, bool sell) {
    // With flag 0 the values are written as they are, without comparison or colours.
    if (!flag) {
        WriteCount(row, qtyCol, quantity, 0);
        PutNumber(row, priceCol, price, GetRowData(row, 3));
        return;
    }
    // 3 means leave the cell alone, so an unchanged quote causes no writing at all. 0 and 1 are
    // the two colour palettes.
    int pricePalette = 3, qtyPalette = 3;
    // A quantity cell without text means a first quote: both cells are written with palette 0.
    if (!CellShowsText(row, qtyCol)) {
        pricePalette = qtyPalette = 0;
    } else {
        bool had = false;
        const int cmp = CompareShown(row, priceCol, price, had);
        if (cmp != 0) {
            // A price change colours both cells, and the sell side is the mirror of the buy side.
            // A positive comparison gives palette 0 for buy and 1 for sell, a negative one the
            // opposite.
            pricePalette = qtyPalette = (cmp > 0) != sell ? 0 : 1;
        } else {
            bool shown = false;
            // At an equal price only the quantity can change colour: from 100 to 150 gives palette
            // 0, from 100 to 80 palette 1. The price cell is then not written.
            const int32_t oldQty = m_rows.Compared(*m_pGrid, row, qtyCol, false, shown);
            qtyPalette = quantity > oldQty ? 0 : quantity < oldQty ? 1 : 3;
        }
    }
    if (qtyPalette != 3) {
        m_pGrid->SetCellColours(row, qtyCol, qtyPalette);
        WriteCount(row, qtyCol, quantity, 1);
    }
    if (pricePalette != 3) {
        m_pGrid->SetCellColours(row, priceCol, pricePalette);
        PutNumber(row, priceCol, price, GetRowData(row, 3), 1);
    }
}

void CMarketWatch::SetBuyPair(int row, int qtyCol, int priceCol, int32_t quantity, double price, int flag) {
    SetPair(row, qtyCol, priceCol, quantity, price, flag, false);
}
void CMarketWatch::SetSellPair(int row, int qtyCol, int priceCol, int32_t quantity, double price, int flag) {
    SetPair(row, qtyCol, priceCol, quantity, price, flag, true);
}

void CMarketWatch::SetLastPrice(int row, int col, double price, int flag) {
    // With the flag set, an equal price is skipped only if one was shown before. A first price is
    // thus written even when the comparison yields 0.
    if (flag) {
        bool had = false;
        const int cmp = CompareShown(row, col, price, had);
        if (cmp == 0 && had) return;
        m_pGrid->SetCellColours(row, col, cmp >= 0 ? 0 : 1);
    }
    PutNumber(row, col, price, GetRowData(row, 3), flag);
}

void CMarketWatch::ClearPair(int row, int qtyCol, int priceCol) {
    PutCellText(row, qtyCol, "", 0);
    PutCellText(row, priceCol, "", 0);
}

void CMarketWatch::SetCrossQuote(int row, const CMWThrdHndSpdResult& r, int flag) {
    using namespace mwcol;
    // Only cross rows with match 0 take this quote. UpdtSpreadRowsOn7208 chooses by match type
    // alone, so a row of another type with match 0 is turned away here.
    if (GetRowType(row) != kMwCross || GetRowData(row, 4) != 0) return;
    // A side without quantity is blanked, so that an old quote does not stay on screen. Its next
    // quote then counts as a first one in SetPair.
    if (r.buy_ratio_quantity > 0) SetBuyPair(row, kBuyVolume, kBuyPrice, r.buy_ratio_quantity, Round4(r.buy_ratio), flag);
    else ClearPair(row, kBuyVolume, kBuyPrice);
    if (r.sell_ratio_quantity > 0)
        SetSellPair(row, kSellVolume, kSellPrice, r.sell_ratio_quantity, Round4(r.sell_ratio), flag);
    else ClearPair(row, kSellVolume, kSellPrice);
    if (r.price_ratio != 0) SetLastPrice(row, kLtp, Round4(r.price_ratio), flag);
    else PutCellText(row, kLtp, "", 0);
}

void CMarketWatch::SetSpreadQuote(int row, int match, int32_t buy, int32_t buyQty, int32_t sell, int32_t sellQty,
                                  int flag) {
    using namespace mwcol;
    // Shared by match 2 and 3. The row must be a spread row of just the match type the values were
    // derived for.
    if (GetRowType(row) != kMwSpread || GetRowData(row, 4) != match) return;
    // Match 3 also needs a price above 0. For match 2 a quantity is enough, so a price of 0 or
    // below is shown as well.
    const bool needPrice = match == 3;
    if (buyQty > 0 && (!needPrice || buy > 0)) SetBuyPair(row, kBuyVolume, kBuyPrice, buyQty, buy / kHostUnits, flag);
    else ClearPair(row, kBuyVolume, kBuyPrice);
    if (sellQty > 0 && (!needPrice || sell > 0))
        SetSellPair(row, kSellVolume, kSellPrice, sellQty, sell / kHostUnits, flag);
    else ClearPair(row, kSellVolume, kSellPrice);
}

void CMarketWatch::SetSpreadQuote2(int row, const CMWThrdHndSpdResult& r, int flag) {
    SetSpreadQuote(row, 2, r.leg_buy_price, r.leg_buy_quantity, r.leg_sell_price, r.leg_sell_quantity, flag);
}
void CMarketWatch::SetSpreadQuote3(int row, const CMWThrdHndSpdResult& r, int flag) {
    SetSpreadQuote(row, 3, r.buy_gap, r.buy_gap_quantity, r.sell_gap, r.sell_gap_quantity, flag);
}

// Applies the derived results to one row. The row is matched by both leg tokens in order, and its
// match type decides which values of the result are used.
int CMarketWatch::UpdtSpreadRowsOn7208(const std::vector<CMWThrdHndSpdResult>* spreads, int row) {
    using namespace mwcol;
    if (!spreads) return 1;
    for (const CMWThrdHndSpdResult& r : *spreads) {
        if (r.leg1_token != GetRowData(row, 0) || r.leg2_token != GetRowData(row, 2)) continue;
        if (IsUnderDescriptor(m_pGrid->GetRowPosition(row))) HideSecurityDescriptor();
        switch (GetRowData(row, 4)) {
            case 0: SetCrossQuote(row, r, 1); break;
            case 1:
                // For match 1 only the spread column comes from here, and only from a result
                // marked as traded; its quotes come from 7211.
                if (r.traded) {
                    const double price = r.price_difference / kHostUnits;
                    bool had = false;
                    const int cmp = CompareShown(row, kSpread, price, had);
                    // Colour is given only when an earlier value was shown and differs. A first
                    // value is written without colour.
                    if (had && cmp != 0) m_pGrid->SetCellColours(row, kSpread, cmp > 0 ? 0 : 1);
                    PutNumber(row, kSpread, price, GetRowData(row, 3), had && cmp != 0);
                }
                break;
            case 2: SetSpreadQuote2(row, r, 1); break;
            case 3: SetSpreadQuote3(row, r, 1); break;
            default: break;
        }
    }
    return 1;
}

void CMarketWatch::UpdtSpreadRowsOn7211(const uint8_t* packet, size_t length,
                                        const std::vector<CMWThrdHndSpdResult>* spreads) {
    using namespace mwcol;
    // The last field read starts at 196 and ends at 200, so 204 bytes cover every offset used
    // below.
    if (!packet || length < 204) return;
    int32_t first, second;
    std::memcpy(&first, packet + 40, 4);
    std::memcpy(&second, packet + 44, 4);
    // Copies four bytes because offsets such as 70 and 74 are not aligned for an int32_t.
    auto at = [&](size_t o) {
        int32_t v;
        std::memcpy(&v, packet + o, 4);
        return v;
    };
    // Walks a copy of the row list, so the loop keeps its footing if a call inside it changes the
    // list for this token.
    for (int r : std::vector<int>(RowsOfToken(first))) {
        if (GetRowType(r) != kMwSpread || GetRowData(r, 2) != second) continue;
        if (IsUnderDescriptor(m_pGrid->GetRowPosition(r))) HideSecurityDescriptor();
        const int match = GetRowData(r, 4);
        // Match 1 rows take quotes, volume, high, low and last price straight from the packet.
        // Match 3 rows take the results derived for the same leg pair, if the caller passed them.
        // Match 2 rows are not updated here; they get their quotes from 7208.
        if (match == 1) {
            SetBuyPair(r, kBuyVolume, kBuyPrice, at(70), at(74) / kHostUnits, 1);
            SetSellPair(r, kSellVolume, kSellPrice, at(120), at(124) / kHostUnits, 1);
            bool shown = false;
            // Written only when the count differs or none was shown, which spares the grid a
            // repaint for an unchanged volume.
            if (m_rows.Compared(*m_pGrid, r, kTraded, false, shown) != at(56) || !shown) WriteCount(r, kTraded, at(56), 0);
            for (auto [col, off] : {std::pair{kHigh, 188}, std::pair{kLow, 192}, std::pair{kLtp, 196}})
                SetLastPrice(r, col, at(static_cast<size_t>(off)) / kHostUnits, 1);
            PutCellText(r, kUpdate, "", 0);
        } else if (match == 3 && spreads) {
            for (const CMWThrdHndSpdResult& s : *spreads)
                if (s.leg1_token == first && s.leg2_token == second) SetSpreadQuote3(r, s, 1);
        }
    }
}
