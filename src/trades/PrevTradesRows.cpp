/*
 * Turns trade records into grid cell texts and into the lines of the export, copy and print. A
 * table pairs each column with a function that writes the cell's text and returns whether there is
 * any, so a row not marked filled yields none. Rows are replaced whole when shown or emptied,
 * which keeps values of a former page out of a new one. The report builders take grid lines that
 * are already text and add titles, indents and blank lines.
 */
#include "trades/PrevTradesRows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "runtime/CUtility.h"

namespace {

using Column = ui::GRID_COLUMN<PREVTRD_GRID_ROW>;

using localdb::FieldText;

// Cuts blanks and NULs at the end, in any mix, and keeps leading blanks; a field of blanks becomes
// empty.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Returns true even for NUL, which becomes an empty text rather than a string holding one NUL
// character.
bool Char(char c, std::string& out) {
    out = c != '\0' ? std::string(1, c) : std::string();
    return true;
}

template <typename F>
Column Col(int col, F text) {
    return Column{col, text, nullptr};
}

// In `cond && (out = ..., true)` the comma yields true after the assignment, so `out` stays
// untouched when the condition fails.
std::vector<Column> Columns() {
    using R = PREVTRD_GRID_ROW;
    return {
        Col(CPrevTradesRows::kColSide,
            [](const R& r, std::string& out) { return r.filled && (out = r.trade.side == 1 ? "B" : "S", true); }),
        Col(CPrevTradesRows::kColOpenClose,
            [](const R& r, std::string& out) { return r.filled && !r.capitalMarket && Char(r.trade.open_close, out); }),
        Col(CPrevTradesRows::kColCover,
            [](const R& r, std::string& out) {
                if (!r.filled) return false;
                if (r.capitalMarket) return out = r.trade.pro_client == 2 ? "P" : "C", true;
                return Char(r.trade.cover, out);
            }),
        Col(CPrevTradesRows::kColParticipant,
            [](const R& r, std::string& out) {
                return r.filled && (out = prevtrades::ParticipantText(r.trade, r.inquiringMember), true);
            }),
        Col(CPrevTradesRows::kColUser,
            [](const R& r, std::string& out) {
                return r.filled && !r.capitalMarket && (out = std::to_string(r.trade.user_id), true);
            }),
        Col(CPrevTradesRows::kColOrderNumber,
            [](const R& r, std::string& out) {
                if (!r.filled) return false;
                char text[40];
                // The order number is a double; this prints it without decimals, right-aligned in
                // 16 places: 203 gets 13 blanks before it.
                std::snprintf(text, sizeof text, "%16.0f", r.trade.order_number);
                out = text;
                return true;
            }),
        Col(CPrevTradesRows::kColAccount,
            [](const R& r, std::string& out) { return r.filled && (out = Trimmed(FieldText(r.trade.account)), true); }),
        Col(CPrevTradesRows::kColTradeNumber,
            [](const R& r, std::string& out) { return r.filled && (out = std::to_string(r.trade.trade_number), true); }),
        Col(CPrevTradesRows::kColQuantity,
            [](const R& r, std::string& out) {
                return r.filled && (out = std::to_string(r.trade.trade_quantity), true);
            }),
        Col(CPrevTradesRows::kColPrice,
            [](const R& r, std::string& out) {
                if (!r.filled) return false;
                // A capital-market 25000 shows as "250.00"; elsewhere 832500000 with 4 decimals
                // shows as "83.2500".
                out = r.capitalMarket ? prevtrades::Fixed(r.trade.trade_price / 100.0, 2)
                                      : prevtrades::PriceText(r.trade.trade_price, r.decimals);
                return true;
            }),
        Col(CPrevTradesRows::kColTime,
            [](const R& r, std::string& out) { return r.filled && (out = prevtrades::TimeText(r.trade.trade_time), true); }),
        Col(CPrevTradesRows::kColGiveUp,
            [](const R& r, std::string& out) {
                return r.filled && !r.capitalMarket && (out = prevtrades::GiveUpText(r.trade), true);
            }),
    };
}

}  // namespace

CPrevTradesRows::CPrevTradesRows() : ui::CGridRows<PREVTRD_GRID_ROW>(Columns()) {
    for (int r = 0; r < kPrevTradesPageRows; ++r) At(r);
}

