// The one point where each later subsystem plugs in the class that a worker
// thread's thread window creates for a request (connection windows, decoders,
// book keeper, message server handler, print handler, dialogs). A kind with no
// creator gets a placeholder window that records what it receives.
#pragma once

#include <functional>

#include "platform/base/WinTypes.h"

class CWnd;

// The broadcast stream descriptor handed to the broadcast window: number of
// streams and the market ids of the first and the second stream.
struct BROADCAST_STREAMS {
    uint8_t count;
    uint8_t first_id;
    uint8_t second_id;
};
static_assert(sizeof(BROADCAST_STREAMS) == 3);

// What a modeless creator made: the object to delete, the window to destroy
// and, for property sheets, the first page that is registered.
struct MODELESS_OBJECT {
    CWnd* object = nullptr;
    CWnd* window = nullptr;
    CWnd* first_page = nullptr;
};

class ThreadObjectFactory {
public:
    // Constructs (does not create) the object of a handler kind (24, 27, 43,
    // 58, 61, 1001); the thread window creates its window.
    using HandlerCreator = std::function<CWnd*()>;
    // Constructs an interactive connection window of a market (0 CM, 1 CD).
    using InteractiveCreator = std::function<CWnd*(int market)>;
    // Constructs the broadcast connection window of a market.
    using BroadcastCreator = std::function<CWnd*(int market, const BROADCAST_STREAMS& streams)>;
    // Constructs and creates a modeless kind (8, 21, 35, 67) on the calling
    // thread; parent is the thread's main window (may be null).
    using ModelessCreator = std::function<MODELESS_OBJECT(CWnd* parent)>;

    static void SetHandlerCreator(int kind, HandlerCreator creator);
    static void SetInteractiveCreator(InteractiveCreator creator);
    static void SetBroadcastCreator(BroadcastCreator creator);
    static void SetModelessCreator(int kind, ModelessCreator creator);
    // Forgets every creator (tests).
    static void Reset();

    // The creators in force; each gives a placeholder when none is set.
    static CWnd* MakeHandler(int kind);
    static CWnd* MakeInteractive(int market);
    static CWnd* MakeBroadcast(int market, const BROADCAST_STREAMS& streams);
    static MODELESS_OBJECT MakeModeless(int kind, CWnd* parent);
};
