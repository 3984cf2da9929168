// The close-out order helper's face to the close-out list page: the thirteen
// operations in the order of their slots, with the results of the offline
// helper (kOfflnOk and the others). It holds the last error text, the result
// file's path and the result file of a batch.
#pragma once

#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "common/OrderRecords.h"
#include "offline/COfflnOrdHelper.h"
#include "offline/CloseoutRecords.h"
#include "offline/OfflineFiles.h"

class CCloseoutOfflnOrdHelper {
public:
    CCloseoutOfflnOrdHelper() = default;
    CCloseoutOfflnOrdHelper(const CCloseoutOfflnOrdHelper&) = delete;
    CCloseoutOfflnOrdHelper& operator=(const CCloseoutOfflnOrdHelper&) = delete;

    virtual CLOSEOUT_OFFLN_DISPLAY AddOrder(ORDER_INFO order, int position) = 0;
    virtual int OnHostReply(const HostMessage& message) = 0;
    virtual int StopSending() = 0;
    virtual int SendOrder(int position) = 0;
    virtual int StartSending() = 0;
    virtual int RequestDelayTime() = 0;
    virtual int SaveOrderFile(const std::string& path) = 0;
    virtual int DeleteOrder(int position) = 0;
    virtual void RemoveAllOrders() = 0;
    virtual ~CCloseoutOfflnOrdHelper() = default;
    virtual int LoadOrderFile(const std::string& path, std::vector<CLOSEOUT_OFFLN_DISPLAY>& rows) = 0;
    virtual int GetOrder(int position, ORDER_INFO& out) = 0;
    virtual std::string GetErrorText(int code) = 0;

    const std::string& LastErrorText() const { return m_ErrorText; }
    const std::string& FileName() const { return m_FileName; }

protected:
    std::string m_ErrorText;
    std::string m_FileName;
    offline::COfflnResultFile m_ResultFile;
};
