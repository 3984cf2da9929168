// The exercise and position-liquidation requests the host plays on command
// (`expl REQNO entry|modify|cancel ...`): each step sends the request's
// reply (4001, 4006, 4009) and then its confirmation (4002, 4007, 4010) in
// the 160-byte layout, built from the emit catalogue. One request keeps its
// fields from step to step; a step changes only what it names. Pure: the
// order desk queues what a step gives back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/Control.h"
#include "sim/Emit.h"

namespace hostsim {

class ExPlRequests {
public:
    // The messages of one step, in order, and the user they are for.
    struct Step {
        int32_t user = 0;
        std::vector<Bytes> messages;
    };
    // Runs `expl ...`; the answer ("ok", "error usage: ...") and, when it
    // is ok, the step's messages.
    std::string Run(const Command& c, const MasterData& master, const HostConfig& config, uint32_t now, Step& step);

private:
    std::map<std::string, FieldValues> requests_;  // by request number
};

}  // namespace hostsim
