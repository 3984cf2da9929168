/*
 * Implements C-runtime-style buffered files on top of POSIX descriptors, with text-mode line ends
 * and the 0x1A end mark handled here. The F... functions check for a null file and pass the work
 * to CrtFile, which holds the descriptor, the buffers and the sticky end and error flags. Opening
 * runs from FOpen through ParseMode and OpenFile to OpenNativeFile, which creates the object;
 * FClose flushes and deletes it. Reads and writes may be mixed freely, because each side first
 * settles the other's buffer. No locking is done here, so threads sharing one file must take turns
 * themselves.
 */
#include "platform/sys/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/Paths.h"

namespace platform {

// One open file. Bytes read from the disk wait in rbuf_ (raw, untranslated);
// bytes to write wait in wbuf_ (already translated). At most one of the two is
// non-empty, so the position on disk is always the system's offset adjusted by
// what is buffered.
class CrtFile {
public:
    CrtFile(int fd, unsigned flags) : fd_(fd), flags_(flags) {}
    ~CrtFile() {
        // Closes the descriptor without flushing; pending writes reach the disk only through
        // Close() or an earlier flush. Close() sets fd_ to -1, so the descriptor is not closed
        // twice.
        if (fd_ >= 0) close(fd_);
    }

    bool Text() const { return flags_ & kFileText; }
    bool CanRead() const { return flags_ & kFileRead; }
    bool CanWrite() const { return flags_ & kFileWrite; }

    int Close() {
        // A failed flush still goes on to close the descriptor, so nothing leaks, and the failure
        // is reported as EOF.
        int r = FlushWrites() ? 0 : EOF;
        if (close(fd_) != 0) r = EOF;
        fd_ = -1;
        return r;
    }

    // One character as the program reads it; EOF at the end, at 0x1A in text mode, or on error.
    int GetChar() {
        if (!CanRead()) {
            err_ = true;
            return EOF;
        }
        int b = RawGet();
        if (b == EOF || !Text()) return b;
        if (b == 0x1A) {
            // Because the mark is put back, each further text read meets it again and ends there
            // too, until the caller seeks elsewhere.
            --rpos_;  // the end stays at the 0x1A
            eof_ = true;
            return EOF;
        }
        if (b == '\r') {
            // A CR is dropped only when LF follows. Any other byte is put back for the next call;
            // stepping back is valid even if RawGet had to refill, since it has just taken one
            // byte from the current buffer.
            int n = RawGet();
            if (n == '\n') return '\n';
            if (n != EOF) --rpos_;
            // Looking past a CR that is the file's last byte sets eof_, but the caller still
            // receives that CR; the next read reports the end.
            eof_ = false;  // the CR itself was read
        }
        return b;
    }

    size_t Read(char* out, size_t n) {
        if (!Text()) {
            size_t done = 0;
            while (done < n) {
                // Refills only when the buffer is used up, so a request larger than the buffer is
                // served in several rounds, and a short count means the end or an error.
                if (rpos_ == rbuf_.size() && !Fill()) break;
                size_t take = std::min(n - done, rbuf_.size() - rpos_);
                std::memcpy(out + done, rbuf_.data() + rpos_, take);
                rpos_ += take;
                done += take;
            }
            return done;
        }
        size_t done = 0;
        while (done < n) {
            int c = GetChar();
            if (c == EOF) break;
            out[done++] = static_cast<char>(c);
        }
        return done;
    }

    size_t Write(const char* in, size_t n) {
        if (!CanWrite()) {
            err_ = true;
            return 0;
        }
        // Unread bytes must go first: the system's offset is already past them, so the data would
        // otherwise land too far on.
        if (!DropReads()) return 0;
        if (Text()) {
            // Each line end becomes CR LF; the text between goes in whole.
            const char* end = in + n;
            for (const char* p = in; p < end;) {
                const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
                wbuf_.append(p, static_cast<size_t>((nl ? nl : end) - p));
                if (!nl) break;
                wbuf_ += "\r\n";
                p = nl + 1;
            }
        } else {
            wbuf_.append(in, n);
        }
        // The buffer may grow past kBufferSize, as the whole input is appended before this check.
        // Smaller amounts just wait, so a disk error may show only at a later flush, seek or
        // close.
        if (wbuf_.size() >= kBufferSize && !FlushWrites()) return 0;
        // Counts the caller's bytes, not the translated ones: "a\nb" in text mode buffers 4 bytes
        // and returns 3.
        return n;
    }

