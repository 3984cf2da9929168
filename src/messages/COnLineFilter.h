// The message server's online filter of one market, as the formatter asks it:
// does a record go to the second pane of the message window. The message
// server (its own file) gives the filter its selections.
#pragma once

#include "messages/MsgAreaRecord.h"

class COnLineFilter {
public:
    virtual ~COnLineFilter() = default;
    // 1 when the record's message key is enabled for the market, else 0.
    virtual int Accepts(const MSG_AREA_RECORD& record, int market) = 0;
    // Shows the filter's dialog, modal, over parent; its answer.
    virtual int ShowFilterDialog(class CWnd* /*parent*/) { return 0; }
    // Writes the filter's texts of markets 0 and 1 under the market's user key.
    virtual void StoreFilters(int /*market*/) {}
};
