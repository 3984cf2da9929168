// LZO1X compression, the 7777 compressed blocks of the interactive link and
// the datagrams of the broadcast feed: built by the host, split by its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

bool LzoCompress(const Bytes& in, Bytes& out);
// Expands `in`; false unless the stream expands cleanly and is consumed
// exactly, into at most `limit` bytes.
bool LzoDecompress(const Bytes& in, Bytes& out, size_t limit);

// A 7777 block of whole host messages (headers big-endian). Empty when the
// messages do not fit in one block (compressed above the frame, expanded
// above 2048 bytes, or the block would be shorter than 40 bytes).
Bytes BuildCompressedBlock(const std::vector<Bytes>& messages);
// Splits a 7777 block; false when it is refused.
bool UnpackCompressedBlock(const Bytes& block, std::vector<Bytes>& messages, std::string& error);

// One sub-message of a datagram: the 8-byte prefix and the message, sent
// compressed or not.
struct SubMessage {
    Bytes message;
    bool compress = false;
};

// A broadcast datagram of the given stream id; empty when it would exceed
// 1024 bytes (or a compressed sub-message expands above 1059 bytes).
Bytes BuildDatagram(int8_t streamId, const std::vector<SubMessage>& subs);
// Bytes a sub-message takes in a datagram.
size_t SubMessageSize(const SubMessage& s);
// Splits a datagram as the terminal does, checking every count and length.
bool SplitDatagram(const Bytes& d, std::vector<Bytes>& messages, std::string& error);

}  // namespace hostsim
