#pragma once
// The host clock: the PC clock corrected by the host's offset learnt at logon,
// ticking once a second on the main thread and feeding the main frame's caption.

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/base/WinTypes.h"

class CSysTime {
public:
    CSysTime();
    virtual ~CSysTime();

    CSysTime(const CSysTime&) = delete;
    CSysTime& operator=(const CSysTime&) = delete;

    // offset = (exchangeTime + 315513000) - PC time now.
    void SetHostTime(int32_t exchangeTime);
    int64_t ComputeHostTime();      // PC time now + offset
    int64_t GetHostTime();          // host time (Unix seconds) of the last tick
    std::string GetTimeText();      // "HH:MM:SS" of the last tick
    std::string GetCaptionText() const { return CaptionText; }  // main thread only
    std::string GetDateText() const { return DateText; }        // main thread only

    static void TimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
    void OnTimerTick();
    void PaintTime(const std::string& timeText);

    // The main frame whose caption shows the clock; the shell sets it.
    void SetMainFrame(HWND frame) { MainFrame = frame; }

private:
    std::string CaptionText;
    std::string DateText;
    std::mutex TimeTextLock;
    std::mutex HostTimeLock;
    std::mutex OffsetLock;
    std::string TimeText;
    int64_t HostTime = 0;
    int64_t Offset = 0;
    int64_t LastComputed = 0;
    UINT_PTR TimerId = 0;
    HWND MainFrame = nullptr;
};

// The process's one host clock, built on first use (the shell touches it first,
// on the main thread, so its timer runs there).
CSysTime& GetSysTime();
