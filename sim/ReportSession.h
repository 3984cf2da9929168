// The host's side of a report connection (an X.25 call whose first message is
// 1900): the report logon in plain text, a control user's dealer step 1870,
// then the interactive reports of the user the call acts for (five, or the
// capital market's three), each a header, data records and a trailer whose
// 40-byte echo the host waits for; after the last echo the host clears the
// call. Pure: a message in, replies out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Conversation.h"
#include "sim/Wire.h"

namespace hostsim {

class ReportSession {
public:
    // `capitalMarket`: the call was made to the capital-market segment's
    // report address, whose reports take that segment's layouts.
    ReportSession(HostState& host, bool capitalMarket) : host_(host), capitalMarket_(capitalMarket) {}

    // Answers one message of the call. `clear` is set when the host clears
    // the call once the replies are sent.
    std::vector<Bytes> OnMessage(const Bytes& msg, std::vector<std::string>& notes, bool& clear);

    // The reports in the order they are sent: the five of the currency
    // derivatives, or the capital market's first three.
    static const std::vector<uint16_t>& ReportCodes(bool capitalMarket = false);
    // The length of the record `report_oversize` sends, past the 512 bytes
    // of an X.25 message: the one message a report call sends that long.
    static constexpr size_t kOversizeRecord = 1100;

private:
    enum class Step { Request, Dealer, Echo, Done };

    std::vector<Bytes> OnRequest(const Bytes& msg, std::vector<std::string>& notes, bool& clear);
    std::vector<Bytes> OnDealer(const Bytes& msg, std::vector<std::string>& notes, bool& clear);
    std::vector<Bytes> OnEcho(const Bytes& msg, std::vector<std::string>& notes, bool& clear);
    // The next report: 'H', the data records, 'T'; with the faults on command.
    std::vector<Bytes> NextReport(std::vector<std::string>& notes);
    void ApplyFaults(uint16_t code, std::vector<Bytes>& records, std::vector<std::string>& notes);
    Bytes Refusal(uint16_t error, const std::string& text, std::vector<std::string>& notes, bool& clear);

    HostState& host_;
    bool capitalMarket_ = false;
    Step step_ = Step::Request;
    int32_t userId_ = 0;    // the user the reports are for (a control user's dealer)
    std::string member_;
    size_t next_ = 0;       // index of the next report
};

}  // namespace hostsim
