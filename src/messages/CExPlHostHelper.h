// What the formatter asks of the exercise and position-liquidation helper
// (src/posttrade): each operation appends the rest of the line after the line
// head and updates the local exercise record. src/posttrade installs a maker
// that gives one helper object per message; without one no helper runs.
#pragma once

#include <functional>
#include <memory>

#include "messages/MsgAreaRecord.h"

class CExPlHostHelper {
public:
    virtual ~CExPlHostHelper() = default;
    virtual void OnExPlEntryResponse(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
    virtual void OnExPlEntryConfirmation(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
    virtual void OnExPlModResponse(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
    virtual void OnExPlModConfirmation(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
    virtual void OnExPlCxlResponse(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
    virtual void OnExPlCxlConfirmation(HostMessage message, MSG_AREA_RECORD* record, char* line) = 0;
};

using ExPlHelperMaker = std::function<std::unique_ptr<CExPlHostHelper>()>;
void SetExPlHostHelperMaker(ExPlHelperMaker maker);
std::unique_ptr<CExPlHostHelper> MakeExPlHostHelper();  // null without a maker
