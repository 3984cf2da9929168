// The exercise tests' host messages, built at the layout's offsets (header
// in PC order, body big-endian), and a link with a logon of market 1, a
// database and a log the tests read.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "messages/tests/FormatterFixture.h"
#include "posttrade/CExPlLink.h"

namespace expltest {

constexpr int32_t kExpiry = 1167489000;  // 29 Dec 2016, 14:30
constexpr int32_t kLogTime = 1167480000;
constexpr int32_t kEntryTime = 1167470000;
constexpr double kNumber = 7001;

// A text blank-padded to a field's width.
inline std::string Pad(const std::string& s, size_t width) {
    return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
}

// A reply or confirmation of a request as the host sends it: an exercise of
// 100 USDINR 82.5 CE by user 1001 of branch 1 for the member's own account.
class ExPlMsg : public fmttest::Msg {
public:
    explicit ExPlMsg(int16_t code, int16_t error = 0) : Msg(code, 160, kLogTime) {
        Error(error);
        Byte(37, 0);
        const int16_t length = 160;
        std::memcpy(&Bytes()[38], &length, 2);
        Be16(40, 3).Be32(42, 1001).Text(46, "OPTCUR").Text(52, "USDINR    ").Be32(62, kExpiry);
        Be32(66, 825000000).Text(70, "CE").Be16(74, 1).BeDouble(76, kNumber).Be16(84, 1);
        Text(86, "DEM01     ").Be32(96, 100).Be16(100, 2).Be16(102, 1).Be32(104, kEntryTime);
        Be16(108, 1).Be16(110, 1001).Text(112, "DEM01");
        Text(117, Pad("", 30)).Text(147, Pad("", 12));
    }
};

class FakeLink : public CExPlLink {
public:
    FakeLink() {
        session.m_UserCategory = 1;
        std::memcpy(session.m_MemberId, "DEM01", 6);
    }
    const CMarketSession* CdSession() override { return &session; }
    CKorvexDB* Db() override { return db; }
    int PriceDecimals(const std::string& symbol) override {
        auto it = decimals.find(symbol);
        return it == decimals.end() ? 7 : it->second;
    }
    void WriteAppLog(const std::string& line) override { log.push_back(line); }

    CMarketSession session;
    CKorvexDB* db = nullptr;
    std::map<std::string, int> decimals{{"USDINR", 4}};
    std::vector<std::string> log;
};

}  // namespace expltest
