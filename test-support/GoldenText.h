// Texts kept as golden copies in test-support/golden/: what a window exported
// or printed, compared byte for byte with what it gave before.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The golden copy of name (a path under test-support/golden/), empty when
// there is none; VRAN_UPDATE_GOLDEN=1 first writes text as the copy.
std::string GoldenText(const std::string& name, const std::string& text);

// A file's bytes as they are on the disk (empty when it cannot be read).
std::string FileBytes(const std::string& nativePath);

// Lines one to a line, each ended by LF: printed lines as one text.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace testsupport
