// The host's side of a report connection (an X.25 call whose first message is
// 1900): the report logon in plain text, a control user's dealer step 1870,
// then the five interactive reports, each a header record, `report_records`
// data records and a trailer whose 40-byte echo the host waits for; after the
// last echo the host clears the call. Pure: a message in, replies out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Conversation.h"
#include "sim/Wire.h"

namespace hostsim {

class ReportSession {
public:
    explicit ReportSession(HostState& host) : host_(host) {}

    // Answers one message of the call. `clear` is set when the host clears
    // the call once the replies are sent.
    std::vector<Bytes> OnMessage(const Bytes& msg, std::vector<std::string>& notes, bool& clear);

    // The reports in the order they are sent.
    static const std::vector<uint16_t>& ReportCodes();
    // Bytes of every report record (header, data and trailer).
    static constexpr size_t kRecordLength = 120;

private:
    enum class Step { Request, Dealer, Echo, Done };

    std::vector<Bytes> OnRequest(const Bytes& msg, std::vector<std::string>& notes, bool& clear);
    std::vector<Bytes> OnDealer(const Bytes& msg, std::vector<std::string>& notes, bool& clear);
    std::vector<Bytes> OnEcho(const Bytes& msg, std::vector<std::string>& notes, bool& clear);
    // The next report: 'H', the 'D' records, 'T'.
    std::vector<Bytes> NextReport();
    Bytes Record(uint16_t code, char kind, uint32_t count) const;
    Bytes Refusal(uint16_t error, const std::string& text, std::vector<std::string>& notes, bool& clear);

    HostState& host_;
    Step step_ = Step::Request;
    int32_t userId_ = 0;    // the user the reports are for (a control user's dealer)
    std::string member_;
    size_t next_ = 0;       // index of the next report
};

}  // namespace hostsim