    bool FlushWrites() {
        size_t off = 0;
        while (off < wbuf_.size()) {
            ssize_t w = write(fd_, wbuf_.data() + off, wbuf_.size() - off);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                err_ = true;
                // After a failure the pending bytes are discarded, so a later flush does not try
                // them again; some of them may already have been written.
                wbuf_.clear();
                return false;
            }
            off += static_cast<size_t>(w);
        }
        wbuf_.clear();
        return true;
    }

    int64_t Tell() {
        off_t os = lseek(fd_, 0, SEEK_CUR);
        if (os < 0) return -1;
        // With O_APPEND the system puts each write at the end of the file whatever the offset is,
        // so the pending bytes are counted from the file's size.
        if (flags_ & kFileAppend && !wbuf_.empty()) {
            struct stat st;
            if (fstat(fd_, &st) != 0) return -1;
            return static_cast<int64_t>(st.st_size) + static_cast<int64_t>(wbuf_.size());
        }
        // Unread bytes are subtracted and pending ones added: after 4096 bytes are fetched and 10
        // consumed, the result is 4096 - 4086 = 10. In text mode these are raw disk bytes, with
        // each CR LF counting as two.
        return static_cast<int64_t>(os) - static_cast<int64_t>(rbuf_.size() - rpos_) +
               static_cast<int64_t>(wbuf_.size());
    }

    int Seek(int64_t offset, int origin) {
        int64_t base = 0;
        if (origin == SEEK_CUR) {
            // Tell() needs the read buffer to find the reader's position, so this must come before
            // rbuf_ is cleared below.
            base = Tell();
        } else if (origin == SEEK_END) {
            if (!FlushWrites()) return -1;
            base = Length();
        } else if (origin != SEEK_SET) {
            errno = EINVAL;
            return -1;
        }
        if (base < 0 || !FlushWrites()) return -1;
        int64_t target = base + offset;
        if (target < 0) {
            errno = EINVAL;
            return -1;
        }
        // The unread bytes can simply be dropped, since the target is absolute and does not depend
        // on the system's current offset.
        rbuf_.clear();
        rpos_ = 0;
        if (lseek(fd_, static_cast<off_t>(target), SEEK_SET) < 0) return -1;
        eof_ = false;
        return 0;
    }

    int64_t Length() {
        struct stat st;
        if (fstat(fd_, &st) != 0) return -1;
        return static_cast<int64_t>(st.st_size) + static_cast<int64_t>(wbuf_.size());
    }

    bool Truncate(int64_t length) {
        // Both buffers are settled first, so pending data is not written after the cut and no
        // bytes from before it are served later. The position itself does not move, even when it
        // lies beyond the new end.
        if (!FlushWrites() || !DropReads()) return false;
        return ftruncate(fd_, static_cast<off_t>(length)) == 0;
    }

    // FlushWrites hands the data to the system; fsync then waits until the system has passed it on
    // to the storage device.
    bool Commit() { return FlushWrites() && fsync(fd_) == 0; }

    int fd_;
    unsigned flags_;
    bool eof_ = false;
    bool err_ = false;

private:
    static constexpr size_t kBufferSize = 4096;

    // Called only when the read buffer is used up, as it overwrites it. Writes are flushed first,
    // which keeps at most one buffer in use and makes the read start after them. Returns false at
    // the end (eof_) or on an error (err_).
    bool Fill() {
        if (!FlushWrites()) return false;
        rbuf_.resize(kBufferSize);
        ssize_t r;
        do {
            r = read(fd_, rbuf_.data(), kBufferSize);
        } while (r < 0 && errno == EINTR);
        if (r < 0) err_ = true;
        if (r <= 0) {
            rbuf_.clear();
            rpos_ = 0;
            if (r == 0) eof_ = true;
            return false;
        }
        rbuf_.resize(static_cast<size_t>(r));
        rpos_ = 0;
        return true;
    }

