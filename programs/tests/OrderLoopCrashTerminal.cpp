// The crash test's terminal: the order loop's terminal core as a process on
// a root that outlives it. It uploads the host's master files and logs on
// through the logon view, says "logged on", then takes commands on standard
// input while it keeps working:
//   check FILE   compares the user database with the host's book dump and
//                answers "checked orders=N fills=F lost=L doubled=D totals=ok|off"
//   quit         closes the terminal
// scripts/crashtest-orders kills it with SIGKILL and starts it again.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "OrderLoopTerminal.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "test-support/Pump.h"

namespace {

struct Result {
    int orders = 0, fills = 0, lost = 0, doubled = 0;
    bool totals = true;  // the traded totals equal the stored trades
};

constexpr const char* kConfirmed = "confirmed";

constexpr const char* kOutcome = "outcome";

// How many stored messages show each fill of each order, and each order's
// entry confirmation (key: the order, then the fill or kConfirmed): a trade's
// first line names the order ("for Ord N"), its second the fill ("Trd F"); a
// confirmation's first line the order ("ORDER N"), its second ends "CONFIRMED".
// A trade's outcome names only its fill ("Trade CXL :" or "Trade MOD :", then
// "Trade F"): key (kOutcome, the fill).
std::map<std::pair<std::string, std::string>, int> ShownMessages(const std::vector<std::string>& lines) {
    auto numberAfter = [](const std::string& line, const char* word) {
        const size_t at = line.find(word);
        if (at == std::string::npos) return std::string();
        const size_t from = at + std::strlen(word);
        return line.substr(from, line.find_first_not_of("0123456789", from) - from);
    };
    std::map<std::pair<std::string, std::string>, int> shown;
    const std::string confirmed = "CONFIRMED\t";
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& next = lines[i + 1];
        size_t head = lines[i].find("Trade CXL :");
        if (head == std::string::npos) head = lines[i].find("Trade MOD :");
        if (head != std::string::npos) {
            const std::string fill = numberAfter(lines[i].substr(head + 11), " Trade ");
            if (!fill.empty()) ++shown[{kOutcome, fill}];
        } else if (lines[i].find("TRD : ") != std::string::npos) {
            const std::string order = numberAfter(lines[i], "for Ord ");
            const std::string fill = numberAfter(next, "Trd ");
            if (!order.empty() && !fill.empty()) ++shown[{order, fill}];
        } else if (next.size() >= confirmed.size() &&
                   next.compare(next.size() - confirmed.size(), confirmed.size(), confirmed) == 0) {
            const std::string order = numberAfter(lines[i], "ORDER ");
            if (!order.empty()) ++shown[{order, kConfirmed}];
        }
    }
    return shown;
}

std::map<std::string, std::string> Fields(std::istringstream& in) {
    std::map<std::string, std::string> f;
    for (std::string word; in >> word;) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) f[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return f;
}

