#include "trades/TradeLogWiring.h"

#include "common/ColourRecords.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "orderbook/COutstandingVListWnd.h"
#include "trades/CPrevTradesVListWnd.h"
#include "trades/CTradeWindow.h"
#include "trades/PrevTradesList.h"

namespace {

// The trade log asks the first order log for the kind of a trade's order
// ('N' regular, 'S' spread); 'E' when no log holds the order.
class FirstOrderLogRowTypes : public COrderLogRowTypes {
public:
    char GetRowType(double orderNumber) override {
        CAppSession* s = GetAppSession();
        auto* log = s ? dynamic_cast<COutstandingVListWnd*>(s->GetRegisteredWindow(kKindOutstandingVListWnd, 0))
                      : nullptr;
        if (!log) return 'E';
        const std::string type = log->GetRowType(orderNumber);
        return type.empty() ? 'E' : type[0];
    }
};

}  // namespace

void InstallTradeLog() {
    shell::SetViewClass(kKindPrevTradesVListWnd, RUNTIME_CLASS(CPrevTradesVListWnd));
    shell::SetViewClass(kKindTradeWindow, RUNTIME_CLASS(CTradeWindow));
    RegisterColourRecord(
        {kKindTradeWindow, sizeof(COLOR_TRADE), WindowColourRecord<CTradeWindow, COLOR_TRADE, &CTradeWindow::Colours>});
    static FirstOrderLogRowTypes rowTypes;
    OrderLogRowTypes() = &rowTypes;
}
