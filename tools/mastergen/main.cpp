// mastergen: writes synthetic master files into a folder.
//   mastergen DIR [contracts] [assets] [spreads] [combinations] [participants]
// The contracts' first expiry is 14:30 of the day a month from the day it
// runs, so that the files hold live contracts whenever they are written.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tools/mastergen/MasterGen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR [contracts] [assets] [spreads] [combinations] [participants]\n", argv[0]);
        return 2;
    }
    mastergen::Options o;
    constexpr int64_t kExchangeEpoch = 315532800;  // 1980-01-01 00:00 UTC, exchange time 0
    const int64_t today = (static_cast<int64_t>(std::time(nullptr)) - kExchangeEpoch) / 86400 * 86400;
    o.baseTime = static_cast<int32_t>(today + 30 * 86400 + 52200);
    int* counts[] = {&o.contracts, &o.assets, &o.spreads, &o.combinations, &o.participants};
    for (int i = 2; i < argc && i - 2 < 5; ++i) {
        char* end = nullptr;
        long v = strtol(argv[i], &end, 10);
        if (!end || *end || v < 0 || v > 10000000) {
            fprintf(stderr, "bad count: %s\n", argv[i]);
            return 2;
        }
        *counts[i - 2] = int(v);
    }
    std::string error;
    if (!mastergen::WriteMasterFiles(argv[1], o, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
