// The colour scheme's own records: the header of a scheme file's entry, the
// census of the open coloured windows and the list of windows to be told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

// The 8 bytes that open each entry of a scheme file (little-endian), and the
// address of the entry's colour record, which never reaches the file.
struct SCHEME_RECORD_HEADER {
    int32_t kind = 0;
    int32_t instance = 0;
    void* pData = nullptr;
};
inline constexpr size_t kSchemeHeaderBytes = 8;

// One window kind of the census: the counted windows and their titles.
struct WINDOWS_CREATED {
    int32_t count = 0;
    std::vector<int32_t> instances;
    std::vector<std::string> titles;  // one per instance up to the kind's limit
    UINT titleId = 0;
};

struct WINDOW_CENSUS {
    int32_t lastKind = 0;   // the highest kind with an open coloured window
    int32_t kindCount = 0;  // how many kinds have one
    std::vector<WINDOWS_CREATED> perKind;  // kinds 0 .. lastKind
};

// The windows of one kind that the colour page changed and that are to be told.
inline constexpr int kNotifySlots = 5;
struct COLOR_NOTIFY {
    int32_t instance[kNotifySlots] = {};
    int32_t count = 0;
};
static_assert(sizeof(COLOR_NOTIFY) == 24);
