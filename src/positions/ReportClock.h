#pragma once
// The host clock's time and date as the net position reports head them;
// tests put a fixed clock in its place.
#include <functional>
#include <string>

namespace positions {

struct ReportClockTexts {
  std::string time;  // "%02d:%02d:%02d"
  std::string date;  // "DDMMMYYYY"
};

ReportClockTexts ReportClockNow();
// An empty function restores the host clock.
void SetReportClock(std::function<ReportClockTexts()> clock);

}  // namespace positions
