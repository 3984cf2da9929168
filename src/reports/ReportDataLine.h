// One line of an order or trade report's data file: fields copied in at a
// running position over a blank-filled buffer, each followed by a comma. A
// field with a width is cut to it, so no field reaches another's comma; a
// left-out field leaves its width and its comma blank; the line ends right
// after its last field.
#pragma once

#include <cstring>
#include <string>
#include <algorithm>

class ReportDataLine {
public:
    explicit ReportDataLine(size_t blanks) : m_Text(blanks, ' ') {}

    // A field of `width` columns and its comma.
    void Field(size_t width, const std::string& text) {
        Copy(text.data(), std::min(width, text.size()));
        m_Position += width;
        Comma();
    }
    // A field that takes exactly its text, and its comma.
    void Exact(const std::string& text) {
        Copy(text.data(), text.size());
        m_Position += text.size();
        Comma();
    }
    // A field left out: its width and its comma stay blank.
    void LeftOut(size_t width) { m_Position += width + 1; }
    // Blank columns.
    void Skip(size_t n) { m_Position += n; }
    // The last field, without a comma: `width` columns, or exactly its text when 0.
    void Last(size_t width, const std::string& text) {
        const size_t n = width ? std::min(width, text.size()) : text.size();
        Copy(text.data(), n);
        m_Position += width ? width : n;
    }
    // The finished line, its line end right after the last field.
    std::string Text() const {
        std::string line(m_Text.data(), std::min(m_Position, m_Text.size()));
        line.resize(m_Position, ' ');
        return line + "\n";
    }

private:
    void Copy(const char* text, size_t n) {
        if (m_Position + n > m_Text.size()) m_Text.resize(m_Position + n, ' ');
        std::memcpy(m_Text.data() + m_Position, text, n);
    }
    void Comma() {
        if (m_Position >= m_Text.size()) m_Text.resize(m_Position + 1, ' ');
        m_Text[m_Position++] = ',';
    }
    std::string m_Text;
    size_t m_Position = 0;
};
