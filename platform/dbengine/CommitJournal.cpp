#include "platform/dbengine/CommitJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/FileBytes.h"

namespace platform::dbengine {
namespace {

// File layout: a header block of kStart bytes (magic "VRJH", the epoch, an
// FNV-1a 64 of the two), then the records from kStart. A record: magic
// "VRJ3", its sum, the body length, its epoch, then the body; the sum covers
// the length, the epoch and the body. A record counts only while its epoch
// is the header's: emptying the journal writes a header with a new epoch,
// and the records written next go over the old ones. The body: seq, entry
// count, and per entry the file name, identity, previous seq, write log,
// base and the base's root sum, each text as a uint32 length and bytes.
//
// Files of the earlier layout have no header: records from offset 0 (magic
// "VRJ1", whose entries end at the write log, or "VRJ2", with the body
// length, then an FNV-1a 64 of the body), cut to nothing when emptied. Such
// a file is read as before; while it still holds records, new ones ("VRJ3",
// epoch 0) are appended after them, and the next emptying gives it a header.
// Native byte order: the journal never leaves the machine that wrote it.
constexpr uint32_t kMagicV1 = 0x314a5256;      // "VRJ1"
constexpr uint32_t kMagicV2 = 0x324a5256;      // "VRJ2"
constexpr uint32_t kMagic = 0x334a5256;        // "VRJ3"
constexpr uint32_t kHeaderMagic = 0x484a5256;  // "VRJH"
constexpr size_t kStart = 4096;
constexpr size_t kFileHeader = 4 + 4 + 8 + 8;
constexpr size_t kOldRecordHeader = 4 + 4 + 8;
constexpr size_t kRecordHeader = 4 + 8 + 4 + 8;
// The file grows by this much at a time, written out (not only reserved),
// so that later records land in blocks the file already holds.
constexpr uint64_t kGrowth = uint64_t(1) << 20;

template <typename T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutText(std::string& out, const std::string& s) {
    Put(out, static_cast<uint32_t>(s.size()));
    out += s;
}
template <typename T>
T Get(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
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

bool ReadBody(const char* body, size_t len, bool withBase, CommitJournal::Record& rec) {
    Reader r{body, body + len};
    uint32_t count = 0;
    bool ok = r.Get(rec.seq) && r.Get(count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        CommitJournal::Entry e;
        ok = r.Text(e.file) && r.Text(e.identity) && r.Get(e.prevSeq) && r.Text(e.log);
        if (ok && withBase) ok = r.Text(e.base) && r.Get(e.baseRootSum);
        if (ok) rec.entries.push_back(std::move(e));
    }
    return ok && r.p == r.end;
}

// The header's epoch; 0 when the data has no whole header.
uint64_t HeaderEpoch(const std::string& data) {
    if (data.size() < kFileHeader || Get<uint32_t>(data.data()) != kHeaderMagic) return 0;
    const uint64_t epoch = Get<uint64_t>(data.data() + 8);
    return Fnv1a64(data.data(), 16) == Get<uint64_t>(data.data() + 16) ? epoch : 0;
}

// The records of a journal's bytes in the order written, and where the
// next record goes: the first record that is torn, damaged or of another
// epoch ends them (it was never acted on, or is stale).
struct Parsed {
    uint64_t epoch = 0;  // 0: the earlier layout
    size_t start = 0;
    size_t end = 0;
    std::vector<CommitJournal::Record> records;
};

Parsed Parse(const std::string& data) {
    Parsed out;
    out.epoch = HeaderEpoch(data);
    out.start = out.epoch ? kStart : 0;
    size_t at = out.start;
    while (data.size() > at && data.size() - at >= kOldRecordHeader) {
        const char* p = data.data() + at;
        const uint32_t magic = Get<uint32_t>(p);
        CommitJournal::Record rec;
        size_t whole = 0;
        if (magic == kMagic && data.size() - at >= kRecordHeader) {
            const uint32_t len = Get<uint32_t>(p + 12);
            if (Get<uint64_t>(p + 16) != out.epoch || data.size() - at - kRecordHeader < len) break;
            if (Fnv1a64(p + 12, 12 + size_t(len)) != Get<uint64_t>(p + 4)) break;
            if (!ReadBody(p + kRecordHeader, len, true, rec)) break;
            whole = kRecordHeader + len;
        } else if ((magic == kMagicV1 || magic == kMagicV2) && out.epoch == 0) {
            const uint32_t len = Get<uint32_t>(p + 4);
            if (data.size() - at - kOldRecordHeader < len) break;
            if (Fnv1a64(p + kOldRecordHeader, len) != Get<uint64_t>(p + 8)) break;
            if (!ReadBody(p + kOldRecordHeader, len, magic == kMagicV2, rec)) break;
            whole = kOldRecordHeader + len;
        } else {
            break;
        }
        out.records.push_back(std::move(rec));
        at += whole;
    }
    out.end = at;
    return out;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An epoch no earlier life of the file is likely to have used, for a file
// without a header.
uint64_t FreshEpoch() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t e = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    return e ? e : 1;
}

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
    // A new file's name must be on the disk before a record in it counts.
    if (!existed && folderFd_ >= 0 && ::fsync(folderFd_) != 0) {
        error = path_ + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // The records still counted stay; the next one goes after them.
    const std::string data = existed ? ReadWholeFile(path_) : std::string();
    const Parsed parsed = Parse(data);
    fileSize_ = data.size();
    epoch_ = parsed.epoch;
    start_ = parsed.start;
    end_ = parsed.end;
    return true;
}

bool CommitJournal::WriteHeader(uint64_t epoch) {
    std::string header;
    Put(header, kHeaderMagic);
    Put(header, uint32_t(0));
    Put(header, epoch);
    Put(header, Fnv1a64(header.data(), header.size()));
    // A file shorter than the header block is given the whole block.
    if (fileSize_ < kStart) header.resize(kStart, '\0');
    if (!WriteAt(fd_, header.data(), header.size(), 0) || ::fdatasync(fd_) != 0) return false;
    fileSize_ = std::max<uint64_t>(fileSize_, header.size());
    epoch_ = epoch;
    start_ = end_ = kStart;
    return true;
}

bool CommitJournal::Append(const Record& record, std::string& error) {
    if (resetOwed_) {
        error = path_ + ": not emptied since a failed write";
        return false;
    }
    if (!OpenFile(error)) return false;
    // A file without a header and without records of the earlier layout
    // gets its header first.
    if (epoch_ == 0 && end_ == 0 && !WriteHeader(FreshEpoch())) {
        error = path_ + ": " + std::strerror(errno);
        resetOwed_ = true;
        return false;
    }
    size_t size = kRecordHeader + sizeof record.seq + sizeof(uint32_t);
    for (const Entry& e : record.entries)
        size += 4 * sizeof(uint32_t) + e.file.size() + e.identity.size() + sizeof e.prevSeq + e.log.size() +
                e.base.size() + sizeof e.baseRootSum;
    std::string rec;
    rec.reserve(size);  // built in place, without growing
    rec.assign(kRecordHeader, '\0');
    Put(rec, record.seq);
    Put(rec, static_cast<uint32_t>(record.entries.size()));
    for (const Entry& e : record.entries) {
        PutText(rec, e.file);
        PutText(rec, e.identity);
        Put(rec, e.prevSeq);
        PutText(rec, e.log);
        PutText(rec, e.base);
        Put(rec, e.baseRootSum);
    }
    const uint32_t len = static_cast<uint32_t>(rec.size() - kRecordHeader);
    std::memcpy(rec.data(), &kMagic, 4);
    std::memcpy(rec.data() + 12, &len, 4);
    std::memcpy(rec.data() + 16, &epoch_, 8);
    const uint64_t sum = Fnv1a64(rec.data() + 12, rec.size() - 12);
    std::memcpy(rec.data() + 4, &sum, 8);

    const uint64_t recordEnd = end_ + rec.size();
    bool ok = true;
    uint64_t grownTo = fileSize_;
    // A file with a header grows by whole steps, zeros beyond the record.
    if (epoch_ != 0 && recordEnd > fileSize_) {
        grownTo = (recordEnd + kGrowth - 1) / kGrowth * kGrowth;
        const std::string zeros(static_cast<size_t>(grownTo - recordEnd), '\0');
        ok = WriteAt(fd_, zeros.data(), zeros.size(), static_cast<off_t>(recordEnd));
    }
    // A crash test sees the record half written.
    const CommitStepHook hook = GetCommitStepHook();
    const size_t half = hook ? rec.size() / 2 : rec.size();
    if (ok) ok = WriteAt(fd_, rec.data(), half, static_cast<off_t>(end_));
    if (ok && hook) {
        hook(-1, static_cast<int>(record.entries.size()));
        ok = WriteAt(fd_, rec.data() + half, rec.size() - half, static_cast<off_t>(end_ + half));
    }
    if (ok) ok = ::fdatasync(fd_) == 0;
    if (!ok) {
        error = path_ + ": " + std::strerror(errno);
        // Whatever part of the record reached the file may stay there (a
        // file of the earlier layout is cut back, which may not reach the
        // disk either), so no record follows before the journal is
        // emptied: one could pair with this record there.
        if (epoch_ == 0 && ::ftruncate(fd_, static_cast<off_t>(end_)) != 0) error += " (not cut back)";
        resetOwed_ = true;
        return false;
    }
    end_ = recordEnd;
    fileSize_ = std::max(grownTo, recordEnd);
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
    // The records stay in the file; a header of the next epoch disowns them.
    if (!WriteHeader(epoch_ == 0 ? FreshEpoch() : epoch_ + 1)) return false;
    resetOwed_ = false;
    return true;
}

std::vector<CommitJournal::Record> CommitJournal::ReadAll(const std::string& path) {
    return Parse(ReadWholeFile(path)).records;
}

}  // namespace platform::dbengine
