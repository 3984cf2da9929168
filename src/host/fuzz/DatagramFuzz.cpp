// The broadcast datagram splitter on arbitrary datagrams of up to 1024 bytes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) size = 1024;
    std::vector<uint8_t> datagram(data, data + size);  // exactly as long as what arrived
    hostfuzz::CheckingWindow window;
    hostfuzz::Transport transport(&window);
    transport.UnpackBroadcastBlock(datagram.data(), static_cast<int>(datagram.size()), 1);
    return 0;
}
