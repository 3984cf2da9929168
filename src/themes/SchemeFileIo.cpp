#include "themes/SchemeFileIo.h"

#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"

namespace themes {

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    platform::CrtFilePtr file(platform::FOpen(temp, "wb"));
    if (!file) return false;
    bool ok = bytes.empty() || platform::FWrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    ok = platform::FCommit(file.get()) == 0 && ok;
    ok = platform::FClose(file.release()) == 0 && ok;
    ok = ok && platform::MoveFile(temp, path, true);
    if (!ok) platform::DeleteFile(temp);
    return ok;
}

}  // namespace themes
