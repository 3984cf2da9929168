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

// Brings the dictionary file of an existing common database up to this
// build's dictionary when they differ (a key that gained a field, say): the
// engine then finds the stale key descriptors at open and rebuilds those keys
// from the data files, which stay as they are. A folder without a dictionary
// file is left alone. False with a reason when the file cannot be written.
bool RefreshCommonDictionary(const std::string& rootNative, std::string& error);

}  // namespace localdb
