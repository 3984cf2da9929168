// The trade log's host confirmations (2222 add, 2287 replace, 2282 mark
// cancelled), its load after the message download and its export.
#include <cstdio>
#include <cstring>

#include "common/TransactionCodes.h"
#include "orderentry/COrderEntryLink.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "trades/CPrevTradesVListWnd.h"
#include "trades/TextIds.h"
#include "ui/ListExport.h"

namespace {

// The parts of a trade confirmation the log reads, by offset from the
// message's start (its 40-byte header included).
constexpr size_t kOrderNumberAt = 40, kBrokerAt = 48, kAccountAt = 58, kBuySellAt = 68, kTradeNumberAt = 96,
                 kQuantityAt = 100, kPriceAt = 104, kTradeTimeAt = 114, kInstrumentAt = 136, kSymbolAt = 142,
                 kExpiryAt = 152, kStrikeAt = 156, kOptionTypeAt = 160, kBookAt = 166, kModifiedQuantityAt = 168;

// Reads a fixed-width text field: the text ends at the first zero byte if there is one, then
// trailing blanks go, so "ABC" padded to ten bytes gives "ABC". It does not test the message's
// length; OnHostData must have done that before.
std::string Blanked(const HostMessage& m, size_t at, size_t n) {
    std::string s(reinterpret_cast<const char*>(m.data + at), n);
    const size_t end = s.find('\0');
    if (end != std::string::npos) s.resize(end);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Without the order-entry link prices are shown with 4 decimals, the same fallback as the list's
// own source uses.
int Decimals(const std::string& symbol) {
    COrderEntryLink* l = GetOrderEntryLink();
    return l ? l->PriceDecimals(symbol) : 4;
}

}  // namespace

// Builds a whole new row from the message and does not change the model, which it only asks for
// the row already held under the same key. The caller decides whether the result is added,
// replaces a row or is dropped. Every offset up to the book byte must be within the message.
PRVTRDDISPLAY CPrevTradesVListWnd::FillRowFromHost(const HostMessage& m, int16_t code, TRADE_KEY* key) const {
    PRVTRDDISPLAY row;
    row.TradeTime = m.Be32(kTradeTimeAt);
    row.TradeTimeText = TradeTimeText(row.TradeTime);
    const int16_t side = m.Be16(kBuySellAt);
    row.BuySell = side == 1 ? "B" : "S";
    row.Expiry = TradeDateText(m.Be32(kExpiryAt));
    row.Symbol = Blanked(m, kSymbolAt, 10);
    const int decimals = Decimals(row.Symbol);
    row.Price = TradePriceText(m.Be32(kPriceAt), decimals);
    row.Account = Blanked(m, kAccountAt, 10);
    // A modification carries its new quantity in a field of its own, beyond the part that the
    // other messages need.
    row.Quantity = std::to_string(m.Be32(code == TC_TRADE_MODIFIED ? kModifiedQuantityAt : kQuantityAt));
    // Both fields are trimmed first, so a 10-byte account and a 5-byte broker code can be
    // compared: equal means the member traded for itself.
    row.ProCli = row.Account == Blanked(m, kBrokerAt, 5) ? "PRO" : "CLI";
    const int32_t tradeNumber = m.Be32(kTradeNumberAt);
    row.TradeNo = std::to_string(tradeNumber);
    const double orderNumber = m.BeDouble(kOrderNumberAt);
    char text[40];
    // The order number travels as a double; it is printed without decimals and padded with blanks
    // on the left to 16 places. The sort by order number still works, as atof skips leading
    // blanks.
    std::snprintf(text, sizeof text, "%16.0f", orderNumber);
    row.OrderNo = text;
    const TRADE_KEY k = MakeTradeKey(tradeNumber, side);
    if (code == TC_TRADE_CONFIRMATION) {
        // With no order log to ask, the type counts as 'E' and the trade is shown as "RL".
        const char type = OrderLogRowTypes() ? OrderLogRowTypes()->GetRowType(orderNumber) : 'E';
        row.TradeType = type == 'N' || type == 'E' ? "RL" : type == 'S' ? "SPD" : "";
    } else {
        PRVTRDDISPLAY* held = nullptr;
        // A modification does not look up the order's type again: it takes over the type of the
        // row it is about to replace, or leaves it empty when no such row is held.
        if (m_pModel->FindRow(k, &held) && (held->TradeType == "RL" || held->TradeType == "SPD"))
            row.TradeType = held->TradeType;
    }
    row.Cancelled = 0;
    row.Instrument = Blanked(m, kInstrumentAt, 6);
    const int32_t strike = m.Be32(kStrikeAt);
    // A strike of -1 marks a contract without one; strike and option type then stay empty texts.
    if (strike != -1) {
        row.StrikePrice = StrikeText(strike / CUtility::kCdPriceScale, decimals);
        row.OptionType = Blanked(m, kOptionTypeAt, 2);
    }
    if (key) *key = k;
    return row;
}

LRESULT CPrevTradesVListWnd::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    if (!message) return 0;
    const HostMessage m{message.data(), message.length()};
    // A message too short to hold a code keeps 0 here, which is none of the three known codes, so
    // it is passed over.
    int16_t code = 0;
    // The header's code is in machine order (turned at the border).
    if (m.Has(10, 2)) std::memcpy(&code, m.data + 10, 2);
    // Every field read lies within the message's bytes.
    const size_t needed = code == TC_TRADE_MODIFIED ? kModifiedQuantityAt + 4 : kBookAt + 1;
    const bool known = code == TC_TRADE_CONFIRMATION || code == TC_TRADE_MODIFIED || code == TC_TRADE_CANCELLED;
    // This test has to come before the broker and book fields are read. A modification needs 172
    // bytes, the other two 167.
    if (known && !m.Has(0, needed)) {
        CUtility::WriteAppLog("Trade log: message " + std::to_string(code) + " of " + std::to_string(m.length) +
                              " bytes is too short; ignored");
    } else if (known && Blanked(m, kBrokerAt, 5) == MemberIdReader()() && m.data[kBookAt] != '7') {
        // Only messages of this member whose book byte is not '7' get here.
        if (code == TC_TRADE_CANCELLED) {
            m_pModel->CancelRow(MakeTradeKey(m.Be32(kTradeNumberAt), m.Be16(kBuySellAt)));
        } else {
            TRADE_KEY key = 0;
            PRVTRDDISPLAY fresh = FillRowFromHost(m, code, &key);
            // A confirmation for a key already held is ignored, so a repeated message adds no
            // second row; a modification for an unknown key is ignored too.
            const bool present = m_pModel->FindRow(key, nullptr);
            if (code == TC_TRADE_CONFIRMATION && !present) {
                auto row = std::make_unique<PRVTRDDISPLAY>(std::move(fresh));
                // The model takes ownership of the row, so the plain pointer for the shown list is
                // taken before the move.
                PRVTRDDISPLAY* raw = row.get();
                m_pModel->SetRow(key, std::move(row));
                // New trades go on top, whatever column the list was last sorted by, and only when
                // they pass the filter now in force.
                if (MatchesFilter(*raw)) m_Shown.insert(m_Shown.begin(), raw);
            } else if (code == TC_TRADE_MODIFIED && present) {
                m_pModel->UpdateRow(key, std::move(fresh));
            }
        }
        SetItemCount();
    }
    return 1;
}

