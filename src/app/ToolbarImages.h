// The pictures of the main frame's toolbar buttons: one strip of 16 x 16
// images, one per button of toolbar 128 in its order (separators have none),
// on light grey, which the bar shows transparent.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

namespace shell {

constexpr int kToolImageSize = 16;

// The buttons of toolbar 128 in order, 0 for a separator.
const std::vector<UINT>& MainToolbarButtons();
// A new bitmap, the caller deletes it.
HBITMAP CreateToolbarImages();

}  // namespace shell
