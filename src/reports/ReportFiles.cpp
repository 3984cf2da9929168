/*
 * Turns a report file's numbered open mode into platform open flags, making the file's folder
 * first for the modes that create it.
 */
#include "reports/ReportFiles.h"

#include <cerrno>

#include "platform/sys/FileSystem.h"

namespace reportfiles {

std::string FolderOf(const std::string& path) {
    // Only a backslash separates folders: "R:\A\x.sto" gives "R:\A", and a bare "x.sto" gives "".
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

platform::CrtFile* OpenInMode(const std::string& path, int mode, bool text) {
    unsigned flags = 0;
    bool makeFolder = true;
    switch (mode) {
    case 0:  // create (emptying) with read access
    case 3: flags = platform::kFileRead | platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate; break;
    case 1: flags = platform::kFileRead; makeFolder = false; break;
    case 2: flags = platform::kFileWrite; makeFolder = false; break;  // an existing file
    case 4: flags = platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate; break;
    default: return nullptr;
    }
    if (makeFolder) {
        const std::string folder = FolderOf(path);
        if (!folder.empty() && !platform::CreateFolderTree(folder)) return nullptr;
    }
    // Cleared after the folder work, so that the caller does not read an error left over from
    // before the open.
    errno = 0;
    return platform::OpenFile(path, flags | (text ? platform::kFileText : 0u));
}

}  // namespace reportfiles
