// The child of the dialog's crash test: the online backup dialog on the
// crash day's store, Order and Trade with every side into D:\Backup, started
// periodic, and its timer ticks with the host clock a period further each.
//   backup_dialog_crash_child <database root> <drive D folder> <first tick> <ticks>
// Tick k stands the clock at the end of period k (the day's start + 5,000 k - 1).
#include <cstdlib>
#include <cstring>

#include "CrashFixture.h"
#include "FakeBackupLink.h"
#include "backup/COnlineBackUp.h"
#include "localdb/CRDMDB.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/sys/Paths.h"

namespace {

void Click(COnlineBackUp& d, UINT id) { ::SendMessage(::GetDlgItem(d.GetSafeHwnd(), int(id)), BM_CLICK, 0, 0); }

void Include(COnlineBackUp& d, const char* name) {
    HWND list = ::GetDlgItem(d.GetSafeHwnd(), COnlineBackUp::kCategoryList);
    ::SendMessage(list, LB_SETCURSEL, WPARAM(::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                           reinterpret_cast<LPARAM>(name))), 0);
    ::SendMessage(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(COnlineBackUp::kCategoryList, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(list));
    for (UINT id : {COnlineBackUp::kInclude, COnlineBackUp::kOpenBuy, COnlineBackUp::kCloseBuy,
                    COnlineBackUp::kOpenSell, COnlineBackUp::kCloseSell})
        Click(d, id);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    CRDMDB db;
    if (db.InitializeTFS(argv[1]) != 0) return 3;
    if (db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0) return 4;
    if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) return 5;
    platform::SetDriveMap({{'D', argv[2]}});
    platform::SetExchangeUtcOffset(19800);
    if (!platform::display::Start("headless")) return 6;
    platform::controls::RegisterControls();
    bktest::FakeLink link;
    link.db = &db;
    link.session.logged_on = true;
    link.session.logged_off = false;
    link.session.broker_id = "BRK01";
    const int first = std::atoi(argv[3]), ticks = std::atoi(argv[4]);
    auto clockAt = [&](int tick) {
        link.hostTime = bktest::CrashDayStart() + int64_t{tick} * bktest::kCrashPeriodSeconds - 1 +
                        CUtility::kExchEpochOffset;
    };
    clockAt(first);
    auto* dialog = new COnlineBackUp(&link, nullptr);
    dialog->savedOptions = [] { return nullptr; };
    dialog->writeValue = [](const char*, const std::string&) {};
    if (!dialog->Create(COnlineBackUp::IDD, nullptr)) return 7;
    Include(*dialog, "Trade");
    Include(*dialog, "Order");
    dialog->SetText(COnlineBackUp::kFolder, "D:\\Backup");
    dialog->SetText(COnlineBackUp::kStartTime, "");  // the whole day
    Click(*dialog, COnlineBackUp::kPeriodic);
    Click(*dialog, COnlineBackUp::kStartStop);
    for (int tick = first; tick < first + ticks; ++tick) {
        clockAt(tick);
        ::SendMessage(dialog->GetSafeHwnd(), WM_TIMER, COnlineBackUp::kBackupTimer, 0);
        if (dialog->GetStatusText().rfind("Last Backup taken at ", 0) != 0) return 8;
    }
    Click(*dialog, COnlineBackUp::kStartStop);
    dialog->DestroyWindow();
    return 0;
}
