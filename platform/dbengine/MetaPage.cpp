#include "platform/dbengine/MetaPage.h"

#include <fcntl.h>
#include <lmdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbengine/FileBytes.h"

namespace platform::dbengine::metapage {
namespace {

// The on-disk layout of the store library's 0.9 series on a 64-bit host:
// both meta pages lead the file, each a 16-byte page header (page number,
// flags at 10) and the meta record (magic, version, then the two trees'
// records: the free tree's first word is the page size; the main tree's
// root page at 128; the last page at 136 and the snapshot at 144).
static_assert(MDB_VERSION_MAJOR == 0 && MDB_VERSION_MINOR == 9, "meta page layout of another store library series");
static_assert(sizeof(size_t) == 8, "meta page layout of a 64-bit host");
constexpr size_t kFlagsAt = 10, kMagicAt = 16, kVersionAt = 20, kPageSizeAt = 40, kMainRootAt = 128,
                 kLastPageAt = 136, kTxnAt = 144, kMetaEnd = 152;
constexpr uint16_t kMetaFlag = 0x08;
constexpr uint32_t kMagic = 0xBEEFC0DE, kVersion = 1;
constexpr uint64_t kNoPage = ~uint64_t(0);

template <typename T>
T At(const std::string& page, size_t at) {
    T v;
    std::memcpy(&v, page.data() + at, sizeof v);
    return v;
}

// The page size a well-formed meta page names; 0 when it is not one.
size_t PageSizeOf(const std::string& page) {
    if (page.size() < kMetaEnd) return 0;
    if (!(At<uint16_t>(page, kFlagsAt) & kMetaFlag) || At<uint32_t>(page, kMagicAt) != kMagic ||
        At<uint32_t>(page, kVersionAt) != kVersion)
        return 0;
    size_t psize = At<uint32_t>(page, kPageSizeAt);
    if (psize < 512 || psize > 65536 || (psize & (psize - 1)) || page.size() != psize) return 0;
    return psize;
}

// The sum of the main tree's root page as the file holds it.
bool RootSum(int fd, const std::string& meta, size_t psize, uint64_t& sum) {
    uint64_t root = At<uint64_t>(meta, kMainRootAt);
    if (root == kNoPage) {
        sum = 0;
        return true;
    }
    if (root < 2 || root > At<uint64_t>(meta, kLastPageAt)) return false;
    std::string page(psize, '\0');
    if (!ReadAt(fd, page.data(), psize, static_cast<off_t>(root * psize))) return false;
    sum = Fnv1a64(page.data(), page.size());
    return true;
}

}  // namespace

bool Read(int fd, uint64_t txnid, std::string& page, uint64_t& rootSum, uint64_t& lastPage) {
    // The page size is read from the first slot, whose header is valid in
    // either snapshot's file.
    std::string head(kMetaEnd, '\0');
    if (!ReadAt(fd, head.data(), kMetaEnd, 0)) return false;
    size_t psize = At<uint32_t>(head, kPageSizeAt);
    if (psize < 512 || psize > 65536) return false;
    page.assign(psize, '\0');
    if (!ReadAt(fd, page.data(), psize, static_cast<off_t>((txnid % 2) * psize))) return false;
    if (PageSizeOf(page) != psize || At<uint64_t>(page, kTxnAt) != txnid) return false;
    lastPage = At<uint64_t>(page, kLastPageAt);
    return RootSum(fd, page, psize, rootSum);
}

Restored Restore(const std::string& path, const std::string& page, uint64_t rootSum, std::string& error) {
    size_t psize = PageSizeOf(page);
    if (psize == 0) return Restored::kOtherFile;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return Restored::kFailed;
    }
    struct stat st;
    uint64_t sum = 0;
    // The base's pages were on the disk before any commit left unsynced,
    // so its file is at least that long and its root page unchanged.
    bool same = ::fstat(fd, &st) == 0 &&
                static_cast<uint64_t>(st.st_size) >= (At<uint64_t>(page, kLastPageAt) + 1) * psize &&
                RootSum(fd, page, psize, sum) && sum == rootSum;
    if (!same) {
        ::close(fd);
        return Restored::kOtherFile;
    }
    bool ok = true;
    for (uint64_t slot = 0; ok && slot < 2; ++slot) {
        std::string p = page;
        std::memcpy(p.data(), &slot, sizeof slot);  // the page header's own number
        ok = WriteAt(fd, p.data(), p.size(), static_cast<off_t>(slot * psize));
    }
    if (ok) ok = ::fdatasync(fd) == 0;
    if (!ok) error = path + ": " + std::strerror(errno);
    ::close(fd);
    return ok ? Restored::kDone : Restored::kFailed;
}

}  // namespace platform::dbengine::metapage
