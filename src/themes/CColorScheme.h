// The colour scheme: one array of colour records per coloured window kind,
// taken from and given to the open windows (on their own threads), read from
// and written to the scheme files, with the built-in colours as fall-back.
// Lives for one task of its creator on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/WindowKinds.h"
#include "platform/sys/File.h"
#include "themes/CColourArray.h"
#include "themes/SchemeRecords.h"

class CSchemeSession;
class CWnd;
struct COLOUR_RECORD_ROW;


class CColorScheme {
public:
    explicit CColorScheme(CSchemeSession& session);
    virtual ~CColorScheme();
    CColorScheme(const CColorScheme&) = delete;
    CColorScheme& operator=(const CColorScheme&) = delete;

    void BuildWindowCensus();
    void BuildWindowTitles();
    int GetWindowTitle(int16_t kind, int16_t instance, std::string& title);
    void SetTitleIds();
    int CollectFromWindows();
    int PushToWindows();
    int FindMarketWatch(int number);
    int LoadNewestMarketWatch(int kindFilter);
    int AddMarketWatchColors(const void* record);
    void SetDefaultColors();
    void SetSharedDefaultColors();
    void SetMarketWatchDefaults();
    int LoadSchemeFile(int kindFilter, int value);
    void WriteMarketWatchRecords();
    int WriteSchemeFile();

    // The array of the kind; null for a kind the scheme does not hold.
    CColourArray* ArrayOf(int kind);
    // Whether entry `index` of the kind holds a window that still exists.
    bool IsOpen(int kind, int index) const;
    // Copies the record of window (kind, index) into `buffer` (or back), on the
    // window's own thread; false when it is not open or has no row.
    bool ReadWindowRecord(int kind, int index, void* buffer) const;
    bool WriteWindowRecord(int kind, int index, const void* buffer) const;
    // Scheme names that could leave the colour folder are taken as missing files.
    static bool IsUsableName(const std::string& name);
    // Clears the process-wide flag of the colour folder's creation (tests).
    static void ResetFolderFlag();

    // ---- Members, in this order ---------------------------------------------
    int32_t m_nLoaded[kWindowKindCount] = {};
    SCHEME_RECORD_HEADER m_hdr;
    SCHEME_RECORD_HEADER* m_pHdr = &m_hdr;
    platform::CrtFilePtr m_pFile;  // the scheme file while a load reads it
    WINDOW_CENSUS m_census;
    COLOR_NOTIFY m_notify[kWindowKindCount];
    std::string m_strFolder;
    int32_t m_bNotifyListed = 0;
    int32_t m_bModified = 0;
    int32_t m_bExplicitName = 0;
    CColourArray m_arrMessage, m_arrMktWatch, m_arrMbp, m_arrInquiry, m_arrLogon, m_arrFullMsg, m_arrTickerCM,
        m_arrTickerCD, m_arrIndex, m_arrMktInquiry, m_arrMbo, m_arrSpreadMbp, m_arrIndexGraph;
    COLORREF m_clrFrame = 0;
    CColourArray m_arrPrevTrdInq, m_arrActLogInq, m_arrSpdActLog, m_arrOrdStat, m_arrSpdOrdStat, m_arrTrade,
        m_arrMultiLeg, m_arrOrder, m_arrAuctionInq, m_arrOutOrdInq, m_arrSpdOutOrd, m_arrSnapQuote, m_arrAssetMbp,
        m_arrMba, m_arrTBillMbp, m_arrOptionChain;
    std::string m_strName;
    int32_t m_bFallback = 0;

private:
    bool CensusReaches(int kind) const { return kind >= 0 && kind <= m_census.lastKind; }
    int CensusCount(int kind) const;
    bool IsView(int kind, int index) const;
    void Post(int kind, int index) const;
    void ApplyFrame(const uint8_t* body);
    bool ReadBody(platform::CrtFile* file, size_t n, uint8_t* out);
    void MissingFile(int kindFilter, int value);
    void FillUnloaded();
    std::vector<uint8_t> SchemeBytes();
    bool TryWrite(const std::string& path);
    std::string SchemePath() const;

    CSchemeSession& m_Session;
    std::vector<uint8_t> m_Out;  // the file being made
};
