#include "platform/dbengine/CommitJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/FileBytes.h"

namespace platform::dbengine {
namespace {

// Record layout: magic, body length, FNV-1a 64 of the body, then the body:
// seq, entry count, and per entry the file name, identity, previous seq,
// write log, base and the base's root sum, each text as a uint32 length and
// bytes. Records of the first layout (magic "VRJ1") end each entry at the
// write log. Native byte order: the journal never leaves the machine that
// wrote it.
constexpr uint32_t kMagicV1 = 0x314a5256;  // "VRJ1"
constexpr uint32_t kMagic = 0x324a5256;    // "VRJ2"
constexpr size_t kHeader = 4 + 4 + 8;

template <typename T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutText(std::string& out, const std::string& s) {
    Put(out, static_cast<uint32_t>(s.size()));
    out += s;
}

struct Reader {
    const char* p;
    const char* end;
    template <typename T>
    bool Get(T& v) {
        if (static_cast<size_t>(end - p) < sizeof v) return false;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n = 0;
        if (!Get(n) || static_cast<size_t>(end - p) < n) return false;
        s.assign(p, n);
        p += n;
        return true;
    }
};

}  // namespace

CommitJournal::~CommitJournal() {
    if (fd_ >= 0) ::close(fd_);
}

bool CommitJournal::OpenFile(std::string& error) {
    if (fd_ >= 0) return true;
    struct stat st;
    bool existed = ::stat(path_.c_str(), &st) == 0;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    size_ = ::lseek(fd_, 0, SEEK_END);
    // A new file's name must be on the disk before a record in it counts.
    if (!existed && folderFd_ >= 0 && ::fsync(folderFd_) != 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CommitJournal::Append(const Record& record, std::string& error) {
    if (resetOwed_) {
        error = path_ + ": not emptied since a failed write";
        return false;
    }
    if (!OpenFile(error)) return false;
    std::string body;
    Put(body, record.seq);
    Put(body, static_cast<uint32_t>(record.entries.size()));
    for (const Entry& e : record.entries) {
        PutText(body, e.file);
        PutText(body, e.identity);
        Put(body, e.prevSeq);
        PutText(body, e.log);
        PutText(body, e.base);
        Put(body, e.baseRootSum);
    }
    std::string rec;
    rec.reserve(kHeader + body.size());
    Put(rec, kMagic);
    Put(rec, static_cast<uint32_t>(body.size()));
    Put(rec, Fnv1a64(body.data(), body.size()));
    rec += body;
    size_t half = rec.size() / 2;
    bool ok = WriteAt(fd_, rec.data(), half, static_cast<off_t>(size_));
    if (ok) {
        if (CommitStepHook hook = GetCommitStepHook()) hook(-1, static_cast<int>(record.entries.size()));
        ok = WriteAt(fd_, rec.data() + half, rec.size() - half, static_cast<off_t>(size_ + half));
    }
    if (ok) ok = ::fdatasync(fd_) == 0;
    if (!ok) {
        error = path_ + ": " + std::strerror(errno);
        // Whatever part of the record reached the file is cut off again.
        // The cut may not reach the disk, so no record follows before the
        // journal is emptied: one could pair with this record there.
        if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) error += " (not cut back)";
        resetOwed_ = true;
        return false;
    }
    size_ += rec.size();
    return true;
}

bool CommitJournal::Reset() {
    std::string error;
    if (fd_ < 0) {
        struct stat st;
        if (::stat(path_.c_str(), &st) != 0) return true;
        if (!OpenFile(error)) return false;
    }
    resetOwed_ = true;
    if (::ftruncate(fd_, 0) != 0 || ::fsync(fd_) != 0) return false;
    size_ = 0;
    resetOwed_ = false;
    return true;
}

std::vector<CommitJournal::Record> CommitJournal::ReadAll(const std::string& path) {
    std::vector<Record> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    while (data.size() - at >= kHeader) {
        uint32_t magic, len;
        uint64_t sum;
        std::memcpy(&magic, data.data() + at, 4);
        std::memcpy(&len, data.data() + at + 4, 4);
        std::memcpy(&sum, data.data() + at + 8, 8);
        if ((magic != kMagic && magic != kMagicV1) || data.size() - at - kHeader < len) break;
        const char* body = data.data() + at + kHeader;
        if (Fnv1a64(body, len) != sum) break;
        Reader r{body, body + len};
        Record rec;
        uint32_t count = 0;
        bool ok = r.Get(rec.seq) && r.Get(count);
        for (uint32_t i = 0; ok && i < count; ++i) {
            Entry e;
            ok = r.Text(e.file) && r.Text(e.identity) && r.Get(e.prevSeq) && r.Text(e.log);
            if (ok && magic == kMagic) ok = r.Text(e.base) && r.Get(e.baseRootSum);
            if (ok) rec.entries.push_back(std::move(e));
        }
        if (!ok || r.p != r.end) break;
        out.push_back(std::move(rec));
        at += kHeader + len;
    }
    return out;
}

}  // namespace platform::dbengine
