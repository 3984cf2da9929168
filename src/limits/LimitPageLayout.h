// The controls the two limit pages' templates share: the rows of limits
// under their column heads, the upload row and the status line.
#pragma once

#include <utility>

#include "platform/framework/DialogTemplate.h"

namespace limits {

// The rows' height: heads, then a futures and an options group of two rows.
constexpr int kLimitRowsHeight = 118;

platform::fw::DialogTemplate PageTemplate(unsigned id, const char* caption, int cx, int cy);
// branch: the branch set and used limit ids of the four rows (the user
// page's), or null.
void AddLimitRows(platform::fw::DialogTemplate& t, std::pair<unsigned, unsigned> groups, int y,
                  const unsigned (*branch)[2][4]);
void AddUploadRow(platform::fw::DialogTemplate& t, int y, int width);
void AddStatusLine(platform::fw::DialogTemplate& t, int y, int width);

}  // namespace limits
