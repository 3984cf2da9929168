// The offline crash test's terminal: the terminal core as a process on a
// root that outlives it. It uploads the host's master files and logs on
// through the logon view, says "logged on", then takes commands on standard
// input while it keeps working:
//   basket N     writes basket.txt of N lines onto drive D: the host's first
//                future, the lines told apart by quantity (10 + i) and price
//   load PATH    opens Offline Order Entry from the menu when it is not open
//                and loads the file (drive-letter form) through the file
//                dialog with Alt+L; answers "loaded" and the status line
//   send         Alt+S on the sheet; answers "sending" once the batch runs
//   state        answers "state sending=0|1 status=TEXT"
//   check RESULT BOOK   the result file against the host's book dump:
//                "checked lines=N numbers=K sent=S booked=B doubled=D unknown=U"
//   closeout N   writes Closeoutoffln.csv of N close-out lines onto drive D,
//                each for trading member TM1nn, told apart by quantity
//   quit         closes the terminal
// With --closeout, load, send, state and check work on the close-out
// offline sheet (opened from its own menu command) and its result lines.
// scripts/crashtest-offline kills it with SIGKILL and starts it again.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "OrderLoopTerminal.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "common/CommandIds.h"
#include "common/OrderFlags.h"
#include "harness/TerminalHarness.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "offline/COfflnOrd.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "test-support/Pump.h"

namespace {

using testsupport::PumpUntil;

// Where the sheet of a mode lives and what its result lines hold where.
struct Mode {
    int slot;
    UINT command;
    UINT status;
    const std::atomic<int>* sending;
    size_t lineOnDisk;  // a line and its CR CR LF
    size_t numberAt, markAt, quantityAt, quantityWidth;
};
constexpr Mode kOffline{8, ID_OFFLINE_ORDER_ENTRY, COfflnOrdList::kStatus, &g_OfflineSending, 234, 202, 219, 127, 10};
constexpr Mode kCloseout{35, ID_CLOSEOUT_OFFLINE_ORDER_ENTRY, CCloseoutOfflnOrdList::kStatus, &g_CloseoutSending,
                         176, 144, 161, 90, 9};
const Mode* g_Mode = &kOffline;

CPropertySheet* Sheet(orderloop::Terminal& term) {
    return dynamic_cast<CPropertySheet*>(term.Session().GetObjectEntry(g_Mode->slot).window);
}

std::string Status(orderloop::Terminal& term) {
    CPropertySheet* sheet = Sheet(term);
    if (!sheet || !sheet->GetPage(0)) return {};
    char text[256] = {};
    ::GetWindowText(::GetDlgItem(sheet->GetPage(0)->GetSafeHwnd(), static_cast<int>(g_Mode->status)), text, sizeof text);
    return text;
}

void Mnemonic(UINT letter) {
    platform::display::InjectKey(VK_MENU, true);
    platform::display::InjectKeyPress(letter);
    platform::display::InjectKey(VK_MENU, false);
}

std::string Trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Each line's order number or mark against the user's orders in the book:
// every line's order booked once, and no booked order without its line.
std::string Check(const std::string& resultFile, const std::string& bookFile, const std::string& user) {
    std::ifstream in(resultFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    std::map<std::string, int> byQuantity;  // the lines are told apart by quantity
    std::map<std::string, std::string> numbers;
    std::ifstream book(bookFile);
    for (std::string line; std::getline(book, line);) {
        if (line.rfind("order ", 0) != 0 || line.find(" user=" + user + " ") == std::string::npos) continue;
        if (line.find("state=rejected") != std::string::npos) continue;
        const std::string number = line.substr(6, line.find(' ', 6) - 6);
        const size_t q = line.find(" quantity=") + 10;
        const std::string quantity = line.substr(q, line.find(' ', q) - q);
        ++byQuantity[quantity];
        numbers[number] = quantity;
    }
    int lines = 0, withNumber = 0, sent = 0, unknown = 0, doubled = 0;
    const Mode& m = *g_Mode;
    for (size_t at = 0; at + m.lineOnDisk <= bytes.size(); at += m.lineOnDisk, ++lines) {
        const std::string number = Trimmed(bytes.substr(at + m.numberAt, 16));
        const std::string mark = Trimmed(bytes.substr(at + m.markAt, 12));
        // The line's own quantity (leading blanks or zeros).
        const std::string quantity = std::to_string(std::atol(bytes.substr(at + m.quantityAt, m.quantityWidth).c_str()));
        if (!number.empty()) {
            ++withNumber;
            // A number the book lacks, or the order of another line.
            if (!numbers.count(number) || numbers[number] != quantity) ++unknown;
        } else if (mark == "SENT") {
            ++sent;
        }
    }
    for (const auto& [quantity, count] : byQuantity)
        if (count > 1) ++doubled;
    return "checked lines=" + std::to_string(lines) + " numbers=" + std::to_string(withNumber) +
           " sent=" + std::to_string(sent) + " booked=" + std::to_string(numbers.size()) +
           " doubled=" + std::to_string(doubled) + " unknown=" + std::to_string(unknown);
}

bool ReadCommand(std::string& line) {
    static std::string pending;
    pollfd p{0, POLLIN, 0};
    while (pending.find('\n') == std::string::npos && poll(&p, 1, 0) > 0) {
        char buf[256];
        const ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            pending += "\nquit\n";  // standard input closed
            break;
        }
        pending.append(buf, size_t(n));
    }
    const size_t nl = pending.find('\n');
    if (nl == std::string::npos) return false;
    line = pending.substr(0, nl);
    pending.erase(0, nl + 1);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: offline-terminal --port PORT --root DIR [--user U --password P] [--closeout]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string root, user = "1001", password = "demo1001";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (a == "--user" && i + 1 < argc) user = argv[++i];
        else if (a == "--password" && i + 1 < argc) password = argv[++i];
        else if (a == "--closeout") g_Mode = &kCloseout;
        else return Usage();
    }
    if (port <= 0 || root.empty()) return Usage();
    setenv("VRAN_DISPLAY", "headless", 0);

