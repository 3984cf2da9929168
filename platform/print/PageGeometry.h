// The page of a printer context in device units (600 dpi): the paper by its
// size and orientation, and the printing offset on each side.
#pragma once

#include "platform/print/PrintDefs.h"

namespace platform::print {

struct PageGeometry {
    int width = 0;   // physical page
    int height = 0;
    int offsetX = 0;  // printing offset, the same on the opposite side
    int offsetY = 0;
    int PrintableWidth() const { return width - 2 * offsetX; }
    int PrintableHeight() const { return height - 2 * offsetY; }
};

// The page a device mode asks for (null: A4 portrait) with the default
// offset of 1/6 inch.
PageGeometry GeometryFor(const DEVMODE* mode);

}  // namespace platform::print
