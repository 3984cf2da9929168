// What the focus history needs of an MDI child frame; the frames implement
// it beside their window class.
#pragma once

#include <cstdint>

class CFocusFrame {
public:
    virtual ~CFocusFrame() = default;
    virtual uint8_t GetViewMode() const = 0;    // 0 for an ordinary frame
    virtual uint8_t GetFocusReturn() const = 0; // 1: focus goes to the working window instead
    virtual void FocusActiveView() = 0;
};
