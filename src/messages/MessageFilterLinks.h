// The message filters as the local database asks them (its host object
// forwards PassesOnlineFilter and PassesMessageFilter here): filter 1 of the
// first message server view, and the offline filters of the first full
// message window.
#pragma once

#include "localdb/records/UserRecords.h"

// True when the record goes to the second pane; false without a message server.
bool MessagePassesOnlineFilter(const ldb_message_info& message);
// True when the record passes the full message window's offline filters;
// true without that window (no filter set).
bool MessagePassesOfflineFilter(const ldb_message_info& message);
