// The previous-trades page as the window shows it: the trade grid's typed
// rows (the grid asks for a visible cell's text; the actions read the trade
// number from the record), the cell texts of the contract and totals rows,
// and the lines of the export, the copy and the print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trades/PrevTradesReply.h"
#include "trades/PrevTradesTypes.h"
#include "ui/GridRows.h"
#include "ui/ListExport.h"

struct PREVTRD_GRID_ROW {
    PREVTRD_PAGE_ROW trade{};
    bool filled = false;
    bool capitalMarket = false;  // prices in hundredths, column 2 pro/client
    int decimals = 4;
    std::string inquiringMember;  // the criteria's member: its own trades show no participant
};

class CPrevTradesRows : public ui::CGridRows<PREVTRD_GRID_ROW> {
public:
    enum : int {
        kColSide = 0,
        kColOpenClose,
        kColCover,
        kColParticipant,
        kColUser,
        kColOrderNumber,
        kColAccount,
        kColTradeNumber,
        kColQuantity,
        kColPrice,
        kColTime,
        kColGiveUp,
        kColumns
    };
    CPrevTradesRows();
    void Empty();
    void Show(int row, const PREVTRD_GRID_ROW& r);
    // 0 when the row holds no trade.
    int32_t TradeNumber(int row) const;
    // The last row holding a trade; -1 when none does.
    int LastFilled() const;
};

namespace prevtrades {

// "HH:MM" of an exchange time; empty when not positive.
std::string TimeText(int32_t exchTime);
// A host price (times 10,000,000) with the decimals.
std::string PriceText(int32_t price, int decimals);
std::string Fixed(double value, int decimals);
// A totals value as shown: with the multiplier unless the host scaled it,
// then cut to hundredths after adding half a hundredth.
double RoundedValue(double value, bool scaled, double multiplier);
// One letter for the market status: 1 "P", 2 "O", 3 "S", 4 "X".
std::string StatusLetter(int16_t status);
// The give-up column: blank for the member's own trades and no participant.
std::string GiveUpText(const PREVTRD_PAGE_ROW& r);
// The participant column: empty for the inquiring member's own trades.
std::string ParticipantText(const PREVTRD_PAGE_ROW& r, const std::string& inquiringMember);

// The grid lines of the contract, trade and totals grids, in that order.
using GridTexts = std::vector<std::vector<std::string>>;
// "      ," unless the path ends in "txt" (any case): seven blanks.
using ui::ExportSeparator;
std::vector<std::string> ReportLines(const GridTexts& grids);
std::string CopyText(const GridTexts& grids);
std::vector<std::string> PrintLines(const GridTexts& grids);
constexpr const char* kPrintSeparator = "      ";

}  // namespace prevtrades
