/*
 * Gives the report heading texts from the installed clock, or else from the utility's conversions
 * called with 0; the date stays empty without a session, because its conversion runs on the
 * session's utility.
 */
#include "positions/ReportClock.h"

#include "app/CAppSession.h"
#include "runtime/CUtility.h"

namespace positions {

namespace {
std::function<ReportClockTexts()>& Clock() {
  static std::function<ReportClockTexts()> clock;
  return clock;
}
}  // namespace

ReportClockTexts ReportClockNow() {
  if (Clock()) return Clock()();
  ReportClockTexts t;
  char time[16] = {};
  CUtility::ExchTimeToTimeText(0, time);
  t.time = time;
  char date[16] = {};
  if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(0, date);
  t.date = date;
  return t;
}

void SetReportClock(std::function<ReportClockTexts()> clock) { Clock() = std::move(clock); }

}  // namespace positions
