// What the record families share across threads: the debarred-clients-present
// flag, the message pages' sequence-number mode, and the log line of a record
// a restore left out.
#pragma once

#include <atomic>
#include <string>

// The process-wide debarred-clients-present flag: the order windows consult
// the debarred list only while it is 1.
extern std::atomic<int> g_DebarredClientsPresent;

namespace localdb {

// Whether the host numbers downloaded messages by sequence (set at logon);
// the message pages then follow the host sequence instead of the time.
bool SequenceNumberMode();
void SetSequenceNumberMode(bool on);

// Writes to the application log that a restore left a record out (the
// engine refused it, as for a key that exists), so none is dropped unseen.
void LogRejectedRecord(const char* what, const std::string& id);

}  // namespace localdb
