// The message filters as the local database asks them (its host object
// forwards PassesOnlineFilter here): filter 1 of the first message server view.
#pragma once

#include "localdb/records/UserRecords.h"

// True when the record goes to the second pane; false without a message server.
bool MessagePassesOnlineFilter(const ldb_message_info& message);
