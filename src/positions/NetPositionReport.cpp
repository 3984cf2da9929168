/*
 * Lays out net position list lines and grand totals in two ways: as a vector of lines for
 * printing, and as one text with CR LF line ends for saving. The printed form passes the list
 * lines through as they stand between heads and totals. The saved form reads them back in blocks,
 * splits each line into words and writes two lines per contract. Both get heads and figures from
 * the same ReportPage, and nothing is kept between calls.
 */
#include "positions/NetPositionReport.h"

#include <cstdio>
#include <cstdlib>

#include "positions/InstrumentIds.h"
#include "positions/TextIds.h"

namespace positions {

namespace {

constexpr int kViewToday = 1;
constexpr int kViewCumulative = 2;
constexpr int kScopeAccount = 3;
constexpr int kScopeParticipant = 4;

// A zero or negative count gives an empty string, so callers can subtract a text's length from a
// column width without testing it first. The count is signed for that reason; an unsigned
// difference would wrap to a huge length.
std::string Blanks(long n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }
// Text already wider than the column is kept whole, not cut: PadTo("ABCDEFG", 5) stays seven
// characters and pushes what follows to the right.
std::string PadTo(const std::string& text, std::size_t width) { return text + Blanks(long(width) - long(text.size())); }
std::string RightIn(const std::string& text, std::size_t width) { return Blanks(long(width) - long(text.size())) + text; }

std::string Format(const char* format, auto... values) {
  char buffer[512];
  // snprintf cuts the result at 511 characters and still terminates it.
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// A number at least 3 characters wide with the given decimals.
std::string Decimals(const std::string& word, int decimals) {
  // A word that does not start with a number, or an empty one, reads as 0, so it prints as "0.00"
  // with two decimals. The width of 3 shows only with few decimals: "7" with none gives "  7".
  return Format("%3.*f", decimals, std::strtod(word.c_str(), nullptr));
}

// The text before and after the first line break.
std::pair<std::string, std::string> SplitAtBreak(const std::string& text) {
  // Without a break the whole text is the first part and the second is empty. A CR before the
  // break is dropped, and any later breaks stay in the second part.
  const std::size_t at = text.find('\n');
  if (at == std::string::npos) return {text, ""};
  std::string first = text.substr(0, at);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  return {first, text.substr(at + 1)};
}

// Runs of non-blank characters from `from`, within the first 500 characters.
class Words {
 public:
  explicit Words(const std::string& line) : m_line(line.substr(0, 500)) {}
  std::string Next() {
    SkipBlanks();
    const std::size_t start = m_at;
    while (m_at < m_line.size() && m_line[m_at] != ' ') ++m_at;
    // At the end of the line this gives an empty string and leaves the position there, so a line
    // with too few words yields empty fields.
    return m_line.substr(start, m_at - start);
  }
  // The n characters from the next non-blank.
  std::string Take(std::size_t n) {
    SkipBlanks();
    // Counts characters, not words, so blanks inside the n characters are kept. The next read
    // starts directly after them.
    const std::string t = m_line.substr(std::min(m_at, m_line.size()), n);
    m_at = std::min(m_line.size(), m_at + n);
    return t;
  }

 private:
  void SkipBlanks() {
    while (m_at < m_line.size() && m_line[m_at] == ' ') ++m_at;
  }
  std::string m_line;
  std::size_t m_at = 0;
};

}  // namespace

void AddTitleLine(std::vector<std::string>& lines, const ReportPage& page) {
  lines.push_back(Blanks(7) + page.timeText + Blanks(23) + page.title + Blanks(23) + page.dateText);
}

void AddColumnHeads(std::vector<std::string>& lines, const ReportPage& page,
                    const std::function<std::string(unsigned)>& text) {
  // Each head id chosen below starts a run of three consecutive texts, read as d, d + 1 and d + 2,
  // so the ids in TextIds.h must keep that spacing. A side other than 0 or 2 takes the "open"
  // heads.
  const int s = page.buySide;
  unsigned d = 0;
  if (!page.memberLevel) {
    d = s == 0 ? kTextHeadBuyAll : s == 2 ? kTextHeadBuyClose : kTextHeadBuyOpen;
  } else {
    d = s == 0 ? kTextHeadMemberBuyAll : s == 2 ? kTextHeadMemberBuyClose : kTextHeadMemberBuyOpen;
  }
  // Without the day choice four of the eight heads become empty strings instead of being left out,
  // so the block keeps its height of eight lines.
  const bool f = page.dayChoice;
  const std::vector<std::string> heads = {text(d),
                                          text(d + 1),
                                          f ? text(kTextHeadPosition) : "",
                                          text(d + 2),
                                          f ? text(kTextHeadSellAll) : "",
                                          f ? text(d + 2) : "",
                                          text(kTextHeadContract),
                                          f ? text(d + 2) : ""};
  lines.insert(lines.end(), heads.begin(), heads.end());
}

void AddEndOfReportLine(std::vector<std::string>& lines, const std::function<std::string(unsigned)>& text) {
  lines.push_back(Blanks(43) + text(kTextEndOfReport));
}

std::string ReportTitle(int viewKind) {
  if (viewKind == kViewToday) return "Today's Net Position";
  if (viewKind == kViewCumulative) return "Cumulative Net Position";
  return "Today's Net Position for Specific Contract";
}

std::optional<std::vector<std::string>> PrintedReportLines(const ReportPage& page,
                                                           const std::function<std::string(unsigned)>& text) {
  std::vector<std::string> out;
  AddTitleLine(out, page);
  out.push_back("");
  out.push_back("");
  std::string head = "Net Position For : " + page.scopeText;
  if (page.scope == kScopeAccount) {
    // Giving up returns no lines at all, so the title lines already gathered in out are dropped
    // with it.
    if (page.account.empty()) return std::nullopt;
    head += " " + page.account;
  }
  if (page.scope == kScopeParticipant) {
    if (page.participant.empty()) return std::nullopt;
    out.push_back(head + " " + page.participant);
  } else {
    // An account report also passes here, with the account already added to the head. A
    // participant report prints its head without the member, branch and user, and without the two
    // blank lines after it.
    head += Blanks(5) + "TM : " + PadTo(page.tm, 5) + "    Branch : " + PadTo(page.branch, 3) + "    User : " +
            PadTo(page.user, 5);
    out.push_back(head);
    out.push_back("");
    out.push_back("");
  }
  AddColumnHeads(out, page, text);
  for (const std::string& line : page.lines) out.push_back(line);
  // The contract and member views end without grand totals.
  if (!page.contractView && !page.memberView) {
    out.push_back(text(kTextGrandTotal));
    // The cut comes before the split, so the buy and sell quantities share 25 characters with the
    // break between them. The values share 22 in the same way.
    const auto [buyQty, sellQty] = SplitAtBreak(page.quantities.substr(0, 25));
    const auto [buyValue, sellValue] = SplitAtBreak(page.values.substr(0, 22));
    const std::string net = page.net.substr(0, 22);
    // The value is right-aligned in 15 columns and the net in 39, so the net ends at column 10 +
    // 20 + 15 + 39 = 84. The sell line below uses the same widths and carries no net.
    out.push_back(Blanks(10) + RightIn(buyQty, 20) + Blanks(15 - long(buyValue.size())) + buyValue +
                  Blanks(39 - long(net.size())) + net);
    out.push_back(Blanks(10) + RightIn(sellQty, 20) + Blanks(15 - long(sellValue.size())) + sellValue);
    out.push_back(Blanks(200));
  }
  AddEndOfReportLine(out, text);
  return out;
}

// Unlike the printed report, a missing account or participant does not stop this one; the head
// line then just ends its scope text with two blanks. List lines become rows through a small state
// machine on the line's place in its block.
std::string SavedReportText(const ReportPage& page, const ReportLookups& lookups) {
  static const char* const kEnd = "\r\n";
  std::string out;
  out += page.timeText.substr(0, 8) + Blanks(15) + page.title + Blanks(15) + page.dateText.substr(0, 11) + kEnd;
  out += kEnd;
  out += "Net Position For : " + page.scopeText;
  if (page.scope == kScopeAccount) out += "  " + page.account;
  if (page.scope == kScopeParticipant) {
    out += "  " + page.participant;
  } else {
    out += Blanks(10) + "TM : " + page.tm + Blanks(8 - long(page.tm.size())) + "Branch : " + page.branch +
           Blanks(6 - long(page.branch.size())) + "User : " + page.user + Blanks(5 - long(page.user.size()));
  }
  out += kEnd;
  out += kEnd;
  out += " Contract Desc.       Buy Qty       Sell Qty        Buy Value       Sell Value    Buy Avg.  Sell Avg.  "
         "        Net Qty       Net Value";
  out += kEnd;
  static const char* const kTags[] = {"(All)", "(Open)", "(Close)"};
  // The side indexes kTags, so a value outside 0 to 2 falls back to "(All)" instead of reading
  // past the array.
  const int side = page.buySide >= 0 && page.buySide <= 2 ? page.buySide : 0;
  std::string tags = Blanks(23) + kTags[side];
  // The padding hides the different tag lengths. The longest, "(Close)", ends at 23 + 7 = 30 and
  // then at 38 + 7 = 45, both short of the next stops at 38 and 49, so the unit texts start at the
  // same column for each side.
  tags = PadTo(tags, 38) + kTags[side];
  tags = PadTo(tags, 49) +
         "   (In Lacs)       (In Lacs)      Price      Price                          (In Lacs)";
  out += tags + kEnd;

  const std::size_t block = page.memberView ? 3 : 4;
  // These live outside the loop because a contract's figures are gathered over several lines and
  // written when its last line is reached.
  std::string instrument, symbol, expiry, strike, option;
  std::string buyQty, buyValue, buyAvg, sellQty, sellValue, sellAvg, netQty, netValue;
  int decimals = 7;
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    const std::string& line = page.lines[i];
    const std::size_t position = i % block;
    Words words(line);
    if (position == 0) {
      instrument = PadTo(words.Next(), 6);
      symbol = PadTo(words.Next(), 10);
      expiry = words.Take(11);
      // The padding must come off again before the lookup. A name that fills all six characters
      // has no blank, and then find gives npos and the whole name is used.
      const std::string name = instrument.substr(0, instrument.find(' '));
      const int type = lookups.instrumentType ? lookups.instrumentType(name) : 0;
      if (IsFuturesId(type)) {
        // No strike or option type is read from a future's line. "XX" marks that case for the
        // writing step, which then leaves both out.
        strike.clear();
        option = "XX";
      } else {
        // An unknown instrument prints what the line holds: nothing for a future.
        strike = PadTo(words.Next(), 10);
        option = PadTo(words.Next(), 2);
      }
      const std::string sym = symbol.substr(0, symbol.find(' '));
      // Looked up on the contract's first line because the average prices on the following lines
      // are printed with it. It stays 7 when no lookup is set.
      decimals = lookups.priceDecimals ? lookups.priceDecimals(sym) : 7;
    } else if (!page.memberView && position == 1) {
      // Quantities stay text and are only right-aligned, while values and averages are read as
      // numbers and printed again.
      buyQty = Format("%17s", words.Next().c_str());
      buyValue = Decimals(words.Next(), 2);
      buyAvg = Decimals(words.Next(), decimals);
    } else if (!page.memberView && position == 2) {
      sellQty = Format("%15s", words.Next().c_str());
      sellValue = Decimals(words.Next(), 2);
      sellAvg = Decimals(words.Next(), decimals);
      netQty = Format("%16s", words.Next().c_str());
      netValue = Decimals(words.Next(), 2);
    } else if (page.memberView && position == 1) {
      netQty = Format("%16s", words.Next().c_str());
      netValue = Decimals(words.Next(), 2);
    } else {
      // The last line of a block is only the signal to write; its own text is not used. A block
      // that breaks off before it writes nothing.
      out += instrument + " " + symbol + " " + expiry + " ";
      if (option != "XX") out += strike + " " + option;
      out += kEnd;
      out += Blanks(10);
      if (!page.memberView) {
        // The list holds all buy figures and then all sell figures, but the file pairs them: both
        // quantities, both values, both averages, then the net.
        for (const std::string* v : {&buyQty, &sellQty, &buyValue, &sellValue, &buyAvg, &sellAvg, &netQty, &netValue})
          out += *v + ",";
      } else {
        out += Blanks(91) + netQty + "," + netValue;
      }
      out += kEnd;
    }
  }
  if (!page.memberView) {
    const auto [bq, sq] = SplitAtBreak(page.quantities);
    const auto [bv, sv] = SplitAtBreak(page.values);
    // Empty text reads as 0, so a missing total prints as 0 or 0.00 instead of leaving its column
    // out.
    auto number = [](const std::string& t) { return std::strtold(t.c_str(), nullptr); };
    out += kEnd;
    // The totals follow the rows' order of quantities, values and net value. The 41 blanks stand
    // where a row has its averages and net quantity.
    out += "Grand Totals" + Format("%15.0f", double(number(bq))) + "," + Format("%15.0f", double(number(sq))) + "," +
           Format("%15.2Lf", number(bv)) + "," + Format("%15.2Lf", number(sv)) + "," + Blanks(41) +
           Format("%16.2Lf", number(page.net));
  }
  return out;
}

}  // namespace positions
