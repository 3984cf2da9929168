/*
 * Hands the object factory two lambdas that build a market's interactive and broadcast windows
 * with new; each asks for the application session when it runs, not when it is registered.
 */
#include "host/HostConnectionCreators.h"

#include "app/CAppSession.h"
#include "host/CBroadcast.h"
#include "host/CInteractive.h"
#include "runtime/ThreadObjectFactory.h"

void RegisterHostConnectionCreators() {
    ThreadObjectFactory::SetInteractiveCreator(
        [](int market) -> CWnd* { return new CInteractive(market, GetAppSession(), 0); });
    ThreadObjectFactory::SetBroadcastCreator([](int market, const BROADCAST_STREAMS& streams) -> CWnd* {
        return new CBroadcast(market, GetAppSession(), streams);
    });
}
