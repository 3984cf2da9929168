// What the report window and the report objects need of the rest of the
// terminal: the drive and local address of a market's connection profile,
// the windows they post to, the logged-on flags, pooled posting and the
// clock. The terminal's answers come from the session; tests install their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ConnectionSettings.h"
#include "platform/base/WinTypes.h"

class CPrintView;

class CReportHost {
public:
    virtual ~CReportHost() = default;
    // The market's ReportDrive letter, or its LogDrive when ReportDrive is empty.
    virtual std::string GetReportDrive(int market) const = 0;
    // The market's LocalAddress (the whole field; the request takes 14).
    virtual std::string GetLocalAddress(int market) const = 0;
    // The market's report connection window; null when it is not open.
    virtual HWND GetReportConnection(int market) const = 0;
    // The first logon view (window kind 1); null when there is none.
    virtual HWND GetLogonView() const = 0;
    virtual int IsMarketLoggedOn(int market) const = 0;
    // The user id of the market's session; 0 when unknown.
    virtual int32_t GetUserId(int market) const = 0;
    // The owner of the report code's message boxes.
    virtual HWND GetMainFrame() const = 0;
    // CUtility::PostPooledMessage: 1 when posted.
    virtual int PostPooled(HWND window, UINT message, WORD argument, const void* data, size_t length) = 0;
    // Seconds since 1970 by the PC clock: the month the purge of old files counts from.
    virtual int64_t NowUnix() const = 0;

    // ---- What the report print prompt and the record processing add -------
    // How many of the two markets are logged on.
    virtual int GetLoggedOnMarketCount() const { return IsMarketLoggedOn(0) + IsMarketLoggedOn(1); }
    // The market the terminal works in (0 or 1).
    virtual int GetCurrentMarket() const { return 1; }
    // The first open message server (window kind 19); null when there is none.
    virtual HWND GetMessageServer() const { return nullptr; }
    // The market's configuration view record.
    virtual USER_VIEW_SETTINGS& ViewSettings(int market) { return m_View[market == 1 ? 1 : 0]; }
    // Reads a user's view settings of a market into the view record: 1 when
    // the user's key holds them, else 0 (the record then has the defaults).
    virtual int ReadUserViewSettings(const std::string& user, int market);
    // Writes the view record as the user's view settings of the market: 1 written.
    virtual int WriteUserViewSettings(const std::string& user, int market);

    // ---- What the reprint dialog adds ------------------------------------
    // The session's paged print view; null when there is none.
    virtual CPrintView* GetPrintView() const { return nullptr; }
    // CKORVEXApp::SetPrinterLandscape: the print cycle's printer on A4, landscape.
    virtual void SetPrinterLandscape() {}

private:
    USER_VIEW_SETTINGS m_View[2] = {{1, 1, 0, 0}, {1, 1, 0, 0}};
};

// The installed host, else the terminal's.
CReportHost& GetReportHost();
// Tests install theirs; null puts the terminal's back.
void SetReportHost(CReportHost* host);

// The report folder of a market on its report drive, ending in '\':
// "X:\KorvexData-QWX\CMReports\" (0) or "X:\VranCDData-QWX\CDReports\" (1);
// "" for another market.
std::string ReportFolderOf(int market);
