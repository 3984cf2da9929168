// The market's trading phases and what they mean for its contracts: the
// security status each contract carries in 7305, 7320 and the feed, and
// whether the order side takes requests.
#pragma once

#include <cstdint>

#include "sim/MasterData.h"

namespace hostsim {

// A market type's phase, as 1601 sends it (bytes 40-47).
enum : int16_t { kPhasePreOpen = 1, kPhaseOpen = 2, kPhaseClosed = 3, kPhasePostClose = 4 };
// A contract's security status in one market type.
enum : int16_t { kSecurityPreOpen = 1, kSecurityOpen = 2, kSecuritySuspended = 3, kSecurityPostClose = 4 };

// Sets the status of every tradable contract (token 1001 and above) in
// market type `type` (1-4) from the phase: pre-open, open and post-close give
// their status, a closed market leaves the statuses as trading left them. A
// suspended contract keeps status 3 in the normal market.
void FollowPhase(MasterData& md, int type, int16_t phase);
void FollowPhases(MasterData& md, const int16_t phases[4]);
// Suspends a contract in the normal market, or lifts it (the status then
// follows the phase again; open when the market is closed).
void SetSuspended(Contract& c, bool suspended, int16_t normalPhase);

}  // namespace hostsim
