// The report request files (".RRQ"): per user and market the reports the
// user can reprint, with their titles, the copies a reprint makes and when
// each was last generated. The reprint dialog reads and rewrites them through
// CRRQData; the report objects record each finished report with
// UpdateRequestFile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/File.h"
#include "reports/ReportRecords.h"

// What GetEntry gives of one entry.
struct RRQ_ENTRY_TEXTS {
    char title[141] = {};
    char copies[2] = {};
    char date[12] = {};
    char time[9] = {};
    int16_t copiesValue = 0;
};

struct RRQ_TABLE_ENTRY {
    int16_t reportNumber;
    int32_t titleId;
};

class CRRQData {
public:
    virtual ~CRRQData();
    virtual void SetMarket(int market);
    virtual int Load() = 0;
    virtual void ResetEntries() = 0;
    virtual void LoadText(int id, char* dst, int length);
    virtual void GetEntry(RRQ_ENTRY_TEXTS& texts, int index) = 0;
    virtual int GetCount();
    // The user request file's path, or with `shared` set the shared file's.
    virtual std::string GetSharedRequestPath(int market, int shared);
    virtual std::string GetRequestPath(int market);
    virtual int RewriteRequestFile() = 0;
    virtual void SetCopies(int index, char digit) = 0;
    virtual int OpenFile(platform::CrtFilePtr& file, const std::string& path, int mode);

    int m_Loaded = 0;
    int16_t m_Market = 0;
    int16_t m_Count = 0;
    std::vector<uint8_t> m_Image;
    RRQ_TABLE_ENTRY m_Table[8] = {};

protected:
    CRRQData() = default;
};

class CCMRRQData : public CRRQData {
public:
    CCMRRQData();
    int Load() override;
    void ResetEntries() override;
    void GetEntry(RRQ_ENTRY_TEXTS& texts, int index) override;
    int RewriteRequestFile() override;
    void SetCopies(int index, char digit) override;
};

class CFORRQData : public CRRQData {
public:
    CFORRQData();
    int Load() override;
    void ResetEntries() override;
    void GetEntry(RRQ_ENTRY_TEXTS& texts, int index) override;
    int RewriteRequestFile() override;
    void SetCopies(int index, char digit) override;
};

// The file name of a user's request file: "TRPT" + the id as 5 digits + ".RRQ".
std::string RequestFileName(int32_t userId);
// The entries of a market's request file (number, title id).
const std::vector<RRQ_TABLE_ENTRY>& RequestEntries(int market);
// Records that report `reportNumber` of `userId` was generated at
// `reportTime` (exchange time): the user's file is rewritten whole, or made
// with every entry fresh. 0 when the file could not be written; the file is
// then as it was.
int UpdateRequestFile(int market, int32_t userId, int reportNumber, int32_t reportTime);
