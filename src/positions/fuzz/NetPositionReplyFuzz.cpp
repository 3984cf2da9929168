// The net position reply on arbitrary bytes: the records read stay inside
// the bytes that arrived, and every value the page would show converts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "positions/NetPositionHost.h"
#include "positions/NetPositionLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's length, so a read past it is caught.
  std::vector<uint8_t> bytes(data, data + size);
  HostMessage message{bytes.empty() ? nullptr : bytes.data(), size};
  int16_t error = 0;
  if (size >= 14) std::memcpy(&error, bytes.data() + 12, 2);
  const positions::NetPositionReply reply = positions::ReadNetPositionReply(message, error);
  const size_t room = size > positions::kNetPositionRecordsOffset
                          ? (size - positions::kNetPositionRecordsOffset) / sizeof(positions::NET_POSITION_RECORD)
                          : 0;
  if (reply.records.size() > room) __builtin_trap();
  for (const positions::HostNetPosition& r : reply.records)
    if (positions::LakhsText(positions::HostValueLakhs(r.netValueHostUnits)).empty()) __builtin_trap();
  return 0;
}
