// Puts this folder's windows into the shell and the market watch: the asset
// window's and the tickers' view classes, the ticker feed's creator, the
// market watch's descriptor band and the dialogs of the folder's commands.
#pragma once

namespace securities {

void Install();

}  // namespace securities
