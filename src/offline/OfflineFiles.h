// How the offline order helper's files reach the disk: every write and
// commit through one writer (tests put a failing one in its place), a whole
// file replaced only once its new content is safely on disk, the batch's
// result file rewritten in place, and lines read whatever their length or end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys/File.h"

namespace offline {

// One write of all n bytes and one commit (data forced to the disk); false
// when either falls short.
class COfflnFileWriter {
public:
    virtual ~COfflnFileWriter() = default;
    virtual bool Write(platform::CrtFile* file, const void* data, size_t n);
    virtual bool Commit(platform::CrtFile* file);
};

// The writer of the running program.
COfflnFileWriter& DefaultFileWriter();

// Replaces the file at path with bytes (written in text mode when text is
// set): a temporary file in the same folder is written, committed and moved
// over the target. On false (disk full, folder gone, read-only) the old file
// is as it was and no temporary file is left.
bool ReplaceFileWhole(const std::string& path, const std::string& bytes, bool text, COfflnFileWriter& writer);

// The next line of a file without its line end (LF, CR LF, CR CR LF, or
// none at the end); NUL bytes and bytes above 127 are kept. False at the end
// of the file with nothing read.
bool ReadFileLine(platform::CrtFile* file, std::string& line);

// The result file of a batch, held open in text mode while the batch runs;
// each result overwrites its line in place and is committed at once.
class COfflnResultFile {
public:
    // An existing file, neither created nor truncated; false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    // Writes the bytes over the file from offset (bytes on disk) and commits
    // them. False, writing nothing, when the open file is no longer the one
    // at its path (deleted, replaced); false too when a write or commit fails.
    bool WriteAt(int64_t offset, const void* data, size_t n, COfflnFileWriter& writer);

private:
    std::string m_Path;
    platform::CrtFilePtr m_File;
};

}  // namespace offline
