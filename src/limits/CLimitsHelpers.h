// The branch and user limit helpers of the derivatives market: each builds
// its list, inquiry and setting requests, posts them to the market's
// interactive connection, reads the replies into the limits it holds and
// turns an error reply into a text. The limit pages own one each; the limit
// upload sends its lines through them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "limits/LimitRecords.h"

class CMarketSession;
struct HostMessage;

class CBranchLimitsHelper {
public:
    virtual int RequestLimits(int branchId) = 0;
    virtual int SendModify() = 0;
    // A 5125 or 5717 reply into the held limits; false (the limits as they
    // were) for another member's or a short reply.
    virtual bool ParseLimits(const HostMessage& reply) = 0;
    // A 5123 reply's branch ids; false for a count outside 0 to 99 or ids
    // beyond the bytes that came.
    virtual bool ParseList(const HostMessage& reply, std::vector<int32_t>& ids) = 0;
    virtual void SetErrorText(const HostMessage& reply) = 0;
    virtual int RequestList() = 0;
    virtual ~CBranchLimitsHelper() = default;
    virtual int SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) = 0;
};

class CUserLimitsHelper {
public:
    // A 5129, 5731 or 5720 reply into the held limits; false as for a branch.
    virtual bool ParseLimits(const HostMessage& reply) = 0;
    virtual int RequestLimits(int userId) = 0;
    // A 5127 reply's user ids; false for a count outside 0 to 100.
    virtual bool ParseList(const HostMessage& reply, std::vector<int32_t>& ids) = 0;
    virtual int RequestList() = 0;
    virtual ~CUserLimitsHelper() = default;
    virtual void SetErrorText(const HostMessage& reply) = 0;
    virtual int SendModify() = 0;
    virtual int SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) = 0;
};

namespace limits {

// Where a helper's requests go: the bytes and their length; true when posted.
// The program's posts a pooled copy to the derivatives market's interactive
// connection window.
using RequestSink = std::function<bool(const uint8_t* bytes, size_t length)>;
RequestSink InteractiveConnectionSink();

// The error text of an error reply: its 128 characters from 54 cut after
// their last full stop; empty without one.
std::string LimitReplyErrorText(const HostMessage& reply);

}  // namespace limits

class CBranchLimitsHelperFO : public CBranchLimitsHelper {
public:
    // The session is the derivatives market's, whose member id goes into
    // every request.
    explicit CBranchLimitsHelperFO(const CMarketSession& session, limits::RequestSink sink = limits::InteractiveConnectionSink());

    int RequestLimits(int branchId) override;
    int SendModify() override;
    bool ParseLimits(const HostMessage& reply) override;
    bool ParseList(const HostMessage& reply, std::vector<int32_t>& ids) override;
    void SetErrorText(const HostMessage& reply) override;
    int RequestList() override;
    int SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) override;

    limits::BranchLimits& Limits() { return m_Limits; }
    const limits::BranchLimits& Limits() const { return m_Limits; }

private:
    int Post(const uint8_t* bytes, size_t length);
    const CMarketSession& m_Session;
    limits::RequestSink m_Sink;
    limits::BranchLimits m_Limits;
};

class CUserLimitsHelperFO : public CUserLimitsHelper {
public:
    explicit CUserLimitsHelperFO(const CMarketSession& session, limits::RequestSink sink = limits::InteractiveConnectionSink());

    bool ParseLimits(const HostMessage& reply) override;
    int RequestLimits(int userId) override;
    bool ParseList(const HostMessage& reply, std::vector<int32_t>& ids) override;
    int RequestList() override;
    void SetErrorText(const HostMessage& reply) override;
    int SendModify() override;
    int SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) override;

    limits::UserLimits& Limits() { return m_Limits; }
    const limits::UserLimits& Limits() const { return m_Limits; }

private:
    int Post(const uint8_t* bytes, size_t length);
    const CMarketSession& m_Session;
    limits::RequestSink m_Sink;
    limits::UserLimits m_Limits;
};
