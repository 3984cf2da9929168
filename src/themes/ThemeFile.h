// The theme file's byte layout: a 12-byte header, the theme name and a body
// of entries (frame placements and window states), with its checksum; the
// reader checks every length against the bytes it holds, since a theme file
// is read back from disk and may be cut short or foreign.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct THM_HEADER {
    int16_t seed;        // added to the body's byte sum; written as 0
    uint32_t checksum;   // seed plus the byte sum of the body
    uint16_t themeClass; // 0 automatic, 1-1000 built-in, above 1000 user-named
    int16_t version;     // written as 1
    int16_t nameLength;  // name bytes that follow, without a terminator
};
struct THM_ENTRY_HEADER {
    int16_t windowKind;  // -1 for a frame entry
    int16_t instance;    // -1 for a frame entry; the market watch number for kind 7
    int32_t frameKey;    // the key of the frame that holds the window
    int16_t dataLength;  // data bytes that follow
};
#pragma pack(pop)
static_assert(sizeof(THM_HEADER) == 12);
static_assert(sizeof(THM_ENTRY_HEADER) == 10);

namespace themes {

inline constexpr int16_t kThemeVersion = 1;
inline constexpr int16_t kFirstRefusedVersion = 2001;
inline constexpr uint16_t kClassAutomatic = 0;
inline constexpr uint16_t kClassStandard = 1;
inline constexpr uint16_t kClassUserNamed = 1001;
inline constexpr int16_t kFrameEntry = -1;
inline constexpr size_t kBodyStep = 1024;  // the body buffer grows in these steps

uint32_t ComputeChecksum(const uint8_t* data, size_t length, int32_t seed);
bool VerifyChecksum(const uint8_t* data, size_t length, uint32_t stored, int32_t seed, uint32_t& computed);

// A body under construction: entries appended in order.
class ThemeBody {
public:
    void Append(int16_t kind, int16_t instance, int32_t frameKey, const uint8_t* data, size_t length);
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// The file's bytes: header (seed 0, the checksum given, the class, version
// 1, the name's length), the name, the body.
std::vector<uint8_t> BuildThemeFile(const std::string& name, uint16_t themeClass, uint32_t checksum,
                                    const std::vector<uint8_t>& body);

enum class ThemeReadResult { kOk, kAbsent, kDamaged };

struct ThemeFileContents {
    THM_HEADER header{};
    std::string name;
    std::vector<uint8_t> body;
};

// Checks the lengths and the checksum (with the stored seed, sign-extended);
// the version is the caller's to judge, after a matching checksum.
ThemeReadResult ParseThemeFile(const std::vector<uint8_t>& bytes, ThemeFileContents& out);
// The file's bytes, read whole; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// Reads the file whole; kAbsent when it cannot be opened or read.
ThemeReadResult ReadThemeFile(const std::string& path, ThemeFileContents& out);
// The class and name of a file (the checksum is not checked); false when it
// cannot be opened or is too short for what its header says.
bool ReadThemeListing(const std::string& path, uint16_t& themeClass, std::string& name);

// One entry of a body as the walk meets it; data points into the body.
struct ThemeEntry {
    THM_ENTRY_HEADER header{};
    const uint8_t* data = nullptr;
    size_t length = 0;
};
// The entries in file order; the walk ends at a header cut short, a negative
// data length or data that would run past the body.
std::vector<ThemeEntry> WalkEntries(const std::vector<uint8_t>& body);

}  // namespace themes
