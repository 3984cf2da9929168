// The window creation record: filled by the window factory, owned by the MDI
// frame, and read by the thread window that creates the frame's view on
// another UI thread.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

struct CRuntimeClass;

struct WND_CREATE_INFO {
    CREATESTRUCT cs;                  // the frame's creation parameters
    const CRuntimeClass* view_class;  // null: a plain view
    HBRUSH background;                // the view's class background; may be null
    int32_t thread_slot;              // UI thread that creates the view (0 = the creating thread)
    int32_t kind;                     // window kind of the view
    HWND frame;                       // the frame that holds the view, written before the request
};
