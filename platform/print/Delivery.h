// Giving a finished job to its printer: a folder, a named file, or a CUPS
// destination. Each answers false with the reason when the job was not given.
#pragma once

#include <string>

#include "platform/print/Spooler.h"

namespace platform::print {

// Into folder under its FolderFileName, never over a file, never outside it.
bool DeliverToFolder(const SpoolJob& job, const std::string& folder, std::string& reason);
// To the file the document named (lpszOutput), replacing it.
bool DeliverToFile(const SpoolJob& job, const std::string& path, std::string& reason);
bool DeliverToCups(const SpoolJob& job, std::string& reason);

}  // namespace platform::print
