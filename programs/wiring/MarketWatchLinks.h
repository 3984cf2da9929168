// The market watch's ways out of its subsystem, installed by the wiring: the
// dealer's traded quantities from the message server's thread handler, the
// order/trade window opener, and a stand-in for the theme store.
#pragma once

namespace wiring {

void InstallMarketWatchLinks();

}  // namespace wiring
