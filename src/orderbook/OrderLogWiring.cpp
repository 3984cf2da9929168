/*
 * Sets the view class for the order log's window kind, then has the order status windows install
 * themselves.
 */
#include "orderbook/OrderLogWiring.h"

#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "orderbook/COrderStatusWin.h"
#include "orderbook/COutstandingVListWnd.h"

void InstallOrderLog() {
    shell::SetViewClass(kKindOutstandingVListWnd, RUNTIME_CLASS(COutstandingVListWnd));
    InstallOrderStatus();
}
