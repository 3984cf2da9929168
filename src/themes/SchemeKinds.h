// The coloured window kinds the scheme knows: record size, the array's
// element count, whether the file and the session carry them, the title text,
// the order of writing and the built-in colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

struct SCHEME_KIND {
    int kind;
    size_t bytes;   // the record's size, the body of its file entries
    int elements;   // the scheme array's element count (-1: the census count)
    bool shared;    // the session keeps a record per instance of closed windows
    UINT titleId;
};

// Null for a kind the scheme does not know.
const SCHEME_KIND* FindSchemeKind(int kind);
// The body size of a file entry of the kind: 0 for a kind without a record.
size_t SchemeBodyBytes(int kind);
// Kinds with a title but no record.
UINT SchemeTitleId(int kind);

// Kinds after the market watch, in the order they are written.
inline constexpr int kSchemeWriteOrder[] = {4,  5,  1,  12, 11, 2,  3,  6,  10, 9,  8,  13, 20, 21,
                                            22, 30, 28, 40, 33, 41, 37, 39, 31, 47, 68, 73, 74, 77};
inline constexpr int kSharedKinds[] = {11, 12, 8, 37, 39, 40, 41, 47, 31, 30};
bool IsSharedKind(int kind);

// A built-in value that is a system colour.
inline constexpr uint32_t kSysColourFlag = 0xFF000000u;
inline constexpr uint32_t SysColour(int index) { return kSysColourFlag | static_cast<uint32_t>(index); }
inline constexpr int kSysHighlight = 13;
inline constexpr int kSysHighlightText = 14;
// The value itself, or the system colour it names.
COLORREF ResolveBuiltIn(uint32_t value);

struct BUILT_IN_COLOURS {
    int kind;
    int count;            // the leading fields given; the rest keep their values
    uint32_t values[11];
};
// The windows' built-in colours, and those of the session's shared records.
extern const BUILT_IN_COLOURS kWindowDefaults[];
extern const size_t kWindowDefaultCount;
extern const BUILT_IN_COLOURS kSharedDefaults[];
extern const size_t kSharedDefaultCount;
const BUILT_IN_COLOURS& MarketWatchDefaults();
// Writes the given leading fields into a record of `bytes` bytes.
void ApplyBuiltIn(const BUILT_IN_COLOURS& colours, uint8_t* record, size_t bytes);