    orderloop::Terminal term(root);
    const std::string failed = term.Start(port);
    if (!failed.empty()) {
        std::cout << "error " << failed << std::endl;
        return 1;
    }
    const orderloop::Contract future = term.UploadMasterFiles();
    if (future.token == 0) {
        std::cout << "error the master files were not uploaded" << std::endl;
        return 1;
    }
    term.ConfirmLogon(user.c_str(), "DEM01", password.c_str());
    if (!term.WaitForLoggedOn(60000)) {
        std::cout << "error not logged on; boxes: " << orderloop::Terminal::BoxTexts() << std::endl;
        return 1;
    }
    std::cout << "logged on" << std::endl;

    for (;;) {
        PumpUntil([] { return false; }, 20);
        std::string line;
        if (!ReadCommand(line)) continue;
        if (line == "quit") break;
        if (line.rfind("load ", 0) == 0) {
            if (!Sheet(term)) term.Harness().Frame()->SendMessage(WM_COMMAND, g_Mode->command, 0);
            if (!PumpUntil([&] { return Sheet(term) && ::IsWindowVisible(Sheet(term)->GetSafeHwnd()); }, 10000)) {
                std::cout << "error the sheet did not open; boxes: " << orderloop::Terminal::BoxTexts() << std::endl;
                continue;
            }
            platform::fw::CommonDialogAnswer file;
            file.ok = true;
            file.path = line.substr(5);
            platform::fw::CommonDialogService::Instance().PushAnswer(file);
            Mnemonic('L');
            PumpUntil([&] { const std::string s = Status(term); return s.find("loaded") != std::string::npos || s.rfind("Error", 0) == 0; },
                      20000);
            std::cout << "loaded " << Status(term) << std::endl;
        } else if (line.rfind("basket ", 0) == 0) {
            const int n = std::atoi(line.substr(7).c_str());
            std::ofstream out(term.DriveFolder('D') + "/basket.txt", std::ios::binary | std::ios::trunc);
            for (int i = 0; i < n; ++i) {
                char price[16];
                std::snprintf(price, sizeof price, "%.4f", 82.0 + 0.0025 * i);
                out << "1,O,U,1,0," << 1 + i % 2 << "," << future.instrument << "," << future.symbol << ","
                    << future.expiry << ",,,1,,,," << price << ",," << 10 + i << ",,,1,,,0,,\r\n";
            }
            std::cout << (out ? "basket written" : "error basket not written") << std::endl;
        } else if (line.rfind("closeout ", 0) == 0) {
            const int n = std::atoi(line.substr(9).c_str());
            std::ofstream out(term.DriveFolder('D') + "/Closeoutoffln.csv", std::ios::binary | std::ios::trunc);
            for (int i = 0; i < n; ++i) {
                char price[16];
                std::snprintf(price, sizeof price, "%.4f", 82.0 + 0.0025 * i);
                out << "1,1,TM" << 100 + i % 7 << ",,ABCDE1234F," << 1 + i % 2 << "," << future.instrument << ","
                    << future.symbol << "," << future.expiry << ",,," << 10 + i << "," << price << ",5,1,2,\r\n";
            }
            std::cout << (out ? "closeout written" : "error closeout not written") << std::endl;
        } else if (line == "send") {
            Mnemonic('S');
            PumpUntil([] { return g_Mode->sending->load() == 1; }, 10000);
            std::cout << (g_Mode->sending->load() == 1 ? "sending" : "error not sending: " + Status(term)) << std::endl;
        } else if (line == "state") {
            std::cout << "state sending=" << g_Mode->sending->load() << " status=" << Status(term) << std::endl;
        } else if (line.rfind("check ", 0) == 0) {
            std::istringstream words(line.substr(6));
            std::string result, book;
            words >> result >> book;
            std::cout << Check(result, book, user) << std::endl;
        } else if (!line.empty()) {
            std::cout << "error unknown command" << std::endl;
        }
    }
    if (CPropertySheet* sheet = Sheet(term)) sheet->PostMessage(WM_CLOSE);
    PumpUntil([&] { return Sheet(term) == nullptr; }, 5000);
    term.Close();
    return 0;
}
