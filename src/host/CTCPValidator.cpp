/*
 * Fills in and checks the header fields of a TCP frame directly in the caller's buffer. When
 * sending, MakeLength has to come before MakeChecksum, which reads the total back from bytes 0-1.
 * The outgoing and incoming counters hold the last number used, so both start at 0.
 */
#include "host/CTCPValidator.h"

#include <cstring>

#include "host/HostTexts.h"
#include "host/HostWire.h"
#include "platform/window/MessageBox.h"

// A 40-byte message gives 62, the smallest total accepted; 39 gives 61 and is refused.
int CTCPValidator::MakeLength(uint8_t* frame, int messageLength) {
    const int total = messageLength + kFrameHeaderLength;
    // Over 1002 bytes the frame would not fit the frame area.
    if (!frame || total <= 61 || total > kFrameArea) {
        AfxMessageBox(host_text::kInvalidPacketLength, MB_OK);
        return 0;
    }
    host::PutBe16(frame, static_cast<uint16_t>(total));
    return 1;
}

int CTCPValidator::MakeChecksum(uint8_t* frame) {
    const int total = host::GetBe16(frame);
    if (total < kFrameHeaderLength || total > kFrameArea) return 0;
    return m_Digest.ComputeOrVerify(frame + kFrameHeaderLength, total - kFrameHeaderLength,
                                    frame + kFrameDigestOffset, CMD5::kModeCompute) == 1;
}

int CTCPValidator::MakeSequence(uint8_t* frame) {
    ++m_Outgoing;
    host::PutBe32(frame + kFrameSequenceOffset, m_Outgoing);
    return 1;
}

// Gives back the last n numbers, so the next MakeSequence uses them again.
int CTCPValidator::RollbackSequence(int n) {
    m_Outgoing -= static_cast<uint32_t>(n);
    return 1;
}

int CTCPValidator::CheckChecksum(const uint8_t* frame, int totalLength) const {
    if (totalLength < kFrameHeaderLength || totalLength > kFrameArea) return 0;
    uint8_t digest[16];
    std::memcpy(digest, frame + kFrameDigestOffset, sizeof(digest));
    return m_Digest.ComputeOrVerify(frame + kFrameHeaderLength, totalLength - kFrameHeaderLength, digest,
                                    CMD5::kModeVerify) == 3;
}

int CTCPValidator::CheckSequence(const uint8_t* frame) {
    // The counter moves only on a match: after frame 4 only 5 passes, and a refused frame leaves 5
    // expected.
    if (host::GetBe32(frame + kFrameSequenceOffset) != m_Incoming + 1) return 0;
    ++m_Incoming;
    return 1;
}
