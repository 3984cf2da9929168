/*
 * Moves the backup dialog's options to and from their saved record, runs backups from the OK
 * button or from a timer, and closes the dialog down. Both kinds of run pass through RunEngine,
 * which makes an engine for that one run, and TakeBackup, which validates the input and calls the
 * engine. A period end left in m_PendingEndTime after a run tells the caller that the period is
 * covered, and only then does m_LastEndTime move on. m_bInRun keeps the two kinds of run from
 * overlapping.
 */
#include "backup/COnlineBackUp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "backup/CFOOnlineBackup.h"
#include "backup/OnlineBackUpShared.h"
#include "backup/SessionBackupLink.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/DateDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "app/TextIds.h"
#include "runtime/TextIds.h"

using namespace backup;
using namespace backup::dialog;

// ---- Saved options --------------------------------------------------------------------

void COnlineBackUp::SaveOptions() {
    // With no record to fill, the values go into this scratch one, so the rest of the method needs
    // no null tests and still passes every value to writeValue.
    ONLINE_BACKUP_OPTIONS scratch{};
    onlinebackup::ResetOptions(scratch);
    ONLINE_BACKUP_OPTIONS* record = savedOptions ? savedOptions() : nullptr;
    ONLINE_BACKUP_OPTIONS& r = record ? *record : scratch;
    auto write = [this](const char* name, const std::string& value) {
        if (writeValue) writeValue(name, value);
    };
    char text[1200];
    // This is a position in the list box, not a category number. It is -1 when nothing is
    // selected, which RestoreOptions turns into the first entry.
    const int index = static_cast<int>(::SendDlgItemMessage(m_hWnd, kCategoryList, LB_GETCURSEL, 0, 0));
    r.category = index;
    std::snprintf(text, sizeof text, "%d", index);
    write("OnlBkpCategory", text);
    const int shown = GetSelectedCategory();
    // The shown category's numbers and name come from the edits, the others' from their records.
    auto numbers = [&](int c, double& start, double& end, std::string& name) {
        if (c == shown) {
            start = NumberOf(Text(kStartNo));
            end = NumberOf(Text(kEndNo));
            name = Text(kFileName);
        } else {
            start = m_Categories[c].start_number;
            end = m_Categories[c].end_number;
            name = m_Categories[c].file_name;
        }
        // A ';' would shift the value's later fields: such a name is not kept.
        if (name.find(';') != std::string::npos) name.clear();
    };
    const BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
    // One string serves all three categories: each call of numbers overwrites it with that
    // category's file name.
    std::string name;
    numbers(kCategoryTrade, r.trade.start, r.trade.end, name);
    r.trade.include = t.include;
    r.trade.openBuy = t.open_buy;
    r.trade.closeBuy = t.close_buy;
    r.trade.openSell = t.open_sell;
    r.trade.closeSell = t.close_sell;
    r.trade.giveUp = t.extra_flag1;
    r.trade.confirm = t.extra_flag2;
    // PutField cuts the text to the field's size, and the written value is built from the field,
    // so the record and the written value agree even for a text that is too long.
    PutField(r.trade.fileName, name);
    PutField(r.trade.participant, Text(kParticipant));
    // The field order is part of the saved format. The numbers are written with six decimals, so a
    // start of 12 becomes 12.000000. Three fields follow the file name here, which is why a ';'
    // inside it matters.
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%lf;%lf;%s;%d;%d;%s", r.trade.include, r.trade.openBuy,
                  r.trade.closeBuy, r.trade.openSell, r.trade.closeSell, r.trade.start, r.trade.end, r.trade.fileName,
                  r.trade.giveUp, r.trade.confirm, r.trade.participant);
    write("OnlBkpTrade", text);
    const BACKUP_CATEGORY& o = m_Categories[kCategoryOrder];
    numbers(kCategoryOrder, r.order.start, r.order.end, name);
    r.order.include = o.include;
    r.order.openBuy = o.open_buy;
    r.order.closeBuy = o.close_buy;
    r.order.openSell = o.open_sell;
    r.order.closeSell = o.close_sell;
    PutField(r.order.fileName, name);
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%lf;%lf;%s", r.order.include, r.order.openBuy, r.order.closeBuy,
                  r.order.openSell, r.order.closeSell, r.order.start, r.order.end, r.order.fileName);
    write("OnlBkpOrder", text);
    numbers(kCategorySpread, r.spread.start, r.spread.end, name);
    r.spread.include = m_Categories[kCategorySpread].include;
    PutField(r.spread.fileName, name);
    std::snprintf(text, sizeof text, "%d;%lf;%lf;%s", r.spread.include, r.spread.start, r.spread.end,
                  r.spread.fileName);
    write("OnlBkpSpread", text);
    PutField(r.marketType, ComboText(kMarketCombo));
    PutField(r.instrument, ComboText(kInstrumentCombo));
    PutField(r.symbol, Text(kSymbolEdit));
    PutField(r.series, Text(kSeriesEdit));
    PutField(r.expiry, Text(kExpiryEdit));
    PutField(r.strike, Text(kStrikeEdit));
    PutField(r.optionType, ComboText(kOptionTypeCombo));
    std::snprintf(text, sizeof text, "%s;%s;%s;%s;%s;%s;%s", r.marketType, r.instrument, r.symbol, r.series, r.expiry,
                  r.strike, r.optionType);
    write("OnlBkpContract", text);
    PutField(r.client, Text(kClient));
    r.periodic = Checked(kPeriodic) ? 1 : 0;
    GetInterval(r.intervalHour, r.intervalMinute);
    PutField(r.bookType, ComboText(kBookType));
    r.appendDate = Checked(kAppendDate) ? 1 : 0;
    r.folder = Text(kFolder);
    // Marks the record as filled. RestoreOptions takes the saved interval only when this is set.
    r.loaded = 1;
    // Built as a string rather than in the fixed buffer, because the folder has no fixed length.
    // The folder stands last, so no later field can be shifted by what it contains.
    const std::string value = std::string(r.client) + ";" + std::to_string(r.periodic) + ";" +
                              std::to_string(r.intervalHour) + ";" + std::to_string(r.intervalMinute) + ";" +
                              r.bookType + ";" + std::to_string(r.appendDate) + ";" + r.folder;
    write("OnlBkpSaveOptions", value);
}

