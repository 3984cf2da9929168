// The market watch decoder keeps its own copy of the pricing settings: after
// each stored change the settings dialogs tell it to read them again.
#pragma once

namespace options {

// Sends WM_MW_RELOAD_RATES to the first market watch decoder window, when one
// exists; returns once it has reloaded (the decoder never sends back).
void ReloadDecoderRates();

}  // namespace options
