// Puts this folder's windows into the shell: the index store view of kind 15.
#pragma once

namespace charts {

void Install();

}  // namespace charts
