// Puts this folder's windows into the shell: the index store view of kind 15
// and the index graph's colour record (kind 13).
#pragma once

namespace charts {

void Install();

}  // namespace charts