// Works from the market type down to the contract fields, then the run options, then the
// categories. Each enabled test is made after the handlers of the earlier choices have run, so a
// saved value goes only into a control that is enabled for those choices. Without a record the
// dialog stays as it is.
void COnlineBackUp::RestoreOptions() {
    ONLINE_BACKUP_OPTIONS* record = savedOptions ? savedOptions() : nullptr;
    if (!record) return;
    const ONLINE_BACKUP_OPTIONS& r = *record;
    // The lists are already those of the first market type: an administrator's
    // category list stays without Spread until another type is chosen.
    if (ComboSelect(kMarketCombo, localdb::FieldText(r.marketType)) &&
        ::SendDlgItemMessage(m_hWnd, kMarketCombo, CB_GETCURSEL, 0, 0) != 0)
        OnMarketTypeChange();
    // In Windows a combo box set by the program sends no change notification, so the handler is
    // called here directly.
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kInstrumentCombo))) {
        ComboSelect(kInstrumentCombo, localdb::FieldText(r.instrument));
        OnInstrumentChange();
    }
    const std::pair<UINT, std::string> texts[] = {{kSymbolEdit, localdb::FieldText(r.symbol)},
                                                  {kSeriesEdit, localdb::FieldText(r.series)},
                                                  {kExpiryEdit, localdb::FieldText(r.expiry)},
                                                  {kStrikeEdit, localdb::FieldText(r.strike)}};
    for (const auto& [id, text] : texts)
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, static_cast<int>(id)))) SetText(id, text);
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kOptionTypeCombo))) {
        ComboSelect(kOptionTypeCombo, localdb::FieldText(r.optionType));
        OnContractFieldChange();
    }
    // A saved client that is not in the list falls back to the first entry.
    if (!ComboSelect(kClient, localdb::FieldText(r.client))) ::SendDlgItemMessage(m_hWnd, kClient, CB_SETCURSEL, 0, 0);
    // Only a saved tick is applied. OnPeriodicCheck then enables the interval and Start, and
    // disables OK.
    if (r.periodic) {
        SetCheck(kPeriodic, true);
        OnPeriodicCheck();
    }
    // A record never filled gives one minute instead of zero, since OnStartStop refuses a zero
    // interval.
    SetInterval(r.loaded ? r.intervalHour : 0, r.loaded ? r.intervalMinute : 1);
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kBookType))) ComboSelect(kBookType, localdb::FieldText(r.bookType));
    if (r.appendDate) SetCheck(kAppendDate, true);
    if (!r.folder.empty()) {
        SetText(kFolder, r.folder);
        m_DestinationFolder = r.folder;
    }
    // The list may be shorter than when the position was saved: with 4 entries, a saved 4 is out
    // of range and selects entry 0.
    const LRESULT count = ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_GETCOUNT, 0, 0);
    ::SendDlgItemMessage(m_hWnd, kCategoryList, LB_SETCURSEL,
                         r.category < 0 || r.category >= count ? 0 : WPARAM(r.category), 0);
    BACKUP_CATEGORY& t = m_Categories[kCategoryTrade];
    t.include = r.trade.include;
    t.open_buy = r.trade.openBuy;
    t.close_buy = r.trade.closeBuy;
    t.open_sell = r.trade.openSell;
    t.close_sell = r.trade.closeSell;
    t.start_number = r.trade.start;
    t.end_number = r.trade.end;
    t.extra_flag1 = r.trade.giveUp;
    t.extra_flag2 = r.trade.confirm;
    // An empty saved name leaves the category's present file name in place. SaveOptions stores an
    // empty name for one that held a ';'.
    if (r.trade.fileName[0]) t.file_name = localdb::FieldText(r.trade.fileName);
    if (t.extra_flag1) {
        PutField(m_Options.participant, localdb::FieldText(r.trade.participant));
        SetText(kParticipant, localdb::FieldText(r.trade.participant));
    }
    BACKUP_CATEGORY& o = m_Categories[kCategoryOrder];
    o.include = r.order.include;
    o.open_buy = r.order.openBuy;
    o.close_buy = r.order.closeBuy;
    o.open_sell = r.order.openSell;
    o.close_sell = r.order.closeSell;
    o.start_number = r.order.start;
    o.end_number = r.order.end;
    if (r.order.fileName[0]) o.file_name = localdb::FieldText(r.order.fileName);
    BACKUP_CATEGORY& s = m_Categories[kCategorySpread];
    s.include = r.spread.include;
    s.start_number = r.spread.start;
    s.end_number = r.spread.end;
    if (r.spread.fileName[0]) s.file_name = localdb::FieldText(r.spread.fileName);
    // The edits show one category at a time. They and m_SelectedCategory are brought to the
    // selected category before OnCategoryChange runs, so the handler finds the two in agreement.
    const int selected = GetSelectedCategory();
    char number[64];
    std::snprintf(number, sizeof number, "%lf", m_Categories[selected].start_number);
    SetText(kStartNo, number);
    std::snprintf(number, sizeof number, "%lf", m_Categories[selected].end_number);
    SetText(kEndNo, number);
    SetText(kFileName, m_Categories[selected].file_name);
    m_SelectedCategory = selected;
    OnCategoryChange();
}