    int RawGet() {
        if (rpos_ == rbuf_.size() && !Fill()) return EOF;
        // The cast keeps byte 0xFF as 255, distinct from EOF.
        return static_cast<unsigned char>(rbuf_[rpos_++]);
    }

    // Before a write: puts the system's offset back where the reader stands.
    bool DropReads() {
        if (rpos_ == rbuf_.size()) {
            rbuf_.clear();
            rpos_ = 0;
            return true;
        }
        // With 4096 bytes fetched and 100 consumed, the offset moves back by 3996.
        off_t back = -static_cast<off_t>(rbuf_.size() - rpos_);
        rbuf_.clear();
        rpos_ = 0;
        if (lseek(fd_, back, SEEK_CUR) < 0) {
            err_ = true;
            return false;
        }
        return true;
    }

    std::vector<char> rbuf_;
    size_t rpos_ = 0;
    std::string wbuf_;
};

namespace {

// Text is the default and 'b' clears it, so "rb+" ends as read and write without text. '+' adds
// only access: "r+" still needs an existing file, and "w+" still truncates.
bool ParseMode(const char* mode, unsigned& flags) {
    if (!mode) return false;
    flags = kFileText;
    switch (mode[0]) {
        case 'r': flags |= kFileRead; break;
        case 'w': flags |= kFileWrite | kFileCreate | kFileTruncate; break;
        case 'a': flags |= kFileWrite | kFileCreate | kFileAppend; break;
        default: return false;
    }
    for (const char* p = mode + 1; *p; ++p) {
        switch (*p) {
            case '+': flags |= kFileRead | kFileWrite; break;
            case 'b': flags &= ~static_cast<unsigned>(kFileText); break;
            case 't': flags |= kFileText; break;
            case 'x': flags |= kFileExclusive; break;
            case 'c': case 'n': case 'S': case 'R': case 'T': case 'D': case 'N': break;  // hints without effect here
            default: return false;
        }
    }
    return true;
}

}  // namespace

