#pragma once
// Reads the lines of a master file in large blocks, as the file's text mode
// would give them (CR LF ends a line as LF does, 0x1A ends the file), each
// without its line end and without one trailing CR more. Master files hold
// tens of thousands of lines: a character-by-character read was a fair part
// of an upload's time.

#include <string>
#include <string_view>

#include "platform/sys/File.h"

class MasterLineReader {
public:
    // `file` is opened for binary reading; the reader owns it.
    explicit MasterLineReader(platform::CrtFilePtr file) : m_file(std::move(file)) {}
    // The next line, valid until the next call; false at the end.
    bool Next(std::string_view& line);

private:
    bool ReadMore();

    platform::CrtFilePtr m_file;
    std::string m_buffer;
    size_t m_pos = 0;   // where the next line begins
    size_t m_scan = 0;  // searched for a line end up to here
    bool m_end = false;
};
