// The portfolio monitor's outside input on arbitrary bytes: position file
// lines and whole files through the upload, and participant position pages.
// Every result stays within its documented codes and no read leaves the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "positions/CPortfolioMonitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  std::vector<uint8_t> bytes(data + 1, data + size);  // exactly the input's length
  positions::CPortfolioMonitor engine;
  if (mode == 0) {
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> fields(1);
    for (char c : text) {
      if (c == ',') fields.emplace_back();
      else fields.back() += c;
    }
    ldb_netpos_info record{};
    int code = 0;
    const int good = engine.ParsePositionLine(fields, record, code);
    if (good != 1 && (code < 2200 || code > 2210)) __builtin_trap();
    if (good == 1 && fields.size() != 14) __builtin_trap();
  } else if (mode == 1) {
    const char* path = "portfolio_fuzz_upload.txt";
    if (FILE* f = std::fopen(path, "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    const int result = engine.UploadPositions(path);
    if (result < -6 || result > 0) __builtin_trap();
  } else {
    std::string error;
    std::vector<positions::ST_NET_POS_DATA> rows;
    const int result = engine.OnParticipantPositions(bytes.empty() ? nullptr : bytes.data(), bytes.size(), error, rows);
    if (result < -1 || result > 1) __builtin_trap();
    const size_t room = bytes.size() > 42 ? (bytes.size() - 42) / 16 : 0;
    if (rows.size() > room) __builtin_trap();
  }
  return 0;
}
