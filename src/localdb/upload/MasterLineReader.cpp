/*
 * Cuts a file into lines over one buffer that is refilled in blocks. Next searches on from m_scan,
 * so a line that spans blocks isn't searched twice, and calls ReadMore when it finds no line end.
 */
#include "localdb/upload/MasterLineReader.h"

#include <cstring>

namespace {
constexpr size_t kBlock = 64 * 1024;
}

bool MasterLineReader::ReadMore() {
    if (m_end) return false;
    // Drops the lines already handed out, which is what ends the life of the last view. m_scan
    // moves back by the same amount.
    if (m_pos > 0) {
        m_buffer.erase(0, m_pos);
        m_scan -= m_pos;
        m_pos = 0;
    }
    const size_t had = m_buffer.size();
    m_buffer.resize(had + kBlock);
    const size_t got = platform::FRead(m_buffer.data() + had, 1, kBlock, m_file.get());
    m_buffer.resize(had + got);
    if (got < kBlock) m_end = true;
    // Only the new bytes need the search; whatever follows the mark is cut off.
    if (const void* eof = std::memchr(m_buffer.data() + had, 0x1A, got)) {
        m_buffer.resize(static_cast<size_t>(static_cast<const char*>(eof) - m_buffer.data()));
        m_end = true;
    }
    return m_buffer.size() > had;
}

bool MasterLineReader::Next(std::string_view& line) {
    size_t lf;
    while ((lf = m_buffer.find('\n', m_scan)) == std::string::npos) {
        m_scan = m_buffer.size();
        if (!ReadMore()) break;
    }
    const bool ended = lf != std::string::npos;
    // A last line without a line end is still returned.
    if (!ended && m_pos == m_buffer.size()) return false;
    const size_t stop = ended ? lf : m_buffer.size();
    std::string_view l(m_buffer.data() + m_pos, stop - m_pos);
    m_pos = m_scan = ended ? lf + 1 : m_buffer.size();
    if (ended && l.ends_with('\r')) l.remove_suffix(1);  // CR LF, which text mode reads as LF
    if (l.ends_with('\r')) l.remove_suffix(1);
    line = l;
    return true;
}
