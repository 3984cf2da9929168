// The rule of the lock-flag-0 reads and rewrites: a read that takes no lock
// (the caller holds the write lock) notes the record it left current on this
// thread's context, and the caller's following lock-flag-0 rewrite of the
// same record type overwrites exactly that record and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "localdb/CRDMAppDatabase.h"

namespace localdb {

void NotePositionedRead(LDB_DB_CONTEXT* ctx, int32_t rec, const void* data, size_t size);
// Forgets any noted read of the record type on the context.
void ForgetPositionedRead(LDB_DB_CONTEXT* ctx, int32_t rec);
// Overwrites the noted record; 0 done, 1 when there is no noted read or the
// engine's current record is no longer the one read. Consumes the note.
int16_t RewritePositioned(CRDMAppDatabase& e, LDB_DB_CONTEXT* ctx, int32_t rec, const void* data, size_t size);

}  // namespace localdb