// ---- Runs ------------------------------------------------------------------------------

void COnlineBackUp::RunEngine(bool timed) {
    // Clears what an earlier run left in m_Options before anything is validated. This happens even
    // when the market or a missing engine factory ends the call on the next line.
    OpenRanges(m_Options);
    if (m_MarketIndex != kMarketCD || !makeEngine) return;
    std::unique_ptr<CMktOnlineBackup> engine = makeEngine();
    m_pEngine = engine.get();
    // Silence covers the whole of a timed run, validation included, and is lifted again
    // afterwards.
    if (timed) m_pEngine->SetSilent(1);
    TakeBackup();
    if (timed) m_pEngine->SetSilent(0);
    // m_pEngine only borrows the engine. It is cleared before the unique_ptr frees the object on
    // return, so no dangling pointer stays behind.
    m_pEngine = nullptr;
}

// Runs one backup at the user's request. Both buttons are disabled for its length, and m_bInRun
// turns away a second call or a timer tick that comes in while a message box is open.
void COnlineBackUp::OnOK() {
    if (m_bInRun) return;
    m_bInRun = true;
    ShowStatus("");
    CUtility::SetStdCursor(IDC_WAIT);
    Enable(IDOK, false);
    Enable(IDCANCEL, false);
    m_PendingEndTime.clear();
    // Kept so that a run whose period is not covered can put the old end time back below.
    const std::string kept = m_LastEndTime;
    RunEngine(false);
    Enable(IDCANCEL, true);
    CUtility::SetStdCursor(IDC_ARROW);
    // OK comes back only while Periodic is unticked, the same rule as in OnPeriodicCheck.
    Enable(IDOK, !Checked(kPeriodic));
    CAppSession* s = GetAppSession();
    // In a logged-off session the user database is not left open between runs.
    if (m_Session.logged_off && m_pLink->IsUserDbOpen() && s) s->CloseIndividualDB(kMarketCD);
    // A periodic backup started later goes on from this run's end, once its period is written.
    if (!m_PendingEndTime.empty()) {
        const std::string typed = Text(kEndTime);
        char out[16] = {};
        // A typed end time is stored in its normalised form. An empty text, or one that cannot be
        // normalised, gives the host clock's present time.
        m_LastEndTime = !typed.empty() && CUtility::NormaliseTimeText(typed.c_str(), out) ? std::string(out)
                                                                                           : HostText("%H:%M:%S");
    } else {
        m_LastEndTime = kept;
    }
    // The focus may be gone after the buttons were disabled, or sit on a hidden window. It then
    // goes to OK, so the keyboard keeps working in the dialog.
    HWND focus = ::GetFocus();
    if (!focus || !::IsWindow(focus) || !::IsWindowVisible(focus))
        if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::SetFocus(ok);
    if (LoggedOn()) SaveOptions();
    m_bInRun = false;
}

