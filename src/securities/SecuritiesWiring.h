// Puts this folder's windows into the shell and the market watch: the asset
// window's view class, the market watch's descriptor band and the short
// descriptor dialog's menu command.
#pragma once

namespace securities {

void Install();

}  // namespace securities
