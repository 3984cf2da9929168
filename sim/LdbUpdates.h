// The local-database update messages of the logon (7305, 7309, 7306, 7324,
// 7320, 7325, 7326), each as it travels inside a 7304.
#pragma once

#include <vector>

#include "sim/MasterData.h"
#include "sim/Wire.h"

namespace hostsim {

Bytes BuildContractUpdate(const Contract& c, uint32_t exchTime);
Bytes BuildSpreadUpdate(const SpreadContract& s, const MasterData& md, uint32_t exchTime);
Bytes BuildParticipantUpdate(const Participant& p, uint32_t exchTime);
Bytes BuildInstrumentUpdate(const Instrument& i, uint32_t exchTime);
// These three carry lists; they are cut into as many messages as needed so
// that each, wrapped in a 7304, stays within a frame.
std::vector<Bytes> BuildSecurityStatusUpdates(const std::vector<const Contract*>& cs, uint32_t exchTime);
std::vector<Bytes> BuildAssetUpdates(const std::vector<const Asset*>& as, uint32_t exchTime);
std::vector<Bytes> BuildIndexMapUpdates(const std::vector<IndexMap>& maps, uint32_t exchTime);

// The times of a 7300 request (0 asks for everything of that kind).
struct UpdateTimes {
    uint32_t contracts = 0, participants = 0, instruments = 0, assets = 0;
};
// Every update message a 7300 with these times is answered with, in order.
std::vector<Bytes> BuildLdbUpdates(const MasterData& md, const UpdateTimes& t, uint32_t exchTime);

}  // namespace hostsim
