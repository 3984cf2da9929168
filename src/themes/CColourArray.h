// A growable array of colour records of one kind, held as bytes: the scheme
// copies records byte for byte and never reads their fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class CColourArray {
public:
    explicit CColourArray(size_t recordSize = 0) : m_nRecord(recordSize) {}

    size_t RecordSize() const { return m_nRecord; }
    int GetSize() const { return m_nRecord ? static_cast<int>(m_Bytes.size() / m_nRecord) : 0; }
    void SetSize(int n) { m_Bytes.assign(static_cast<size_t>(n < 0 ? 0 : n) * m_nRecord, 0); }
    // Null past the end.
    uint8_t* At(int i) { return i >= 0 && i < GetSize() ? m_Bytes.data() + static_cast<size_t>(i) * m_nRecord : nullptr; }
    const uint8_t* At(int i) const { return const_cast<CColourArray*>(this)->At(i); }
    int Add(const void* record) {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + m_nRecord);
        std::memcpy(m_Bytes.data() + at, record, m_nRecord);
        return GetSize() - 1;
    }

private:
    size_t m_nRecord;
    std::vector<uint8_t> m_Bytes;
};
