#include "sim/ReportSession.h"

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/ReportRecords.h"

namespace hostsim {

const std::vector<uint16_t>& ReportSession::ReportCodes(bool capitalMarket) {
    static const std::vector<uint16_t> codes = {kTcReportOpenOrders, kTcReportOrderLog, kTcReportTrades,
                                                kTcReportSpreadOrderLog, kTcReportSpreadTrades};
    static const std::vector<uint16_t> cm(codes.begin(), codes.begin() + 3);
    return capitalMarket ? cm : codes;
}

std::vector<Bytes> ReportSession::OnMessage(const Bytes& msg, std::vector<std::string>& notes, bool& clear) {
    clear = false;
    switch (step_) {
        case Step::Request: return OnRequest(msg, notes, clear);
        case Step::Dealer: return OnDealer(msg, notes, clear);
        case Step::Echo: return OnEcho(msg, notes, clear);
        case Step::Done: break;
    }
    notes.push_back("report connection: code " + std::to_string(MsgCode(msg)) + " after the last report");
    return {};
}

Bytes ReportSession::Refusal(uint16_t error, const std::string& text, std::vector<std::string>& notes, bool& clear) {
    notes.push_back("report logon refused: " + std::to_string(error) + " " + text);
    Bytes m = NewMessage(kTcReportReply, kLogonPlainLength, host_.Now(), error);
    PutText(m, 54, 128, text);
    step_ = Step::Done;
    clear = true;
    return m;
}

std::vector<Bytes> ReportSession::OnRequest(const Bytes& msg, std::vector<std::string>& notes, bool& clear) {
    if (MsgCode(msg) != kTcReportRequest || msg.size() != kLogonPlainLength) {
        notes.push_back("fault: report connection opened with code " + std::to_string(MsgCode(msg)) + " of " +
                        std::to_string(msg.size()) + " bytes");
        return {Refusal(kErrInvalidUser, "Invalid report request.", notes, clear)};
    }
    // The same checks as the logon request, on a body in plain text.
    int32_t id = GetI32(msg, 40);
    std::string password = GetText(msg, 52, 8);
    std::string member = GetText(msg, 106, 5);
    notes.push_back("report request of user " + std::to_string(id) + " from local address " + GetText(msg, 184, 14));
    UserEntry* u = host_.config.FindUser(id);
    if (!u) return {Refusal(kErrInvalidUser, "Invalid User Id.", notes, clear)};
    if (u->refuseCode) return {Refusal(u->refuseCode, u->refuseText, notes, clear)};
    if (member != u->member) return {Refusal(kErrInvalidUser, "Invalid Trading Member Id.", notes, clear)};
    const std::string& current = u->password.empty() ? host_.config.defaultInitialPassword : u->password;
    if (current.empty() || password != current) return {Refusal(kErrInvalidUser, "Invalid Password.", notes, clear)};
    if (u->password.empty() || u->expired)
        return {Refusal(kErrPasswordExpired, "Password has expired. Please change the password.", notes, clear)};
    userId_ = u->id;
    member_ = u->member;
    std::vector<Bytes> out{BuildUserReply(kTcReportReply, *u, host_.Now(), host_.config.memberName,
                                          host_.config.downloadPoint)};
    if (u->type == 1 || u->type == 2) {
        // A control user names the dealer whose reports it wants.
        step_ = Step::Dealer;
        notes.push_back("report logon of control user " + std::to_string(id) + ": waiting for 1870");
        return out;
    }
    for (Bytes& r : NextReport(notes)) out.push_back(std::move(r));
    return out;
}

std::vector<Bytes> ReportSession::OnDealer(const Bytes& msg, std::vector<std::string>& notes, bool& clear) {
    if (MsgCode(msg) != kTcReportDealerReq || msg.size() < 44) {
        notes.push_back("fault: code " + std::to_string(MsgCode(msg)) + " where the dealer request 1870 was due");
        return {Refusal(kErrInvalidUser, "Invalid dealer request.", notes, clear)};
    }
    int32_t dealerId = GetI32(msg, 40);
    UserEntry* d = host_.config.FindUser(dealerId);
    if (!d || d->member != member_ || d->type == 1 || d->type == 2)
        return {Refusal(kErrInvalidUser, "Invalid Dealer Id.", notes, clear)};
    notes.push_back("report connection acts for dealer " + std::to_string(dealerId));
    userId_ = d->id;
    // 1870 has no reply code of its own; the terminal forwards 1901 to its
    // logon view, so the dealer's details come back in a 1901.
    std::vector<Bytes> out{
        BuildUserReply(kTcReportReply, *d, host_.Now(), host_.config.memberName, host_.config.downloadPoint)};
    for (Bytes& r : NextReport(notes)) out.push_back(std::move(r));
    return out;
}

std::vector<Bytes> ReportSession::OnEcho(const Bytes& msg, std::vector<std::string>& notes, bool& clear) {
    const std::vector<uint16_t>& codes = ReportCodes(capitalMarket_);
    uint16_t want = codes[next_ - 1];
    if (msg.size() != kHeaderSize || MsgCode(msg) != want)
        notes.push_back("fault: trailer echo of code " + std::to_string(MsgCode(msg)) + " and " +
                        std::to_string(msg.size()) + " bytes where 40 bytes of " + std::to_string(want) + " were due");
    if (next_ < codes.size()) return NextReport(notes);
    step_ = Step::Done;
    if (host_.reportFaults.stall) {
        host_.reportFaults.stall = false;
        notes.push_back("report connection: the reports are done; fault report_stall: the call stays up");
        return {};
    }
    notes.push_back(std::string("report connection: the ") + (capitalMarket_ ? "three" : "five") +
                    " reports are done; clearing the call");
    clear = true;
    return {};
}

std::vector<Bytes> ReportSession::NextReport(std::vector<std::string>& notes) {
    const uint16_t code = ReportCodes(capitalMarket_)[next_++];
    ReportScope scope;
    scope.capitalMarket = capitalMarket_;
    scope.entries = host_.config.reportEntries;
    if (const UserEntry* u = host_.config.FindUser(userId_)) {
        scope.viewer = InquiryViewer{u->id, u->type, u->member, u->branch};
        scope.userName = u->name;
    }
    std::vector<Bytes> out = BuildReport(code, scope, host_.Orders(), host_.config, host_.master, host_.Now());
    ApplyFaults(code, out, notes);
    step_ = Step::Echo;
    return out;
}

void ReportSession::ApplyFaults(uint16_t code, std::vector<Bytes>& records, std::vector<std::string>& notes) {
    ReportFaults& f = host_.reportFaults;
    const std::string report = " of report " + std::to_string(code);
    if (ReportFaults::Take(f.miscount, code)) {
        Bytes& t = records.back();
        PutU32(t, kReportTrailerCount, GetU32(t, kReportTrailerCount) + 1);
        notes.push_back("fault report_miscount: the trailer" + report + " counts one record more");
    }
    // The first data record names two entries more than its bytes hold.
    if (records.size() > 2 && ReportFaults::Take(f.overcount, code)) {
        Bytes& r = records[1];
        PutI16(r, kReportEntryCount, int16_t(GetI16(r, kReportEntryCount) + 2));
        notes.push_back("fault report_overcount: a data record" + report + " names two entries more than it holds");
    }
    if (ReportFaults::Take(f.oversize, code)) {
        Bytes& h = records.front();
        h.resize(kOversizeRecord, 0);
        PutU16(h, kHdrLength, uint16_t(h.size()));
        notes.push_back("fault report_oversize: the header" + report + " has " + std::to_string(kOversizeRecord) +
                        " bytes");
    }
}

}  // namespace hostsim
