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

// ---- Validation ---------------------------------------------------------------------

int COnlineBackUp::ValidateInput() {
    const int category = GetSelectedCategory();
    std::string fileName = Text(kFileName);
    const std::string folder = Text(kFolder);
    if (folder.empty()) {
        ShowStatus(kFolderEmpty);
        return 0;
    }
    if (fileName.empty()) {
        fileName = DefaultFileName(category);
        SetText(kFileName, fileName);
    }
    // The name sits inside a saved value whose fields ';' separates.
    if (fileName.find(';') != std::string::npos) {
        ShowStatus(kFileNameSemicolon);
        return 0;
    }
    m_Categories[category].file_name = fileName;
    const std::string startNo = Text(kStartNo), endNo = Text(kEndNo);
    if (category == kCategoryTrade) {
        auto trade = [](const std::string& t) {
            const long v = std::strtol(t.c_str(), nullptr, 10);
            return v < 0 ? int32_t{2147483647} : static_cast<int32_t>(std::min<long>(v, 2147483647));
        };
        m_Options.trade_number_from = trade(startNo);
        m_Options.trade_number_to = trade(endNo);
    } else if (category == kCategoryOrder) {
        m_Options.order_number_from = NumberOf(startNo);
        m_Options.order_number_to = NumberOf(endNo);
    } else if (category == kCategorySpread) {
        m_Options.spread_number_from = NumberOf(startNo);
        m_Options.spread_number_to = NumberOf(endNo);
    }
    m_DestinationFolder = folder;
    for (int32_t* v : {&m_Options.trade_number_from, &m_Options.trade_number_to})
        if (*v == 0) *v = -1;
    for (double* v : {&m_Options.order_number_from, &m_Options.order_number_to, &m_Options.spread_number_from,
                      &m_Options.spread_number_to, &m_Options.exercise_number_from, &m_Options.exercise_number_to,
                      &m_Options.liquidation_number_from, &m_Options.liquidation_number_to})
        if (*v == 0.0) *v = -1.0;
    if (m_Session.logged_off) {
        const std::string user = Text(kUserId);
        if (user.empty()) {
            ShowStatus(kUserIdMissing);
            return 0;
        }
        CAppSession* s = GetAppSession();
        const bool open = m_pLink->IsUserDbOpen() ||
                          (s ? s->OpenUserDBIfPresent(kMarketCD, std::atoi(user.c_str())) != 0 : m_pLink->OpenUserDb());
        if (!open) {
            ShowStatus(kUserDbMissing);
            return 0;
        }
    }
    const std::string client = Cut(Text(kClient), 10);
    if (client.empty() || client == kNoClient) {
        ShowStatus(kClientMissing);
        if (HWND w = ::GetDlgItem(m_hWnd, kClient)) ::SetFocus(w);
        return 0;
    }
    PutField(m_Options.client_account, client, 10);
    std::string dates[2];
    const UINT dateIds[2] = {kStartDate, kEndDate};
    const char* dateErrors[2] = {kStartDateBad, kEndDateBad};
    for (int i = 0; i < 2; ++i) {
        std::string typed = Text(dateIds[i]);
        if (typed.empty()) {
            typed = HostDate();
            SetText(dateIds[i], typed);
        } else {
            char out[16] = {};
            if (!CUtility::NormaliseDateText(typed.c_str(), out, 1)) {
                ShowStatus(dateErrors[i]);
                return 0;
            }
            typed = out;
        }
        dates[i] = typed;
    }
    // "HH:MM:SS" of a valid time text, "" when it is not one.
    auto normalised = [](const std::string& typed) {
        char out[16] = {};
        return CUtility::NormaliseTimeText(typed.c_str(), out) ? std::string(out) : std::string();
    };
    const bool timed = m_bTimerRun != 0;
    std::string startTime = timed && !m_LastEndTime.empty() ? m_LastEndTime : Text(kStartTime);
    if (!startTime.empty()) {
        const std::string n = normalised(startTime);
        if (n.empty()) {
            ShowStatus(kStartTimeBad);
            return 0;
        }
        startTime = timed ? n : n.substr(0, 5);
    } else {
        SetText(kStartTime, "09:00");
        startTime = timed ? "00:00:00" : "00:00";
    }
    std::string endTime = timed ? HostText("%H:%M:%S") : Text(kEndTime);
    if (!endTime.empty()) {
        const std::string n = normalised(endTime);
        if (n.empty()) {
            ShowStatus(kEndTimeBad);
            return 0;
        }
        endTime = timed ? n : n.substr(0, 5);
    } else {
        endTime = HostText("%H:%M");
        SetText(kEndTime, endTime);
    }
    const bool spread = m_Categories[kCategorySpread].include != 0;
    if (spread && (m_Categories[kCategoryTrade].include || m_Categories[kCategoryOrder].include)) {
        Fail(kSpreadAlone);
        return 0;
    }
    for (int c : {int(kCategoryOrder), int(kCategoryTrade), int(kCategorySpread)}) {
        if (!m_Categories[c].include || !m_pEngine) continue;
        std::string path = m_DestinationFolder;
        const int result = m_pEngine->ResolveBackupPath(c, path, m_Categories);
        if (result == 0) {
            if (timed) {
                if (m_LastEndTime.empty()) platform::DeleteFile(path);
            } else if (Ask(path + kFileExists, MB_YESNO | MB_ICONQUESTION) == IDNO) {
                return 0;
            }
        } else if (result != ERROR_FILE_NOT_FOUND) {
            Fail(kNoFolder, result == ERROR_PATH_NOT_FOUND ? UINT(kFolder) : 0u);
            return 0;
        }
    }
    if (m_Categories[kCategoryTrade].include && m_Categories[kCategoryTrade].extra_flag1)
        PutField(m_Options.participant, Cut(Text(kParticipant), 12));
    // Kept aside: it becomes the last end time only when the run's period is written.
    m_PendingEndTime = endTime;
    if (!timed) {
        startTime += ":00";
        endTime += ":59";
    }
    m_Options.start_time = ExchTimeOf(dates[0], startTime);
    m_Options.end_time = ExchTimeOf(dates[1], endTime);
    m_Options.book_type = GetBookTypeCode(ComboText(kBookType));
    return 1;
}

