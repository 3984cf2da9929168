// Reading a kept report text file back into print lines.
#pragma once

#include <string>
#include <vector>

// The lines of the file at `path` (a drive-letter path), as the print view
// takes them: CR LF or LF ends a line, a form feed ends one too and is not
// kept, other control bytes than TAB are dropped. False with `reason` set
// when the file cannot be opened or read.
bool ReadReprintLines(const std::string& path, std::vector<std::string>& lines, std::string& reason);
