// The printing settings of the registry: the IPP printers, the folder of the
// file printer, the queues that take raw bytes, and the profile entries
// ("windows", "device") the callers read and write.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform::print {

// ipp:// URIs, separated by ';' in the value IppPrinters.
std::vector<std::string> IppPrinterUris();
// The folder "PDF Files" writes into: PrintFolder, else $XDG_DATA_HOME/vran-fxd/printed.
std::string PrintFolder();
// RawPrinters: printer names, separated by ';'.
std::vector<std::string> RawPrinterNames();
// The spool folder of this user (0700): $XDG_DATA_HOME/vran-fxd/spool.
std::string SpoolFolder();

// Sets one printing setting (tests and the setup dialog); empty deletes it.
void SetPrintSetting(const std::string& name, const std::string& value);

}  // namespace platform::print

// The profile of sections and entries, kept in the registry.
DWORD GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, LPSTR out, DWORD size);
BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
