// The market watch's ways out of its subsystem, installed by the wiring: the
// dealer's traded quantities from the message server's thread handler, the
// theme kept when a pane closes, and the order/trade window opener.
#pragma once

namespace wiring {

void InstallMarketWatchLinks();

}  // namespace wiring
