#include "runtime/CSysTime.h"

#include <ctime>

#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

CSysTime::CSysTime() {
    // A thread timer without a window: it ticks on the constructing thread.
    TimerId = SetTimer(nullptr, 0, 1000, &CSysTime::TimerProc);
}

CSysTime::~CSysTime() {
    if (TimerId != 0) KillTimer(nullptr, TimerId);
}

void CSysTime::SetHostTime(int32_t exchangeTime) {
    const int64_t offset = (int64_t{exchangeTime} + CUtility::kExchEpochOffset) - runtime::PcTimeNow();
    std::lock_guard<std::mutex> lock(OffsetLock);
    Offset = offset;
}

int64_t CSysTime::ComputeHostTime() {
    const int64_t now = runtime::PcTimeNow();
    std::lock_guard<std::mutex> lock(OffsetLock);
    return now + Offset;
}

int64_t CSysTime::GetHostTime() {
    std::lock_guard<std::mutex> lock(HostTimeLock);
    return HostTime;
}

std::string CSysTime::GetTimeText() {
    std::lock_guard<std::mutex> lock(TimeTextLock);
    return TimeText;
}

void CSysTime::TimerProc(HWND, UINT, UINT_PTR, DWORD) { GetSysTime().OnTimerTick(); }

void CSysTime::OnTimerTick() {
    const int64_t t = ComputeHostTime();
    if (t == LastComputed) return;
    LastComputed = t;
    std::tm tm{};
    if (!runtime::ExchangeLocalTime(t, tm)) return;
    char timeText[16], dateText[32];
    std::strftime(timeText, sizeof timeText, "%H:%M:%S", &tm);
    std::strftime(dateText, sizeof dateText, "%d %b %Y", &tm);
    DateText = dateText;
    const int64_t host = runtime::ExchangeMakeTime(tm);
    {
        std::lock_guard<std::mutex> lock(HostTimeLock);
        HostTime = host;
    }
    {
        std::lock_guard<std::mutex> lock(TimeTextLock);
        TimeText = timeText;
    }
    PaintTime(timeText);
}

void CSysTime::PaintTime(const std::string& timeText) {
    if (MainFrame == nullptr || !IsWindow(MainFrame)) return;
    CaptionText = std::string(12, ' ') + DateText + std::string(4, ' ') + timeText;
    // The frame paints its caption strip (where it reads CaptionText) on this message.
    SendMessage(MainFrame, WM_NCPAINT, 1, 0);
}

CSysTime& GetSysTime() {
    // Never destroyed: the clock runs to the end of the process, and at exit
    // the thread's message queue that holds its timer is already gone.
    static CSysTime* const clock = new CSysTime;
    return *clock;
}
