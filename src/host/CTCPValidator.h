// Makes and checks the length, sequence and digest fields of the TCP
// frames of one connection (TCP_FRAME: 2-byte total length, 4-byte sequence
// number per direction from 1, the MD5 of the message, the message).
#pragma once

#include <cstdint>

#include "runtime/CMD5.h"

// Layout of a TCP frame (big-endian on the wire).
constexpr int kFrameLengthField = 2;
constexpr int kFrameSequenceOffset = 2;
constexpr int kFrameDigestOffset = 6;
constexpr int kFrameHeaderLength = 22;  // the message starts here
constexpr int kFrameArea = 1024;
constexpr int kMaxSentMessage = kFrameArea - kFrameHeaderLength;  // 1002
constexpr int kMinReceivedFrame = 3;
constexpr int kMaxReceivedFrame = 1023;

class CTCPValidator {
public:
    // Writes n + 22 into bytes 0-1 when it is above 61 and the frame fits
    // the frame area; otherwise shows "Invalid Packet Length". 1 or 0.
    int MakeLength(uint8_t* frame, int messageLength);
    // The MD5 of the message (total length - 22 bytes from byte 22) into 6-21.
    int MakeChecksum(uint8_t* frame);
    // Numbers the frame with the next outgoing sequence (bytes 2-5).
    int MakeSequence(uint8_t* frame);
    int RollbackSequence(int n);
    // A frame whose digest matches its message; frames under 22 bytes fail.
    int CheckChecksum(const uint8_t* frame, int totalLength) const;
    // Accepts the next incoming number and moves on by one.
    int CheckSequence(const uint8_t* frame);

    uint32_t OutgoingSequence() const { return m_Outgoing; }
    uint32_t IncomingSequence() const { return m_Incoming; }

private:
    CMD5 m_Digest;
    uint32_t m_Outgoing = 0;
    uint32_t m_Incoming = 0;
};