LRESULT CPrevTradesVListWnd::OnDownloadComplete(WPARAM, LPARAM) {
    // Until the download is marked complete nothing is loaded and only the item count is set
    // again.
    if (DownloadCompleteReader()())
        if (CPrevTradesSource* source = SourceMaker()()) {
            std::vector<PRVTRDDISPLAY*> rows;
            m_pModel->LoadTrades(*source, rows);
            m_Shown.assign(rows);
        }
    SetItemCount();
    return 1;
}

void CPrevTradesVListWnd::ExportTrades() {
    CFileDialog dialog(FALSE, ".csv", "TradeLogExport", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                       "Comma Separated Value Files (*.csv)|*.csv||", this);
    if (dialog.DoModal() != IDOK) return;
    WriteExportFile(dialog.GetPathName());
}

// Returns 1 when the file was written, and 0 after telling the user why not. It exports the rows
// as shown, so the filter and the sort order carry over to the file.
int CPrevTradesVListWnd::WriteExportFile(const std::string& path) {
    if (m_Shown.empty()) {
        AfxMessageBox(platform::StringText(kTextNoDataToExport), MB_OK);
        return 0;
    }
    std::vector<std::string> lines;
    auto line = [&lines](const std::string* f[14]) {
        std::string s;
        for (int i = 0; i < 14; ++i) s += (i ? "," : "") + *f[i];
        lines.push_back(std::move(s));
    };
    // The order differs from the list's columns: Pro/Cli and Account come before B/S here. The
    // field array below must keep exactly this order.
    const std::string headings[14] = {"Instrument", "Symbol",  "Expiry",   "Strike Price", "Option Type",
                                      "Order No",   "Trade No", "Pro/Cli", "Account",      "B/S",
                                      "Quantity",   "Price",    "Time",    "Trade Type"};
    const std::string* head[14];
    for (int i = 0; i < 14; ++i) head[i] = &headings[i];
    line(head);
    for (const PRVTRDDISPLAY* r : m_Shown) {
        // A cancelled row can still be in the shown list, because it is dropped only when the list
        // asks for its cells.
        if (r->Cancelled != 0) continue;
        const std::string* f[14] = {&r->Instrument, &r->Symbol,   &r->Expiry,  &r->StrikePrice, &r->OptionType,
                                    &r->OrderNo,    &r->TradeNo,  &r->ProCli,  &r->Account,     &r->BuySell,
                                    &r->Quantity,   &r->Price,    &r->TradeTimeText, &r->TradeType};
        line(f);
    }
    if (ui::WriteLines(path, lines)) return 1;
    AfxMessageBox(platform::StringText(kTextExportFileInUse), MB_OK);
    return 0;
}
