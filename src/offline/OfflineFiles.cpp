/*
 * Replaces whole files, reads text lines and overwrites bytes in place in an open result file.
 * Both ways of writing go through a COfflnFileWriter, Write and then Commit, so true means that
 * both steps succeeded and a caller can supply its own writer. WriteAt needs a successful Open
 * first.
 */
#include "offline/OfflineFiles.h"

#include <cstdio>

#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"

namespace offline {

// With an element size of 1 the returned count is in bytes, so a short write gives false; an empty
// write succeeds without touching the file.
bool COfflnFileWriter::Write(platform::CrtFile* file, const void* data, size_t n) {
    return n == 0 || platform::FWrite(data, 1, n, file) == n;
}

bool COfflnFileWriter::Commit(platform::CrtFile* file) { return platform::FCommit(file) == 0; }

COfflnFileWriter& DefaultFileWriter() {
    static COfflnFileWriter writer;
    return writer;
}

bool ReplaceFileWhole(const std::string& path, const std::string& bytes, bool text, COfflnFileWriter& writer) {
    // A read-only file stays as it is, as an open for writing would refuse it.
    if (platform::FileExists(path) && platform::IsReadOnly(path)) return false;
    // A failed Write skips Commit and makes the callback return false. In text mode each LF gains
    // a CR, so bytes holding CR LF reach the disk as CR CR LF.
    return platform::ReplaceWholeFile(
        path, [&](platform::CrtFile* file) { return writer.Write(file, bytes.data(), bytes.size()) && writer.Commit(file); },
        text ? "wt" : "wb");
}

bool ReadFileLine(platform::CrtFile* file, std::string& line) {
    line.clear();
    // Kept as int so that a byte of 0xFF is not mistaken for EOF.
    int c = platform::FGetc(file);
    // False only when no byte is left: an empty line returns true, and so does a last line without
    // a newline.
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = platform::FGetc(file);
    }
    while (!line.empty() && line.back() == '\r') line.pop_back();  // what text mode leaves of CR CR LF
    return true;
}

bool COfflnResultFile::Open(const std::string& path) {
    // Closing first means a failed open leaves no earlier file or path behind.
    Close();
    m_File.reset(platform::OpenFile(path, platform::kFileRead | platform::kFileWrite | platform::kFileText));
    if (!m_File) return false;
    m_Path = path;
    return true;
}

void COfflnResultFile::Close() {
    m_File.reset();
    m_Path.clear();
}

bool COfflnResultFile::WriteAt(int64_t offset, const void* data, size_t n, COfflnFileWriter& writer) {
    if (!m_File || !platform::FIsFileAtPath(m_File.get(), m_Path)) return false;
    // The offset counts bytes on disk, including the CR that text mode adds. With close-out lines
    // of 176 bytes, the third line's ResultText starts at 2 * 176 + 161 = 513.
    if (platform::FSeek64(m_File.get(), offset, SEEK_SET) != 0) return false;
    return writer.Write(m_File.get(), data, n) && writer.Commit(m_File.get());
}

}  // namespace offline