CrtFile* OpenNativeFile(const std::string& nativePath, unsigned flags) {
    int o = O_CLOEXEC;
    if ((flags & kFileRead) && (flags & kFileWrite)) {
        o |= O_RDWR;
    } else if (flags & kFileWrite) {
        o |= O_WRONLY;
    } else if (flags & kFileRead) {
        o |= O_RDONLY;
    } else {
        errno = EINVAL;
        return nullptr;
    }
    if (flags & kFileCreate) o |= O_CREAT;
    if (flags & kFileTruncate) o |= O_TRUNC;
    if (flags & kFileAppend) o |= O_APPEND;
    // Exclusive has an effect only together with create, so "rx" opens like "r".
    if ((flags & kFileExclusive) && (flags & kFileCreate)) o |= O_EXCL;
    // The read-only attribute refuses writing whoever runs the program.
    struct stat st;
    if (stat(nativePath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        if ((flags & kFileWrite) && !(st.st_mode & S_IWUSR)) {
            errno = EACCES;
            return nullptr;
        }
    }
    int fd = open(nativePath.c_str(), o, 0666);
    if (fd < 0) return nullptr;
    // Checks the opened file itself, since the path may have changed since stat or name something
    // like a device. It also refreshes st, whose size is used below and is unset if the file was
    // just created.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    auto* f = new CrtFile(fd, flags);
    // Appending in text mode with reading allowed drops a final 0x1A, as the
    // C runtime does, so that what is added is not hidden behind it.
    if ((flags & kFileAppend) && (flags & kFileRead) && (flags & kFileText) && st.st_size > 0) {
        char last = 0;
        // pread needs read access, hence the kFileRead condition, and leaves the file's offset
        // alone.
        if (pread(fd, &last, 1, st.st_size - 1) == 1 && last == 0x1A) {
            if (ftruncate(fd, st.st_size - 1) != 0) { /* left as it is */ }
        }
    }
    return f;
}

CrtFile* OpenFile(const std::string& windowsPath, unsigned flags) {
    std::string native;
    if (!ResolvePath(windowsPath, native)) {
        errno = ENOENT;
        return nullptr;
    }
    return OpenNativeFile(native, flags);
}

CrtFile* FOpen(const std::string& windowsPath, const char* mode) {
    unsigned flags = 0;
    if (!ParseMode(mode, flags)) {
        errno = EINVAL;
        return nullptr;
    }
    return OpenFile(windowsPath, flags);
}

int FClose(CrtFile* f) {
    if (!f) return EOF;
    int r = f->Close();
    delete f;
    return r;
}

size_t FRead(void* buffer, size_t size, size_t count, CrtFile* f) {
    if (!f || size == 0 || count == 0) return 0;
    size_t got = f->Read(static_cast<char*>(buffer), size * count);
    // Only whole items count: 10 bytes read with size 4 return 2, although all 10 have been
    // consumed.
    return got / size;
}

size_t FWrite(const void* buffer, size_t size, size_t count, CrtFile* f) {
    if (!f || size == 0 || count == 0) return 0;
    size_t put = f->Write(static_cast<const char*>(buffer), size * count);
    return put / size;
}

int FGetc(CrtFile* f) { return f ? f->GetChar() : EOF; }

int FPutc(int c, CrtFile* f) {
    char ch = static_cast<char>(c);
    // Returned as unsigned char, so writing 0xFF successfully gives 255 and not EOF.
    return (f && f->Write(&ch, 1) == 1) ? static_cast<unsigned char>(ch) : EOF;
}

char* FGets(char* buffer, int size, CrtFile* f) {
    if (!f || !buffer || size <= 0) return nullptr;
    int n = 0;
    // Leaves one place for the terminator. The newline is kept in the text, and a last line
    // without one is still returned.
    while (n < size - 1) {
        int c = f->GetChar();
        if (c == EOF) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    if (n == 0 || f->err_) return nullptr;
    return buffer;
}

int FPuts(const char* text, CrtFile* f) {
    if (!f || !text) return EOF;
    size_t len = std::strlen(text);
    return f->Write(text, len) == len ? 0 : EOF;
}

int VFPrintf(CrtFile* f, const char* format, va_list args) {
    if (!f || !format) return -1;
    va_list copy;
    // The arguments are walked twice, once to measure and once to format, and a va_list cannot be
    // used again after vsnprintf has consumed it.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return -1;
    // The extra byte holds the terminator vsnprintf writes; the resize below removes it so that it
    // does not reach the file.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return f->Write(text.data(), text.size()) == text.size() ? n : -1;
}

int FPrintf(CrtFile* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = VFPrintf(f, format, args);
    va_end(args);
    return n;
}

int FSeek(CrtFile* f, long offset, int origin) { return FSeek64(f, offset, origin); }

int FSeek64(CrtFile* f, int64_t offset, int origin) { return f ? f->Seek(offset, origin) : -1; }

long FTell(CrtFile* f) { return f ? static_cast<long>(f->Tell()) : -1L; }

int64_t FTell64(CrtFile* f) { return f ? f->Tell() : -1; }

void Rewind(CrtFile* f) {
    if (!f) return;
    // A successful seek clears eof_ itself, so only the error flag is left to reset.
    f->Seek(0, SEEK_SET);
    f->err_ = false;
}

int FEof(CrtFile* f) { return f && f->eof_ ? 1 : 0; }

int FError(CrtFile* f) { return f && f->err_ ? 1 : 0; }

void ClearErr(CrtFile* f) {
    if (!f) return;
    f->err_ = false;
    f->eof_ = false;
}

int FFlush(CrtFile* f) { return f && f->FlushWrites() ? 0 : EOF; }

int FCommit(CrtFile* f) { return f && f->Commit() ? 0 : -1; }

int64_t FLength(CrtFile* f) { return f ? f->Length() : -1; }

bool FTruncate(CrtFile* f, int64_t length) { return f && f->Truncate(length); }

bool FIsFileAtPath(CrtFile* f, const std::string& windowsPath) {
    std::string native;
    struct stat open, named;
    if (!f || !ResolvePath(windowsPath, native) || fstat(f->fd_, &open) != 0 || stat(native.c_str(), &named) != 0)
        return false;
    // Device and inode together identify a file, so this holds through different spellings or
    // links, and fails once the path names a new file.
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace platform
