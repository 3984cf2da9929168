// The frame modes most list and inquiry windows start from: Ctrl and Shift
// drag the frame by its client area, an ordinary view with no caption and no
// tab strip, the first pane. A window writes after it only what differs.
#pragma once

#include "ui/FrameState.h"

namespace ui {

inline void ListFrameDefaults(FRAME_STATE& st) {
    st.resize_mode = 2;
    st.view_mode = 0;
    st.caption_mode = 0;
    st.tab_mode = 2;
    st.current_pane = 0;
}

}  // namespace ui
