#include "host/CNetworkProtocol.h"

#include <lzo/lzo1x.h>

#include <cstring>

#include "host/CNetworkWindow.h"
#include "host/HostWire.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

namespace {

// Skipped before the host message of every broadcast sub-message.
constexpr int kSubMessagePrefix = 8;

bool LzoReady() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// The length of the message at `message` when it is a whole host message of
// at most `available` bytes; 0 otherwise.
int CheckedLength(const uint8_t* message, int available) {
    if (available < host::kHeaderLength) return 0;
    int n = host::GetBe16(message + host::kHeaderLengthOffset);
    return n >= host::kHeaderLength && n <= available ? n : 0;
}

}  // namespace

void CNetworkProtocol::Send(int /*length*/, MSG_POOL_NODE* node) {
    if (node) CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
}

int CNetworkProtocol::UnpackBroadcastBlock(uint8_t* datagram, int length, int streamKey) {
    if (!datagram || length < 4) return datagram ? 0 : -1;
    // Decompressed sub-messages are delivered from here; the room past the
    // 1059 bytes only keeps the library's writes inside the area.
    uint8_t output[kDatagramOutput];
    m_pDatagram = datagram;
    const int count = static_cast<int16_t>(host::GetBe16(datagram + 2));
    m_Cursor = 4;
    for (int i = 0; i < count; ++i) {
        if (m_Cursor + 2 > length) break;
        const int compressed = host::GetBe16(datagram + m_Cursor);
        uint8_t* message = nullptr;
        int n = 0;
        if (compressed != 0) {
            // A sub-message longer than the input area, or past the end of
            // the datagram, ends the datagram.
            if (compressed > kDatagramInput || m_Cursor + 2 + compressed > length) break;
            if (m_pOwner && m_pOwner->RoutesBlocks()) {
                const int taken = UnpackIntoBlock(datagram + m_Cursor + 2, compressed, streamKey);
                if (taken != kLongerThanBlock) {
                    m_Cursor += compressed + 2;
                    continue;
                }
            }
            lzo_uint outLength = sizeof(output);
            int rc = lzo1x_decompress_safe(datagram + m_Cursor + 2, compressed, output, &outLength, nullptr);
            m_Cursor += compressed + 2;
            // One that does not decompress cleanly, or does not hold a whole
            // message, is skipped: its length says where the next starts.
            if (rc != LZO_E_OK) continue;
            message = output + kSubMessagePrefix;
            n = CheckedLength(message, static_cast<int>(outLength) - kSubMessagePrefix);
            if (n == 0) continue;
        } else {
            message = datagram + m_Cursor + 2 + kSubMessagePrefix;
            n = CheckedLength(message, length - (m_Cursor + 2 + kSubMessagePrefix));
            // An uncompressed one that is not whole ends the datagram.
            if (n == 0) break;
            m_Cursor += n + kSubMessagePrefix + 2;
        }
        m_DataReceived = 1;
        CUtility::SwapHeaderBytes(message);
        if (m_pOwner) m_pOwner->ProcessMessage(message, n, streamKey);
    }
    m_pDatagram = nullptr;
    return 0;
}

int CNetworkProtocol::UnpackIntoBlock(const uint8_t* compressed, int size, int streamKey) {
    MSG_POOL_NODE* block = GetMemoryManager()->GetBlock(kBlockRoom, true);
    if (!block) return kLongerThanBlock;  // the work area still serves
    uint8_t* out = block->buffer;
    lzo_uint outLength = static_cast<lzo_uint>(block->block_size);
    const int rc = lzo1x_decompress_safe(compressed, static_cast<lzo_uint>(size), out, &outLength, nullptr);
    const int n = rc == LZO_E_OK ? CheckedLength(out + kSubMessagePrefix, static_cast<int>(outLength) - kSubMessagePrefix) : 0;
    if (n == 0) {
        CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
        return rc == LZO_E_OUTPUT_OVERRUN ? kLongerThanBlock : 0;
    }
    m_DataReceived = 1;
    if (n <= kSmallMessage) {
        // A short message goes in a copy of its own size class, as from the work area.
        CUtility::SwapHeaderBytes(out + kSubMessagePrefix);
        m_pOwner->ProcessMessage(out + kSubMessagePrefix, n, streamKey);
        CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 1);
        return 1;
    }
    // The message to the block's start, and past it zeros, as in a pooled copy.
    std::memmove(out, out + kSubMessagePrefix, static_cast<size_t>(n));
    std::memset(out + n, 0, static_cast<size_t>(block->block_size - n) + 1);
    CUtility::SwapHeaderBytes(out);
    m_pOwner->ProcessBlock(block, n, streamKey);
    return 1;
}

int CNetworkProtocol::UnpackCompressedBlock(const uint8_t* block, int length, int streamKey) {
    if (!block || length < host::kHeaderLength) return -1;
    if (static_cast<int16_t>(host::GetBe16(block + host::kHeaderCodeOffset)) != 7777) return -1;
    const int count = static_cast<int16_t>(host::GetBe16(block + 6));
    const int total = static_cast<int16_t>(host::GetBe16(block + 12));
    // The stream must lie inside what arrived.
    if (total < 14 || total > length) return -1;
    uint8_t area[kBlockArea];
    int n = kBlockArea;
    int rc = 0;
    if (LzoDecompressBlock(block + 14, total - 14, area, &n, &rc) != 0 || rc != 0) return -1;
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        // Messages past the first one that is not whole are dropped.
        int m = CheckedLength(area + offset, n - offset);
        if (m == 0) break;
        CUtility::SwapHeaderBytes(area + offset);
        if (m_pOwner) m_pOwner->ProcessMessage(area + offset, m, streamKey);
        offset += m;
    }
    std::memset(area, 0, sizeof(area));
    return 0;
}

int LzoDecompressBlock(const uint8_t* input, int inputLength, uint8_t* output, int* outputLength, int* resultCode) {
    if (!input || !output || !outputLength || !resultCode || !LzoReady()) return -1;
    constexpr int kArea = CNetworkProtocol::kBlockArea;
    if (inputLength < 0 || inputLength > kArea || *outputLength < 0) return -1;
    lzo_uint n = static_cast<lzo_uint>(*outputLength < kArea ? *outputLength : kArea);
    *resultCode = lzo1x_decompress_safe(input, static_cast<lzo_uint>(inputLength), output, &n, nullptr);
    *outputLength = *resultCode == LZO_E_OK ? static_cast<int>(n) : 0;
    return 0;
}
