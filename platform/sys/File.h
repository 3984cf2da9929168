// Files with the semantics of the classic desktop C runtime, opened through the path
// translation. Text mode (the default, or "t") writes CR LF for each LF, reads
// CR LF as LF and ends a read at 0x1A; offsets (FTell/FSeek) always count the
// bytes on disk. Binary mode ("b") passes bytes through. Modes: "r", "w", "a",
// "r+", "w+", "a+", each with an optional "b" or "t".
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class CrtFile;  // opaque; one open file with its buffer

// How a file is opened when fopen's modes do not say it (open for reading and
// writing, creating it when absent, never truncating, ...).
enum FileOpenFlags : unsigned {
    kFileRead = 1u << 0,
    kFileWrite = 1u << 1,
    kFileCreate = 1u << 2,    // create when absent
    kFileTruncate = 1u << 3,  // empty an existing file
    kFileAppend = 1u << 4,    // every write goes to the end
    kFileText = 1u << 5,      // text mode (else binary)
    kFileExclusive = 1u << 6, // fail when it exists (with kFileCreate)
};

// Null when the path is refused or the file cannot be opened.
CrtFile* FOpen(const std::string& windowsPath, const char* mode);
CrtFile* OpenFile(const std::string& windowsPath, unsigned flags);
// Opens a native path as it is (files the platform layer itself names).
CrtFile* OpenNativeFile(const std::string& nativePath, unsigned flags);
int FClose(CrtFile* f);  // 0, or EOF when a buffered write failed

size_t FRead(void* buffer, size_t size, size_t count, CrtFile* f);
size_t FWrite(const void* buffer, size_t size, size_t count, CrtFile* f);
int FGetc(CrtFile* f);                         // EOF at the end
int FPutc(int c, CrtFile* f);
char* FGets(char* buffer, int size, CrtFile* f);  // keeps the LF; null at the end or on error
int FPuts(const char* text, CrtFile* f);       // >= 0, or EOF
int FPrintf(CrtFile* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
int VFPrintf(CrtFile* f, const char* format, va_list args);
int FSeek(CrtFile* f, long offset, int origin);  // SEEK_SET, SEEK_CUR, SEEK_END
int FSeek64(CrtFile* f, int64_t offset, int origin);
long FTell(CrtFile* f);
int64_t FTell64(CrtFile* f);
void Rewind(CrtFile* f);
int FEof(CrtFile* f);
int FError(CrtFile* f);
void ClearErr(CrtFile* f);
int FFlush(CrtFile* f);   // writes the buffer to the system
int FCommit(CrtFile* f);  // FFlush, then forces the data to the disk
int64_t FLength(CrtFile* f);  // bytes on disk, or -1
bool FTruncate(CrtFile* f, int64_t length);
// Whether the open file is still the file at the path (the same device and
// inode): false when the path is gone, names another file now or is refused.
bool FIsFileAtPath(CrtFile* f, const std::string& windowsPath);

// Closes the file when it goes out of scope.
struct CrtFileCloser {
    void operator()(CrtFile* f) const { FClose(f); }
};
using CrtFilePtr = std::unique_ptr<CrtFile, CrtFileCloser>;

}  // namespace platform
