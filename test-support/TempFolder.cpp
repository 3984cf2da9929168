/*
 * Makes uniquely named folders and deletes them again, even when a test has taken permissions
 * away.
 */
#include "test-support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace testsupport {

std::string MakeTempFolder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    const std::string tmpl = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable copy with its own terminating
    // null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) return {};
    return buf.data();
}

void RemoveFolder(const std::string& path) {
    if (path.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A test may have taken rights away to see a refusal: give them back first.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    // Each folder gets its rights back while the iterator stands on it, before the increment that
    // descends into it.
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ec);
}

}  // namespace testsupport
