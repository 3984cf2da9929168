#pragma once
// The printed and the saved net position reports, made from the page's list
// lines and its grand total texts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace positions {

struct ReportPage {
  std::string timeText;   // host clock, "%02d:%02d:%02d"
  std::string dateText;   // "DDMMMYYYY"
  std::string title;
  std::string scopeText;  // the selected text of the "Net Position for" list
  int scope = 0;
  std::string account;
  std::string participant;
  std::string tm;
  std::string branch;
  std::string user;
  int buySide = 0;
  bool dayChoice = false;    // the member-level day or cumulative choice is in force
  bool memberLevel = false;  // entered branch and user both 0
  bool contractView = false; // "Contract NP" checked
  bool memberView = false;   // rows of three lines
  std::vector<std::string> lines;  // list box 109 in order
  std::string quantities;    // control 103
  std::string values;        // control 104
  std::string net;           // control 105
};

// "Today's Net Position", "Cumulative Net Position", or the single-contract title.
std::string ReportTitle(int viewKind);

// The printed report's lines; none when scope 3 or 4 has no account or participant.
std::optional<std::vector<std::string>> PrintedReportLines(const ReportPage& page,
                                                           const std::function<std::string(unsigned)>& text);
// The printed report's steps, each appending to its lines: the title line
// (time, title, date), the eight lines of column heads for the page's buy side
// and level, and the closing "End Of Report".
void AddTitleLine(std::vector<std::string>& lines, const ReportPage& page);
void AddColumnHeads(std::vector<std::string>& lines, const ReportPage& page,
                    const std::function<std::string(unsigned)>& text);
void AddEndOfReportLine(std::vector<std::string>& lines, const std::function<std::string(unsigned)>& text);

// What the saved report asks of the databases for a contract line.
struct ReportLookups {
  std::function<int(const std::string& instrument)> instrumentType;  // 0 when unknown
  std::function<int(const std::string& symbol)> priceDecimals;
};
// The saved report's bytes: CR LF line ends, the grand totals last without one.
std::string SavedReportText(const ReportPage& page, const ReportLookups& lookups);

}  // namespace positions