int COnlineBackUp::ValidateRanges() {
    const int32_t now = ExchTimeOf(HostDate(), HostText("%H:%M") + ":59");
    const BACKUP_OPTIONS& o = m_Options;
    // An open bound (-1) takes no part in the comparisons.
    auto reversed = [](double from, double to) { return from >= 0 && to >= 0 && from > to; };
    const char* error = nullptr;
    if (now < o.start_time)
        error = kStartAfterNow;
    else if (now < o.end_time)
        error = kEndAfterNow;
    else if (o.end_time < o.start_time)
        error = kEndBeforeStart;
    else if (m_Categories[kCategoryOrder].include && reversed(o.order_number_from, o.order_number_to))
        error = kOrderRange;
    else if (m_Categories[kCategoryTrade].include && reversed(o.trade_number_from, o.trade_number_to))
        error = kTradeRange;
    else if (m_Categories[kCategorySpread].include && reversed(o.spread_number_from, o.spread_number_to))
        error = kSpreadRange;
    if (error) {
        ShowStatus(error);
        return 0;
    }
    std::memset(m_Options.symbol, 0, sizeof m_Options.symbol);
    std::memset(m_Options.series, 0, sizeof m_Options.series);
    std::memset(m_Options.expiry, 0, sizeof m_Options.expiry);
    std::memset(m_Options.strike, 0, sizeof m_Options.strike);
    PutField(m_Options.instrument, Cut(ComboText(kInstrumentCombo), 6));
    const std::string optionType = ComboText(kOptionTypeCombo);
    PutField(m_Options.option_type, optionType.empty() ? std::string("XX") : optionType);
    if (m_Options.participant[0]) {
        ldb_participant_info info{};
        CKorvexDB* db = m_pLink->Database();
        if (!db || db->GetParticpantInfo(kMarketCD, m_Options.participant, &info) != 0) {
            ShowStatus(kParticipantBad);
            return 0;
        }
    }
    PutField(m_Options.branch_id, Text(kBranchId));
    PutField(m_Options.user_id, Text(kUserId));
    PutField(m_Options.member_id, Text(kMemberId));
    PutField(m_Options.symbol, Text(kSymbolEdit));
    PutField(m_Options.series, Text(kSeriesEdit));
    PutField(m_Options.expiry, Text(kExpiryEdit));
    PutField(m_Options.strike, Text(kStrikeEdit));
    return 1;
}