// Needs m_pEngine to be set, so it is called only from within RunEngine. The ranges are checked
// only once the input has passed, and a failed check leaves no pending end time.
void COnlineBackUp::TakeBackup() {
    m_pEngine->SetAppendDate(Checked(kAppendDate) ? 1 : 0);
    m_PendingEndTime.clear();
    if (!ValidateInput() || !ValidateRanges()) {
        m_PendingEndTime.clear();
        return;
    }
    const std::string type = ComboText(kMarketCombo);
    // The combo's text is compared with the string table's texts, so the two must come from the
    // same table. A text that matches neither means all markets.
    char market = CFOOnlineBackup::kMarketAll;
    if (type == platform::StringText(kTextBookTypeNormal))
        market = CFOOnlineBackup::kMarketNormal;
    else if (type == platform::StringText(kTextBookTypeAuction))
        market = CFOOnlineBackup::kMarketAuction;
    const int result = m_pEngine->RunBackup(0, 0, m_Categories, &m_Options, market);
    // Results with no text of their own leave the status line alone. kBackupNoOrders, for example,
    // shows nothing new here but still counts as a covered period.
    if (result == kBackupDone) {
        ShowStatus(HostText("Last Backup taken at %H:%M"));
    } else if (const char* text = ResultText(result)) {
        ShowStatus(text);
    }
    // A run that failed leaves its period for the next run.
    if (!PeriodCovered(result)) m_PendingEndTime.clear();
}

