#include "app/ShellMenus.h"

#include <mutex>

#include "platform/display/Keys.h"

namespace shell {

namespace {

constexpr BYTE V = FVIRTKEY | FNOINVERT;
constexpr BYTE C = FCONTROL, S = FSHIFT, A = FALT;
constexpr UINT F(int n) { return VK_F1 + static_cast<UINT>(n - 1); }

ACCEL Key(BYTE mods, UINT key, UINT cmd) {
    return ACCEL{static_cast<BYTE>(V | mods), static_cast<WORD>(key), static_cast<WORD>(cmd)};
}

std::vector<ACCEL> BuildKeys() {
    return {
        // Inquiries and depth.
        Key(0, F(5), 7001), Key(0, F(6), 7002), Key(0, F(11), 7004), Key(S, F(11), 7005), Key(0, F(9), 7006),
        Key(0, F(3), 7012), Key(0, F(7), 7014), Key(0, F(8), 7015), Key(C, F(7), 32789), Key(C, F(11), 32818),
        Key(A, F(2), 32821), Key(C | S, F(6), 32874), Key(C | A, F(6), 32876), Key(C | S, F(7), 32879),
        // Orders and trades.
        Key(0, F(1), 7008), Key(0, VK_ADD, 7008), Key(0, F(2), 7009), Key(0, VK_SUBTRACT, 32853),
        Key(S, F(2), 7010), Key(S, F(1), 7011), Key(S, F(5), 32812), Key(S, F(4), 32813), Key(S, F(3), 32822),
        Key(S, F(12), 7013), Key(C, F(8), 32823), Key(C, F(3), 7024),
        // Modal dialogs.
        Key(S, F(10), 7003), Key(A, F(6), 7016), Key(A, F(8), 32786), Key(C | S, 'M', 32808), Key(C, 'E', 32809),
        Key(C, 'L', 32828), Key(C, 'G', 32829), Key(C | S, 'O', 32834), Key(C | S, 'R', 32848),
        Key(C | S, 'D', 32859), Key(S, F(6), 32869), Key(C | S, 'T', 32872), Key(C | S, 'E', 32877),
        Key(C | S, 'U', 32878), Key(C, 'K', 32881), Key(C | S, 'K', 32882), Key(C | S, 'N', 222),
        Key(C | S, 'B', 256), Key(C | S, 'H', 251),
        // Single tool windows.
        Key(C, VK_NEXT, 32807), Key(C, 'F', 32815), Key(C, 'O', 32816), Key(S, F(9), 32817), Key(C | S, 'W', 32885),
        Key(C | S, 'X', 32868), Key(C | S, 'L', 32835), Key(C | S, 'Y', 32875), Key(C, 'Y', 32884),
        Key(S, VK_PRIOR, 32870), Key(C | S, 'V', 32871), Key(C, VK_PRIOR, 7025), Key(C, 'S', 32819),
        Key(S, F(7), 7019), Key(C, F(12), 32851), Key(C | S, 'A', 208), Key(C, F(9), 32788), Key(A, F(7), 7017),
        Key(C | S, 'S', 32860),
        // Frame, layout and forwarded commands.
        Key(C, VK_SPACE, 32771), Key(A, F(1), 7026), Key(0, F(4), 7007), Key(S, F(8), 32805), Key(A, F(5), 32806),
        Key(C, 'M', 32780), Key(C, 'Q', 32782), Key(C, 'I', 32827), Key(C, F(10), 32787), Key(0, F(10), 32791),
        Key(C | S, 'F', 32790), Key(S, 'F', 32836), Key(C, VK_TAB, 32841),
        // Switches.
        Key(C, 'P', 32850), Key(C, 'D', 32852), Key(C | S, 'C', 32856), Key(C | S, 'P', 32858),
        Key(C | S, 'I', 32864), Key(C | S, 'G', 32865),
        // Messages only, and the keys that are accepted and ignored.
        Key(A, F(9), 32843), Key(A, F(10), 32843), Key(A, F(11), 32843), Key(A, F(12), 32843),
        Key(A, VK_SPACE, 32843), Key(S, 'R', 32838), Key(A, F(3), 7020), Key(C, F(4), 7021), Key(C, F(6), 7022),
        Key(C, F(1), 7023), Key(S, 'L', 32778), Key(C, 'W', 32781), Key(A, VK_PRIOR, 32792),
        Key(C | A | S, 'T', 32831), Key(C, F(2), 32837),
        // The frame's own.
        Key(A, F(4), 32803), Key(C, 'R', 32820), Key(C, 'T', 32804), Key(A, 'Q', 32833),
    };
}

struct Item {
    UINT id;
    const char* text;
};

MenuTemplateItem Popup(const char* text, std::initializer_list<Item> items) {
    MenuTemplateItem popup;
    popup.flags = MF_POPUP;
    popup.text = text;
    for (const Item& it : items) {
        MenuTemplateItem entry;
        if (it.id == 0) {
            entry.flags = MF_SEPARATOR;
        } else {
            entry.id = it.id;
            entry.text = it.text;
            // The first key of the command, shown after a tab.
            for (const ACCEL& key : GetLoggedOnKeys())
                if (key.cmd == it.id) {
                    entry.text += "\t" + KeyText(key);
                    break;
                }
        }
        popup.items.push_back(std::move(entry));
    }
    return popup;
}

std::vector<MenuTemplateItem> BuildMainMenu() {
    return {
        Popup("&Market", {{7007, "Market &Watch"}, {7001, "Market By &Order"}, {7002, "Market By &Price "},
                          {32789, "&Spread MBP"}, {32874, "Market By Aggregate"}, {32876, "91 Day TBill MBP"},
                          {32879, "Options Chain"}, {7006, "Snap &Quote"}, {0, nullptr},
                          {32805, "&Contract Descriptor"}, {32806, "So&rt Market Watch"},
                          {7003, "Mar&ket Movement"}, {32819, "Acti&ve Security List"}, {7019, "&Security List"},
                          {32851, "Spread &Combination List"}, {208, "Asset L&ist"}, {32788, "Short &Descriptor"},
                          {32807, "DBSnapS&hot"}, {32786, "&Ticker Selection"}}),
        Popup("&Inquiry", {{7004, "Market &Inquiry"}, {7005, "&Auction Inquiry"}, {7012, "&Outstanding Orders"},
                           {32818, "Sp&read Outstanding Orders"}, {7014, "Activity &Log"},
                           {32821, "Spread Activit&y Log"}, {7015, "Pre&vious Trades"}, {7013, "Ord&er Status"},
                           {32823, "Spre&ad Order Status"}, {0, nullptr}, {7016, "Net &Position"},
                           {32877, "&Portfolio Monitor"}, {222, "Trade Mod / COL / Trade Cxl Status"}}),
        Popup("&Transaction",
              {{7008, "&Buy Order Entry"}, {7009, "&Sell Order Entry"}, {7010, "Order &Modification "},
               {7011, "Order &Cancellation"}, {32822, "Q&uick Order Cancellation"}, {7024, "S&pread Order"},
               {0, nullptr}, {32812, "Tra&de Modification "}, {32813, "&Trade Cancellation "},
               {32869, "Multiple Trade Cxl/ Mod"}, {256, "Bulk Trade Modification"}, {251, "Bulk Trade Cancellation"},
               {32829, "&Give Up Trades"}, {0, nullptr}, {32817, "Offline Order Entr&y"},
               {32885, "Closeout Offline Order Entry"}, {32868, "Closeout Order E&ntry"}, {0, nullptr},
               {32881, "&Kill Switch"}, {32882, "Trading Member Kill S&witch"}}),
        Popup("&Dialogs", {{32809, "Order &Entry Default"}, {32808, "Client M&aster"},
                           {32859, "Debarred Clie&nt Master"}, {32834, "Order Li&mits"},
                           {32835, "User/&BranchLimits"}, {0, nullptr}, {32848, "&Reset User ID"},
                           {32872, "Reset Password"}, {32878, "Unlock User"}, {32828, "&Auto-lock Interval"}}),
        Popup("Mi&scellaneous", {{32780, "&Menu Bar"}, {32782, "CD Tic&ker"}, {32827, "Asse&t Window"},
                                 {32791, "&Message Window"}, {32787, "&Full Message Window"},
                                 {32790, "On&line Filter"}, {32836, "&Offline Filter"}, {0, nullptr},
                                 {32803, "Log&out"}}),
        Popup("R&eport", {{32820, "&Report Reprint"}, {32815, "O&ffLine Print"}, {32816, "&Online Print"}}),
        Popup("Too&ls", {{32771, "&Sys Config"}, {7025, "Options Calculator"}, {32870, "Advanced Option Calculator"},
                         {32871, "Volatility and Interest Rates"}, {32875, "Yield Calculato&r"}, {32839, "Price &Alerts..."},
                         {32884, "Future Price/Yield Calculator"}, {32860, "&Graphs and Charting Tool"},
                         {7017, "Online Back&up "}, {0, nullptr}, {32850, "&Disable Inquiry"},
                         {32852, "&Ord Entry Default From Market Watch"},
                         {32856, "&Enable Warning Check for Ord Entry/Mod/Cxl"}, {32858, "Limit Price &Focus"},
                         {32864, "Enable Implied &Volatility"}, {32865, "Enable Option &Greeks"}}),
        Popup("&Help", {{7026, "&Help"}, {32798, "&About"}}),
    };
}

}  // namespace

const std::vector<ACCEL>& GetLoggedOnKeys() {
    static const std::vector<ACCEL> keys = BuildKeys();
    return keys;
}

std::string KeyText(const ACCEL& key) {
    std::string text;
    if (key.fVirt & FCONTROL) text += "Ctrl+";
    if (key.fVirt & FALT) text += "Alt+";
    if (key.fVirt & FSHIFT) text += "Shift+";
    const UINT k = key.key;
    if (k >= VK_F1 && k <= VK_F1 + 11) return text + "F" + std::to_string(k - VK_F1 + 1);
    switch (k) {
        case VK_ADD: return text + "Num +";
        case VK_SUBTRACT: return text + "Num -";
        case VK_PRIOR: return text + "PgUp";
        case VK_NEXT: return text + "PgDn";
        case VK_SPACE: return text + "Space";
        case VK_TAB: return text + "Tab";
        default: return text + static_cast<char>(k);
    }
}

void RegisterShellResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::controls::RegisterAcceleratorResource(kLoggedOnAccelerators, GetLoggedOnKeys());
        platform::controls::RegisterMenuResource(kMainMenu, BuildMainMenu());
        MenuTemplateItem manual{MF_STRING, 32786, "&Manual", {}};
        MenuTemplateItem automatic{MF_STRING, 32785, "&Automatic", {}};
        platform::controls::RegisterMenuResource(kTickerMenu, {MenuTemplateItem{MF_POPUP, 0, "Ticker", {manual, automatic}}});
    });
}

}  // namespace shell
