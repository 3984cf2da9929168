/*
 * Reads a kept report file chunk by chunk and splits it into print lines. The unfinished line and
 * its open flag live outside the chunk loop, so a line cut by a chunk's end goes on in the next.
 */
#include "reports/ReprintLines.h"

#include <cerrno>
#include <cstring>

#include "platform/sys/File.h"

namespace {
constexpr char kFormFeed = '\f';
constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr size_t kChunk = 64 * 1024;
}  // namespace

bool ReadReprintLines(const std::string& path, std::vector<std::string>& lines, std::string& reason) {
    lines.clear();
    errno = 0;
    platform::CrtFilePtr file(platform::OpenFile(path, platform::kFileRead));
    if (!file) {
        reason = std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    std::string line;
    bool open = false;  // a line has begun and not ended yet
    std::vector<char> chunk(kChunk);
    for (;;) {
        const size_t got = platform::FRead(chunk.data(), 1, chunk.size(), file.get());
        for (size_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == kLineFeed || c == kFormFeed) {
                lines.push_back(std::move(line));
                line.clear();
                open = false;
            } else if (c == kTab || static_cast<unsigned char>(c) >= 0x20) {
                if (c != 0x7F) line.push_back(c);
                open = true;
            } else {
                // A CR alone begins no line: "A\r\n\r" gives one line, while another dropped
                // control byte in place of the last CR would add an empty second one.
                open = open || c != kCarriageReturn;
            }
        }
        // A short read means the end or an error; the FError test below tells which.
        if (got < chunk.size()) break;
    }
    if (platform::FError(file.get())) {
        reason = std::strerror(errno != 0 ? errno : EIO);
        // Lines already gathered are discarded, so a failed read does not pass for a shorter
        // report.
        lines.clear();
        return false;
    }
    if (open || !line.empty()) lines.push_back(std::move(line));
    return true;
}