void CPrevTradesRows::Empty() {
    for (int r = 0; r < kPrevTradesPageRows; ++r) At(r) = PREVTRD_GRID_ROW{};
}

// The flag is set after the copy, which would otherwise overwrite it with the caller's value.
void CPrevTradesRows::Show(int row, const PREVTRD_GRID_ROW& r) {
    At(row) = r;
    At(row).filled = true;
}

int32_t CPrevTradesRows::TradeNumber(int row) const {
    const PREVTRD_GRID_ROW* r = Find(row);
    return r && r->filled ? r->trade.trade_number : 0;
}

// Scans all the rows instead of stopping at a gap: with rows 0 and 2 filled the result is 2.
int CPrevTradesRows::LastFilled() const {
    int last = -1;
    for (int r = 0; r < kPrevTradesPageRows; ++r)
        if (TradeNumber(r) != 0) last = r;
    return last;
}

namespace prevtrades {

std::string TimeText(int32_t exchTime) {
    if (exchTime <= 0) return {};
    char text[16] = {};
    CUtility::ExchTimeToDateTimeTextHM(exchTime, nullptr, text, 1);
    return std::string(text).substr(0, 5);
}

// Decimals are held to 0..8, so 12 prints eight and -1 prints none.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 8), value);
    return text;
}

std::string PriceText(int32_t price, int decimals) { return Fixed(price / 10000000.0, decimals); }

double RoundedValue(double value, bool scaled, double multiplier) {
    const double v = (scaled ? value : multiplier * value) + 0.005;
    return static_cast<double>(static_cast<int64_t>(v * 100)) / 100.0;
}

std::string StatusLetter(int16_t status) {
    switch (status) {
        case marketstatus::kPreOpen: return "P";
        case marketstatus::kOpen: return "O";
        case marketstatus::kSuspended: return "S";
        case marketstatus::kPostClose: return "X";
        default: return "";
    }
}

// Both sides are trimmed, so a blank-padded id still matches the same id without padding.
std::string ParticipantText(const PREVTRD_PAGE_ROW& r, const std::string& inquiringMember) {
    const std::string p = Trimmed(FieldText(r.participant));
    return p == Trimmed(inquiringMember) ? std::string() : p;
}

// A status other than 'A' or 'R' counts as "P", but the status is read only once the participant
// is known to differ from the trading member.
std::string GiveUpText(const PREVTRD_PAGE_ROW& r) {
    const std::string p = Trimmed(FieldText(r.participant));
    if (p.empty() || p == Trimmed(FieldText(r.trading_member_id))) return " ";
    return r.participant_status == 'A' ? "A" : r.participant_status == 'R' ? "R" : "P";
}

std::string ExportSeparator(const std::string& path) {
    // A path under three characters is taken whole, because the unsigned size minus 3 would wrap.
    std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == "txt" ? "       " : "      ,";
}

namespace {
const std::string kIndent(12, ' ');
const std::string kTitleIndent(47, ' ');
}  // namespace

// Each grid line costs two lines, a blank one first: 5 grid lines give 13 with the title, the last
// blank and the end line.
std::vector<std::string> ReportLines(const GridTexts& grids) {
    std::vector<std::string> lines{kTitleIndent + "PREVIOUS TRADES  REPORT"};
    for (const auto& grid : grids)
        for (const std::string& l : grid) {
            lines.emplace_back();
            lines.push_back(kIndent + l);
        }
    lines.emplace_back();
    lines.push_back(kTitleIndent + "End of PREVIOUS TRADES  REPORT");
    return lines;
}

std::string CopyText(const GridTexts& grids) {
    std::string text;
    for (const std::string& l : ReportLines(grids)) text += l + "\r\n";
    return text;
}

// The closing text sits at index 1, before the body, so a caller must not look for it at the end.
std::vector<std::string> PrintLines(const GridTexts& grids) {
    std::vector<std::string> lines{"PREVIOUS TRADES REPORT", "End of PREVIOUS TRADES  REPORT"};
    for (const auto& grid : grids)
        for (const std::string& l : grid) {
            lines.emplace_back();
            lines.push_back(kIndent + l);
        }
    return lines;
}

}  // namespace prevtrades
