// A store file's meta page as raw bytes: kept as the base a store's
// unsynced commits start from, and written back over both meta slots to
// roll the store to that base when a power loss may have cut them short.
#pragma once

#include <cstdint>
#include <string>

namespace platform::dbengine::metapage {

// Reads the meta page of snapshot txnid from the open store file fd and
// checks it (a meta page of this layout, that snapshot). rootSum sums the
// page the main tree's root is on, so the base is only ever written back
// into the file it came from; lastPage is the snapshot's last page.
bool Read(int fd, uint64_t txnid, std::string& page, uint64_t& rootSum, uint64_t& lastPage);

enum class Restored { kDone, kOtherFile, kFailed };
// Writes page into both meta slots of the closed store file at path and
// syncs it; kOtherFile (nothing written) when the file does not hold the
// base's snapshot.
Restored Restore(const std::string& path, const std::string& page, uint64_t rootSum, std::string& error);

}  // namespace platform::dbengine::metapage
