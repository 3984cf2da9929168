// The colour elements the colour page offers for each window kind: the texts
// of its element list, element i being colour field i of the kind's record.
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"

struct COLOUR_ELEMENTS {
    int kind;
    const UINT* labels;  // text ids, in list order
    size_t count;
};

// Null for a kind whose colours the page does not set one by one.
const COLOUR_ELEMENTS* FindColourElements(int kind);
