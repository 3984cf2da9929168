// The single object that opens order and trade windows from a request record.
// The order/trade subsystem installs the real one; until then commands that
// would open such a window find none and do nothing.
#pragma once

struct OT_INIT_INFO;

class COTInitiator {
public:
    virtual ~COTInitiator() = default;
    static COTInitiator* GetInstance();
    static void SetInstance(COTInitiator* initiator);
    // Opens (or reuses) the window the record asks for; 1 when one opened.
    virtual int OpenOTWindow(OT_INIT_INFO* info) = 0;
};