// A single backup and a periodic one exclude each other: the tick that enables the interval and
// Start disables OK.
void COnlineBackUp::OnPeriodicCheck() {
    const bool on = Checked(kPeriodic);
    Enable(kInterval, on);
    Enable(kStartStop, on);
    Enable(IDOK, !on);
}

// One button both starts and stops the timer, and m_bRunning says which is due. Starting runs no
// backup at once: the first comes with the first tick, one full interval later.
void COnlineBackUp::OnStartStop() {
    if (m_bRunning) {
        m_bRunning = 0;
        SetText(kStartStop, kStart);
        KillTimer(kBackupTimer);
        return;
    }
    int hour = 0, minute = 0;
    GetInterval(hour, minute);
    // The timer counts in milliseconds: 1 hour 30 minutes is 5400 seconds, so 5400000.
    const UINT period = static_cast<UINT>((hour * 3600 + minute * 60) * 1000);
    if (period == 0) {
        ShowStatus(kIntervalZero);
        return;
    }
    m_bRunning = 1;
    SetText(kStartStop, kStop);
    if (LoggedOn()) SaveOptions();
    SetTimer(kBackupTimer, period, nullptr);
}

void COnlineBackUp::OnTimer(UINT_PTR) {
    // A run in progress (an OK run waiting on its box) lets the tick go.
    if (m_bInRun) return;
    // Held until the run ends, so a tick or an OK arriving meanwhile returns at once.
    m_bInRun = true;
    m_bTimerRun = 1;
    RunTimedBackup();
    m_bTimerRun = 0;
    m_bInRun = false;
}

void COnlineBackUp::RunTimedBackup() {
    m_PendingEndTime.clear();
    RunEngine(true);
    // With a last end of 10:00, a covered run ending at 10:05 moves it to 10:05, while a failed
    // one leaves 10:00 for the next tick.
    if (!m_PendingEndTime.empty()) m_LastEndTime = m_PendingEndTime;
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && m_pLink->IsUserDbOpen() && s) s->CloseIndividualDB(kMarketCD);
}

// ---- Closing ----------------------------------------------------------------------------

void COnlineBackUp::OnCancel() {
    // While the timer runs the window is only hidden, because destroying it would end the periodic
    // backup.
    if (m_bRunning) {
        ShowWindow(SW_HIDE);
        return;
    }
    RemoveTempFiles();
    DestroyWindow();
}

void COnlineBackUp::OnClose() { CloseDialog(); }

// Cleans up first, so that it happens even when OnCancel only hides the window. If OnCancel goes
// on to destroy it, the clean-up runs a second time and skips what is already closed or deleted.
void COnlineBackUp::CloseDialog() {
    RemoveTempFiles();
    OnCancel();
}

void COnlineBackUp::RemoveTempFiles() {
    CAppSession* s = GetAppSession();
    if (m_Session.logged_off && s) {
        if (m_pLink->IsUserDbOpen() && !s->CloseIndividualDB(kMarketCD))
            ::MessageBox(m_hWnd, kIndividualDbCloseError, nullptr, MB_OK | MB_ICONERROR);
        // The flag limits this to a common database the dialog has noted as opened. It is cleared
        // even when closing fails, so a second call does not try again.
        if (m_bOpenedCommonDb) {
            if (!s->CloseCommonDB()) ::MessageBox(m_hWnd, kCommonDbCloseError, nullptr, MB_OK | MB_ICONERROR);
            m_bOpenedCommonDb = false;
        }
    }
    for (const char* name : {"ORDERCD.TXT", "TRADECD.TXT", "SPREADCD.TXT"}) {
        const std::string path = m_DataFolder + "Temp" + name;
        if (platform::FileExists(path)) platform::DeleteFile(path);
    }
}

// The dialog frees itself here, so it must have been created with new. The main frame's pointer is
// cleared first, and only if it still points to this dialog. Nothing may touch a member after the
// delete.
void COnlineBackUp::PostNcDestroy() {
    if (CVRANMain* main = MainFrame(nullptr); main && main->GetOnlineBackUp() == this) main->SetOnlineBackUp(nullptr);
    delete this;
}