// The host's book against the user database: every order of the user with
// exactly one current version in the host's state, every fill of its orders
// stored exactly once, and the message of each (the order's confirmation,
// the fill's trade) stored exactly once.
Result Compare(orderloop::Terminal& term, const std::string& file, const std::string& user, bool withFills) {
    Result r;
    std::ifstream in(file);
    std::string line;
    std::map<std::string, std::string> userOrders;  // number -> state
    std::map<std::string, int32_t> tokens;          // the user's order -> its contract
    struct Fill { std::string number, order, side, state; int32_t quantityNow; };
    std::vector<Fill> fills;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, number;
        words >> kind >> number;
        std::map<std::string, std::string> f = Fields(words);
        if (kind == "order" && f["user"] == user && f["state"] != "rejected") {
            userOrders[number] = f["state"];
            tokens[number] = std::atoi(f["token"].c_str());
        }
        if (kind == "fill")
            fills.push_back({number, f["order"], f["side"], f["state"], std::atoi(f["quantity_now"].c_str())});
    }
    const auto shown = ShownMessages(term.MessageLines());
    // Each stored once: none is lost, more than one doubled.
    auto once = [&](int stored) {
        if (stored == 0) ++r.lost;
        if (stored > 1) ++r.doubled;
    };
    auto messages = [&](const std::string& order, const std::string& what) {
        const auto found = shown.find({order, what});
        return found == shown.end() ? 0 : found->second;
    };
    for (const auto& [number, state] : userOrders) {
        ++r.orders;
        once(messages(number, kConfirmed));
        const orderloop::OrderRows rows = term.Rows(std::strtod(number.c_str(), nullptr));
        const int current = rows.CurrentCount();
        if (current == 0) {
            ++r.lost;
            continue;
        }
        if (current > 1) {
            ++r.doubled;
            continue;
        }
        const int16_t status = rows.Current()->status;
        // A version the host sent and the terminal did not store is lost.
        const bool agrees = state == "cancelled" ? status == 5
                            : state == "filled"  ? (!withFills || status == 4)
                                                 : status != 5 && status != 4;
        if (!agrees) ++r.lost;
    }
    if (withFills) {
        // Each contract's totals as the stored trades give them.
        std::map<int32_t, std::pair<double, double>> traded;
        for (const Fill& f : fills) {
            if (!userOrders.count(f.order)) continue;
            ++r.fills;
            int stored = 0;
            const ldb_order_info* current = nullptr;
            const orderloop::OrderRows rows = term.Rows(std::strtod(f.order.c_str(), nullptr));
            const std::vector<ldb_order_info> current_fills = rows.Fills();
            for (const ldb_order_info& row : current_fills)
                if (std::to_string(row.fill_number) == f.number) ++stored, current = &row;
            once(stored);
            once(messages(f.order, f.number));
            // A trade the host cancelled or modified: its one outcome shown,
            // and the stored trade as the host keeps it.
            if (f.state == "traded") continue;
            once(messages(kOutcome, f.number));
            if (current == nullptr) continue;
            const bool agrees = f.state == "cancelled" ? current->status == 13
                                                       : current->status == 12 && current->fill_quantity == f.quantityNow;
            if (!agrees) ++r.lost;
        }
        for (const auto& [order, state] : userOrders) {
            (void)state;
            for (const ldb_order_info& row : term.Rows(std::strtod(order.c_str(), nullptr)).Fills()) {
                if (row.status >= 13 && row.status <= 16) continue;  // counts nothing
                auto& [bought, sold] = traded[tokens[order]];
                (row.buy_sell == 1 ? bought : sold) += row.fill_quantity;
            }
        }
        for (const auto& [token, want] : traded) {
            TRDQTYDATA q{};
            term.Helper().GetTradedQuantities(token, &q);
            if (q.bought != want.first || q.sold != want.second) r.totals = false;
        }
    }
    return r;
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
    std::fprintf(stderr, "usage: orderloop-terminal --port PORT --root DIR [--user U] [--orders-only]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string root, user = "1001";
    bool withFills = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (a == "--user" && i + 1 < argc) user = argv[++i];
        else if (a == "--orders-only") withFills = false;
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
    if (term.UploadMasterFiles().token == 0) {
        std::cout << "error the master files were not uploaded" << std::endl;
        return 1;
    }
    term.ConfirmLogon(user.c_str());
    if (!term.WaitForLoggedOn(60000)) {
        std::cout << "error not logged on; boxes: " << orderloop::Terminal::BoxTexts() << std::endl;
        return 1;
    }
    std::cout << "logged on" << std::endl;

    for (;;) {
        testsupport::PumpUntil([] { return false; }, 20);
        std::string line;
        if (!ReadCommand(line)) continue;
        if (line == "quit") break;
        if (line.rfind("check ", 0) == 0) {
            // What is still on its way is stored first: compare until the
            // two agree or the bound passes.
            Result r;
            for (int tries = 0; tries < 80; ++tries) {
                r = Compare(term, line.substr(6), user, withFills);
                if (r.lost == 0 && r.doubled == 0 && r.totals) break;
                testsupport::PumpUntil([] { return false; }, 250);
            }
            std::cout << "checked orders=" << r.orders << " fills=" << r.fills << " lost=" << r.lost
                      << " doubled=" << r.doubled << " totals=" << (r.totals ? "ok" : "off") << std::endl;
        } else if (!line.empty()) {
            std::cout << "error unknown command" << std::endl;
        }
    }
    term.Close();
    return 0;
}
