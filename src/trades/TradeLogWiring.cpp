#include "trades/TradeLogWiring.h"

#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "trades/CPrevTradesVListWnd.h"
#include "trades/CTradeWindow.h"

void InstallTradeLog() {
    shell::SetViewClass(kKindPrevTradesVListWnd, RUNTIME_CLASS(CPrevTradesVListWnd));
    shell::SetViewClass(kKindTradeWindow, RUNTIME_CLASS(CTradeWindow));
}
