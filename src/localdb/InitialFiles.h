// Writes the databases an installation starts from: the pristine user
// database in "INITIAL" (dictionary "IdvVranCDDB.dbd" and every data and key
// file, empty) and an empty common database "ComVranCDDB". The engine must
// have been started (TfsInit) on the same document root.
#pragma once

#include <string>

namespace localdb {

// rootNative is the native folder of the document root ("\VRANCDDB-QWX\").
// Existing files are replaced. False with a reason on any failure.
bool WriteInitialUserDatabase(const std::string& rootNative, std::string& error);
bool WriteEmptyCommonDatabase(const std::string& rootNative, std::string& error);

}  // namespace localdb
