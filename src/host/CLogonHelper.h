// The logon helper of a market segment: builds every request of the logon
// phase, interprets every reply of it and keeps the text the logon view
// shows for the last reply. CLogonHelperFO, the currency-derivatives
// helper, is the only implementation. Runs on the main UI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CLogonHelperLink;

namespace logon_text {
inline constexpr const char* kUpdatingLocalDb = "Updating Local Database...";
inline constexpr const char* kLocalDbUpdated = "Local Database Updation Complete";
inline constexpr const char* kUpdatingSecurityStatus = "Updating Security Status...";
inline constexpr const char* kCommunicationsFailed = "Communications has failed - Call Support";
inline constexpr const char* kMarketStatusChanging = "Market Status is changing. Cannot logon for sometime.";
}  // namespace logon_text

class CLogonHelper {
public:
    CLogonHelper() = default;
    virtual ~CLogonHelper() = default;
    CLogonHelper(const CLogonHelper&) = delete;
    CLogonHelper& operator=(const CLogonHelper&) = delete;

    // password and newPassword are the view's 9-byte texts; the new password
    // is overwritten with zeros.
    virtual int SendLogonRequest(const char* userId, const char* memberId, const char* password,
                                 char* newPassword) = 0;
    // A reply of the logon phase, header in machine order; `length` is the
    // number of bytes that arrived.
    virtual int OnLogonReply(uint8_t*, int) { return 1; }
    virtual int HandleLogonReply(uint8_t*, int) { return 1; }
    virtual int HandleSystemReply(uint8_t*, int) { return 1; }
    virtual void StoreSystemReply(const uint8_t*, int) {}
    virtual int HandleMarketStatusChange(const uint8_t*, int) { return 1; }
    // The text before the first full stop within 78 characters, in a
    // 129-byte blank-filled text; none without such a stop.
    virtual std::optional<std::string> FormatHostText(const char*) { return std::nullopt; }
    virtual void StoreLogonReply(const uint8_t*) {}
    virtual int SendSystemStatusRequest() { return 1; }
    virtual int Reserved1() { return 1; }
    virtual int Reserved2() { return 1; }
    virtual uint32_t ComputeAddressChecksum(const std::string&) { return 0; }
    virtual void BuildCrcTable();
    virtual uint32_t UpdateCrc(size_t length, uint32_t start, const uint8_t* bytes);
    virtual int SendRequest5133() = 0;
    virtual int SendReportLogonRequest(int reportFlag, const std::string& dealerId) = 0;
    virtual int16_t GetErrorCode() const { return m_ErrorCode; }
    virtual const std::optional<std::string>& GetErrorText() const { return m_ReasonText; }
    virtual void ClearError() { m_ReasonText.reset(); }
    virtual int OnReportLogonReply(uint8_t* reply, int length) = 0;
    virtual int HasError() const { return m_ErrorCode > 0 ? 1 : 0; }

protected:
    std::optional<std::string> m_ReasonText;
    int16_t m_ErrorCode = 0;
    uint32_t m_CrcTable[256] = {};
    std::string m_DealerIdText;
};

class CLogonHelperFO : public CLogonHelper {
public:
    explicit CLogonHelperFO(CLogonHelperLink& link);

    int SendLogonRequest(const char* userId, const char* memberId, const char* password, char* newPassword) override;
    int OnLogonReply(uint8_t* reply, int length) override;
    int HandleLogonReply(uint8_t* reply, int length) override;
    int HandleSystemReply(uint8_t* reply, int length) override;
    void StoreSystemReply(const uint8_t* reply, int length) override;
    int HandleMarketStatusChange(const uint8_t* reply, int length) override;
    std::optional<std::string> FormatHostText(const char* text) override;
    void StoreLogonReply(const uint8_t* reply) override;
    int SendSystemStatusRequest() override;
    uint32_t ComputeAddressChecksum(const std::string& text) override;
    int SendRequest5133() override;
    int SendReportLogonRequest(int reportFlag, const std::string& dealerId) override;
    int OnReportLogonReply(uint8_t* reply, int length) override;

    int SendSystemInfoRequest();
    int SendLocalDbUpdateRequest();
    int SendRequest5326();
    int OnDealerLogonReply(uint8_t* reply, int length);
    int OnSystemInfoListReply(const uint8_t* reply, int length);
    int StoreSystemInfoBroadcast(const uint8_t* reply, int length);
    int OnUserLimitsReply(const uint8_t* reply, int length);
    int OnHolidayListReply(const uint8_t* reply, int length);

    int GetFullRefreshFlag() const { return m_FullRefresh; }

private:
    int Post(const void* message, size_t length);
    // A refused reply: its code and the host's text become the helper's.
    void TakeRefusal(const uint8_t* reply, int length);
    void SetCommunicationsFailed();
    int UpdateSecurityStatus();
    // After 2301 or 2311 of a dealer-like user: databases, then 1600.
    int OpenDatabasesAndSendSystemStatus();
    void BuildDealerRequest(uint8_t* request, int16_t code, const std::string& dealerId);

    CLogonHelperLink& m_Link;
    int m_FullRefresh = 0;
};
