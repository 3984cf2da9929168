// Where each coloured window kind keeps its colour record, entered at start-up
// by the folder that owns the window, so that the colour scheme copies records
// without knowing the windows' classes. A kind without a row is passed over.
#pragma once

#include <cstddef>

#include "common/WindowKinds.h"

class CWnd;

struct COLOUR_RECORD_ROW {
    int kind = -1;
    size_t size = 0;  // bytes of the kind's record
    // The window's record; null for a window of another class. Called only on
    // the window's own thread.
    void* (*record)(CWnd* window) = nullptr;
    // The session's record of the instance, kept for the kind's closed windows
    // (ten kinds); null for the others and for an instance past the kind's limit.
    void* (*shared)(int instance) = nullptr;
};

inline COLOUR_RECORD_ROW* ColourRecordSlot(int kind) {
    static COLOUR_RECORD_ROW table[kWindowKindCount];
    return kind >= 0 && kind < kWindowKindCount ? &table[kind] : nullptr;
}

// Enters (or replaces) the row of its kind; a row without a record accessor
// takes the kind's row back.
inline void RegisterColourRecord(const COLOUR_RECORD_ROW& row) {
    if (COLOUR_RECORD_ROW* slot = ColourRecordSlot(row.kind)) *slot = row.record ? row : COLOUR_RECORD_ROW{};
}

// The kind's row; null when none is entered.
inline const COLOUR_RECORD_ROW* FindColourRecord(int kind) {
    const COLOUR_RECORD_ROW* slot = ColourRecordSlot(kind);
    return slot && slot->record ? slot : nullptr;
}

// The record accessor of a row: Window's record through its member `Get`.
template <class Window, class Record, Record& (Window::*Get)()>
void* WindowColourRecord(CWnd* window) {
    auto* w = dynamic_cast<Window*>(window);
    return w ? static_cast<void*>(&(w->*Get)()) : nullptr;
}

// The shared accessor of a row whose kind has one window: the session's
// record through `Get`, for instance 0 only.
template <class Record, Record& (*Get)()>
void* SharedColourRecord(int instance) {
    return instance == 0 ? static_cast<void*>(&Get()) : nullptr;
}
