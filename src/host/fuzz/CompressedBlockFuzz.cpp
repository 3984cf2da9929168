// The 7777 block unpacker on arbitrary blocks of up to 1024 bytes (the
// largest a frame delivers).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) size = 1024;
    std::vector<uint8_t> block(data, data + size);
    hostfuzz::CheckingWindow window;
    hostfuzz::Transport transport(&window);
    transport.UnpackCompressedBlock(block.data(), static_cast<int>(block.size()), -1);
    return 0;
}
