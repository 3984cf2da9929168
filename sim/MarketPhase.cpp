#include "sim/MarketPhase.h"

namespace hostsim {

namespace {

// The status a phase gives; 0 for a phase that leaves statuses alone.
int16_t StatusOfPhase(int16_t phase) {
    switch (phase) {
        case kPhasePreOpen: return kSecurityPreOpen;
        case kPhaseOpen: return kSecurityOpen;
        case kPhasePostClose: return kSecurityPostClose;
        default: return 0;
    }
}

}  // namespace

void FollowPhase(MasterData& md, int type, int16_t phase) {
    if (type < 1 || type > 4) return;
    const int16_t status = StatusOfPhase(phase);
    if (!status) return;
    for (Contract& c : md.contracts) {
        if (c.token < 1001) continue;  // the asset lines keep their own statuses
        if (type == 1 && c.suspended) continue;
        c.status[type - 1] = status;
    }
}

void FollowPhases(MasterData& md, const int16_t phases[4]) {
    for (int t = 1; t <= 4; ++t) FollowPhase(md, t, phases[t - 1]);
}

void SetSuspended(Contract& c, bool suspended, int16_t normalPhase) {
    c.suspended = suspended;
    if (suspended) {
        c.status[0] = kSecuritySuspended;
        return;
    }
    const int16_t status = StatusOfPhase(normalPhase);
    c.status[0] = status ? status : int16_t(kSecurityOpen);
}

}  // namespace hostsim
