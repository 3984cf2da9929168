// Turns typed key values into byte strings whose plain byte order is the
// order of the typed tuple, so the store can compare them with memcmp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dbengine/Dictionary.h"

namespace platform::dbengine {

// Appends the encoding of a key value as callers lay it out (valueSize bytes).
void EncodeKeyValue(const KeyDef& key, const void* value, std::string& out);
// Appends the encoding of the key's fields taken from a whole record.
void EncodeKeyFromRecord(const KeyDef& key, const void* record, std::string& out);
// Record ids are appended big-endian, so equal values keep insertion order.
void AppendRecordId(uint64_t id, std::string& out);
uint64_t ReadRecordId(const void* eightBytes);

}  // namespace platform::dbengine
