// The object behind one activity log inquiry: takes the window's criteria,
// chooses once between the local user database and the host (1050/1051) and
// holds the current page of four rows, whichever the source.
#pragma once

#include <cstdint>
#include <string>

#include "inquiry/ActivityLogRecords.h"
#include "localdb/OrderQueryTypes.h"
#include "localdb/records/CommonRecords.h"

struct HostMessage;

// IActivityLog's row counter is the page's row count, its running total the
// page row the next accepted record is written to.
class CActivityLogHelper : public IActivityLog {
public:
    // Paging directions.
    enum Direction : int { kPrevious = 1, kNext = 2, kFirst = 3, kLast = 4 };

    CActivityLogHelper();
    // 0 the reply carried a page, 1 a host error (text in Message()).
    virtual int ProcessReply(const HostMessage& reply) = 0;
    virtual void RequestHostPage(int direction) = 0;
    virtual int ReadLocalPage(int direction) = 0;
    // 0 the first page is read (local) or asked for (host); 1 the contract is
    // not in the local database; 2 its token is below 1001.
    virtual int StartInquiry(const ACTIVITY_LOG_CRITERIA& criteria) = 0;
    // 1 accepted into the row at the row index, 2 stop, 3 skipped.
    virtual int FilterRecord(ldb_order_info record, ORDER_ACTIVITY_KEY key) = 0;
    virtual ~CActivityLogHelper() = default;

    int OnRow(const ldb_order_info* row, const ORDER_ACTIVITY_KEY* key) override { return FilterRecord(*row, *key); }

    int RowCount() const { return rowCounter; }
    const ACTIVITY_LOG_ROW& Row(int n) const { return m_Page[n]; }
    int IsLocalSource() const { return m_nLocalSource; }
    const std::string& Message() const { return m_Message; }
    int32_t GetContractToken() const { return m_Contract.token; }
    int IsRequestOutstanding() const { return m_nRequestOutstanding; }
    const ACTIVITY_LOG_REQUEST& Request() const { return m_Request; }

protected:
    ACTIVITY_LOG_ROW m_Page[kActivityLogPageRows] = {};
    int32_t m_nBookType = -1;
    int32_t m_nLocalSource = 1;
    std::string m_Message;
    ACTIVITY_LOG_CRITERIA m_Criteria = {};
    int32_t m_nLastRow = -1;
    int32_t m_nFirstRow = -1;
    char m_cOpenClose = 'A';
    int32_t m_nRequestOutstanding = 0;
    ldb_security_info m_Contract = {};
    ACTIVITY_LOG_REQUEST m_Request = {};
};

// The derivatives segment's helper; the window always makes this one.
class CActivityLogHelperFO : public CActivityLogHelper {
public:
    int ProcessReply(const HostMessage& reply) override;
    void RequestHostPage(int direction) override;
    int ReadLocalPage(int direction) override;
    int StartInquiry(const ACTIVITY_LOG_CRITERIA& criteria) override;
    int FilterRecord(ldb_order_info record, ORDER_ACTIVITY_KEY key) override;

    // Whether a user of the CD session reads his own pages locally.
    static bool ChoosesLocal(int16_t userType, int16_t secondaryType, int32_t ownBranch, int32_t ownUser,
                             int32_t criteriaBranch, int32_t criteriaDealer);

private:
    ORDER_ACTIVITY_KEY ContractKey() const;
    void ReadPage(const ORDER_ACTIVITY_KEY& key, int forward, int startRow);
    void BuildRequest();
    void ConvertLocal(const ldb_order_info& r, ACTIVITY_LOG_ROW& row) const;
};
