/*
 * Reads the simulator's control lines and converts prices between decimal text and whole numbers
 * of 10^-7. ParseCommand cuts a line at white space, and once it has the verb it asks RestFrom how
 * many words come before the free text, so that text reaches the command uncut. ParsePrice and
 * PriceText are the two directions of one price format: a positive price written by PriceText
 * reads back as the same number. ControlHelp describes the command forms in words, and nothing
 * ties it to RestFrom, so a verb that gains or loses free text has to be changed in both. The
 * functions keep no state between calls.
 */
#include "sim/Control.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace hostsim {

// The number counts the verb itself, so 2 means the verb and one argument. For "message 1 Trading
// ends early" the words are message and 1, and the text starts at Trading. A verb that takes free
// text but is missing here gets its text cut into args, and the spacing between the words is lost.
size_t RestFrom(const std::string& verb) {
    if (verb == "message" || verb == "history") return 2;      // message STREAM TEXT
    if (verb == "status") return 3;                            // status PHASE TYPE TEXT
    if (verb == "contract-text") return 2;                     // contract-text TOKEN TEXT
    // The text may be absent: "refuse 101 off" has just the three counted words, so off is the
    // second argument and rest stays empty.
    if (verb == "refuse") return 3;                            // refuse USER CODE TEXT
    // The nested command is kept whole as the rest, with its own verb and spacing. "after 500
    // status open 5" gives the argument 500 and the rest "status open 5", which has the form of a
    // complete command line again.
    if (verb == "after") return 2;                             // after MS COMMAND
    if (verb == "every") return 2;                             // every MS COMMAND
    if (verb == "refuse-step") return 3;                       // refuse-step CODE ERROR TEXT
    // Far more words than an ordinary command has, so for other verbs the limit is not reached,
    // every word after the verb lands in args and rest stays empty.
    return 1000;
}

// Walks the line once, one word per round, until the line ends or the free text begins. "status
// open 5 Market is open" gives the verb status, the arguments open and 5, and the rest "Market is
// open". The caller's restFrom must be at least 1, because with 0 the walk stops before the verb
// and the line counts as blank. The command is emptied first, so after a false result nothing of
// an earlier command is left in it.
bool ParseCommand(const std::string& line, Command& cmd, size_t restFrom) {
    cmd = Command{};
    size_t pos = 0;
    std::vector<std::string> words;
    size_t restPos = std::string::npos;
    // The character tests below cast to unsigned char because isspace is undefined for negative
    // values, which a plain char can give for bytes above 127, such as those of UTF-8 text.
    while (pos < line.size()) {
        while (pos < line.size() && isspace(static_cast<unsigned char>(line[pos]))) ++pos;
        // Blanks at the end of the line bring the position here with nothing left to cut. Without
        // this test an empty word would be added.
        if (pos >= line.size()) break;
        // Tested after the blanks are skipped and before the next word is cut, so the rest begins
        // at its first visible character. Spacing inside it survives: two blanks between words of
        // a message stay two blanks.
        if (words.size() == restFrom) {
            restPos = pos;
            break;
        }
        size_t end = pos;
        while (end < line.size() && !isspace(static_cast<unsigned char>(line[end]))) ++end;
        words.push_back(line.substr(pos, end - pos));
        // The limit depends on the verb, so it can be set only after the first word. Taking the
        // smaller number lets the verb bring the start of the text forward but not push it past
        // what the caller asked for: a caller's 1000 becomes 2 for message, while a caller's 1
        // stays 1.
        if (words.size() == 1) restFrom = std::min(restFrom, RestFrom(words[0]));
        pos = end;
    }
    // A stored word has at least one character, so its first character can be read once the list
    // is known not to be empty. Just the first word is tested: "#note" and "# note" are comments,
    // but a # further along the line is ordinary text.
    if (words.empty() || words[0][0] == '#') return false;
    cmd.verb = words[0];
    cmd.args.assign(words.begin() + 1, words.end());
    // The position is set only when a character of free text was found, so a line that ends right
    // after its counted words leaves rest empty.
    if (restPos != std::string::npos) {
        cmd.rest = line.substr(restPos);
        // Words lose a carriage return with the other white space, but the rest is taken to the
        // end of the line. The return of a CR LF line ending has to be removed here or it would
        // become part of the message text.
        while (!cmd.rest.empty() && (cmd.rest.back() == '\r' || cmd.rest.back() == '\n' || cmd.rest.back() == ' '))
            cmd.rest.pop_back();
    }
    return true;
}

// Splits the number at 10^7 into whole part and decimals, and pads the decimals with zeros on the
// left. 832525000 gives 83 and 2525000, written as 83.2525, and 10050000 gives 1.0050, where a
// missing pad would turn the price into 1.50.
std::string PriceText(int32_t hostUnits) {
    char buf[32];
    // True when the last three of the seven decimals are zero, so the short form loses nothing.
    // 832525000 is written as 83.2525, but 832525001 needs all seven and becomes 83.2525001.
    bool four = hostUnits % 1000 == 0;
    std::snprintf(buf, sizeof buf, four ? "%d.%04d" : "%d.%07d", hostUnits / 10000000,
                  four ? (hostUnits % 10000000) / 1000 : hostUnits % 10000000);
    return buf;
}

// Collects the digits before and after the point as two whole numbers, so no floating point
// rounding can enter a price. "83", "83." and ".5" are accepted; a sign, a blank, an exponent or
// an empty text is refused. The output is written only on success, so a caller's earlier value
// survives a refused text.
bool ParsePrice(const std::string& text, int32_t& hostUnits) {
    int64_t whole = 0, frac = 0;
    int decimals = 0;
    bool dot = false, digits = false;
    for (char c : text) {
        // A second point fails this test, is not a digit either, and so ends in the refusal below.
        if (c == '.' && !dot) {
            dot = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (dot) {
                // An eighth decimal cannot be held in units of 10^-7. It is refused and not
                // rounded, even when it is a zero.
                if (++decimals > 7) return false;
                frac = frac * 10 + (c - '0');
            } else {
                whole = whole * 10 + (c - '0');
                // The largest 32-bit number is 2147483647, or 214.7483647 as a price, so a whole
                // part of 215 cannot fit. Testing at each digit also keeps a very long run of
                // digits from overflowing the sum.
                if (whole > 214) return false;
            }
        } else {
            return false;
        }
    }
    while (decimals++ < 7) frac *= 10;
    // The loop above has filled the decimals up to seven places. "83.2525" has 2525 after four
    // decimals, three more steps make 2525000, and with the whole part the result is 832525000.
    // The sum is made in 64 bits because 214.9999999 passes the test of the whole part but gives
    // 2149999999, which is past 32 bits.
    int64_t v = whole * 10000000 + frac;
    // Refuses a text without digits, such as a lone point, a price of zero such as 0.00, and the
    // range from 214.7483648 to 214.9999999 that the earlier test lets through.
    if (!digits || v <= 0 || v > INT32_MAX) return false;
    hostUnits = int32_t(v);
    return true;
}

// Returns one string literal joined from adjacent pieces, so the caller must not free or change it
// and it stays valid for the whole run. Each piece has to end with its own line break, or two
// lines of the help run together. The command names start in the third column and the descriptions
// line up further right.
const char* ControlHelp() {
    return "commands:\n"
           "  message STREAM TEXT        send a general message (6501) to logged-on terminals; kept for downloads\n"
           "  history STREAM TEXT        keep a general message for downloads without sending it\n"
           "  send STREAM HEX            send a whole host message given in hex; kept for downloads\n"
           "  price TOKEN [PRICE] [bid=P] [ask=P] [bidqty=N] [askqty=N] [volume=N] [high=P] [low=P] [close=P]\n"
           "        [status=N] [oi=N] [hold|moving] [mark|nomark]\n"
           "                             set a contract's or asset's values (prices such as 83.2525); hold keeps\n"
           "                             the feed from moving it until moving; mark flags its snap quote (1121);\n"
           "                             'price TOKEN' alone shows them\n"
           "  quote-reply-error TOKEN CODE|off   answer the token's quote requests (1130) with error CODE\n"
           "  picture_records N          contracts in each market picture (1-4)\n"
           "  feed_codes LIST|none       the codes that take turns beside the pictures (7200 7201 7202 7130 7211\n"
           "                             7213 7214 7215 7216; default 7200 7213 7214 7213)\n"
           "  feed_tokens A,B,...|all    the contracts the pictures cycle through\n"
           "  status open|close|preopen|postclose TYPE [TEXT]\n"
           "                             move market type TYPE (5 = all) to that phase and broadcast it (6511,\n"
           "                             6521, 6531, 6522); orders are taken only while it is open\n"
           "  band TOKEN [LOW HIGH]      set (or show) a contract's day band; orders outside it are refused\n"
           "  suspend TOKEN on|off       suspend a contract in the normal market (status 3) or lift it\n"
           "  contract-text TOKEN TEXT   broadcast a contract text (6581)\n"
           "  fault gap|digest|split|drop|bad-block|broadcast-count|download-stall|x25-clear\n"
           "                             inject one fault\n"
           "  fault drop-after N         close every connection after the next N messages\n"
           "  fault record-count CODE    the next 7201, 7202, 7208, 7130, 1201 or 7326 names one record more than\n"
           "                             it holds\n"
           "  fault duplicate [2222]     send the next confirmation (or trade) twice, under two sequence numbers\n"
           "  fault short                cut the next confirmation below its layout (length field matching)\n"
           "  fault unknown-order        the next confirmation names an order number never given\n"
           "  fault overcount CODE N     the next 1041, 1031 or 1061 names N records in its counts, bytes unchanged\n"
           "  quote TOKEN buy|sell QTY PRICE|ato [member=M] [trader=N] [aon] [minfill=N]   a resting order of another member\n"
           "                             (ato: at the open, kept out of the matching)\n"
           "  depth TOKEN                the contract's depth as its last 7208 or 7200 carried it: update, volume, five\n"
           "                             levels and orders a side (bid0=QTY,PRICE,ORDERS, buyorder0=TRADER,QTY,\n"
           "                             PRICE,TERMS,MINFILL), totalbuy, totalsell\n"
           "  asset-depth ASSET buy|sell LEVEL COUNT PRICE YIELD QTY   one level (0 best, to 4) of the asset's\n"
           "                             book that its 7214 carries from then on (else the levels are generated)\n"
           "  portfolios [USER] [error=E]   send the exchange-defined portfolios (1776) again (or one refusal);\n"
           "                             the host also sends them on its own after a logon's download of every\n"
           "                             stream (no request asks for them)\n"
           "  portfolio NAME add|delete TOKEN   change a portfolio and send its one-entry 1776 now\n"
           "  asset TOKEN [instrument=NAME]   the instrument name of the asset's 7213 (default its name), which\n"
           "                             sets the units of its prices (INSTRA 10 ... INSTRF 1000000, else 10^7)\n"
           "  depth-feed TOKENS RATE SECONDS [stamp=volume] [compress=no]   RATE changes a second of resting\n"
           "                             orders of member DEPTH over TOKENS (A,B,... or a count of the first\n"
           "                             futures), each sent as a 7208; 'ok depth-feed N' after the last\n"
           "  depth-feed stop            end a running depth-change feed\n"
           "  fill ORDERNO QTY [PRICE]   fill an order against a counterparty (all legs of a multi-leg order)\n"
           "  cancel ORDERNO [error=E] [exchange]   cancel an order (2075; 'C' at 46 with exchange)\n"
           "  syscancel ORDERNO ERROR    cancel an order by the system (9002)\n"
           "  reject CODE ERROR [reason=R] [count=N] [text=T]   refuse the next N requests of CODE (order side,\n"
           "                             or an inquiry: 1000, 1010, 1020, 1680-1688, 1771, 1050,\n"
           "                             1070, 1090, 1100, 1120, 1170,\n"
           "                             1040, 1030, 1060, 1140; the administration's 5116-5135, 5254,\n"
           "                             5277, 5298, 5302-5322, 5427, 5584, 5716-5771)\n"
           "  reject 1022|1240 ERROR [text=T]   refuse the next spread depth (1023 with ERROR, zero body) or spread\n"
           "                             outstanding orders inquiry (1241 with ERROR and the text)\n"
           "  position USER TOKEN QTY VALUE   the user's carried position (value in rupees), which a 1771 with\n"
           "                             'Y' at 67 adds to the fills\n"
           "  netpos USER [cumulative]   the user's net positions as 1772 gives them: 'netpos TOKEN QTY VALUE'\n"
           "                             lines (value in rupees, four decimals), then 'ok netpos N'\n"
           "  np_page_records N          net positions per 1772 page (1-59; default 20)\n"
           "  auction NUMBER TOKEN buy|sell [settlement=N] [competitor=SEC] [solicitor=SEC]   set up an auction\n"
           "  auction-status NUMBER CODE  set an auction's status (1-7) and broadcast it in a 6581\n"
           "  movement TOKEN             the token's market movement as 1101 gives it: 'movement KIND N BUY SELL\n"
           "                             TRADED HIGH LOW LAST OI CHANGE' lines, then 'ok movement N'\n"
           "  outage [USER]              outage start (5294); the users' orders leave the book\n"
           "  trade-cancel FILLNO approve|reject [by=exchange]   answer a trade cancellation (5561, 2282 / 2286)\n"
           "  trade-modify FILLNO approve|reject [qty=Q] [account=A] [participant=P] [pan=N] [oc=C] [by=exchange]\n"
           "                             answer a trade modification (5566, 2287 / 2288)\n"
           "  trade-request FILLNO cancel|modify   a counterparty's trade request (5442 / 5447)\n"
           "  burst N [user=U] [token=T] [side=buy|sell|mix] [accounts=A,B,...] [spread=T2]\n"
           "                             N confirmations of orders from another workstation; 'ok burst N' at the end\n"
           "  book                       counts of the order book\n"
           "  book dump FILE             write every order and fill to FILE\n"
           "  last-request [CODE]        the last decoded order-side request as name=value pairs\n"
           "  offline                    the latest offline batch (9020): 'ok running=0|1 batches=N delay=D\n"
           "                             entries=E answered=A refused=R last_count=C min_gap_ms=G'\n"
           "  offline_delay N            the delay (0-65535 s) that 9021 gives for the next batches\n"
           "  hold CODE on|off|after=N   keep back the replies and confirmations of the entries of CODE (from\n"
           "                             the N+1th answered on); off sends them in order\n"
           "  reject 9020 ERROR [text=T]  answer the next offline batch start with a 9021 of ERROR and delay 0\n"
           "  giveup FILLNO [participant=P]   give a fill up to a participant (default PART00000001): 4508 to the\n"
           "                             member's users; pending until 4500, 4503 or 4513 answers it\n"
           "  giveup-refuse 4500|4503 ERROR [text=T]   answer the next approval or rejection with its 4511 or\n"
           "                             4512 of ERROR and the text\n"
           "  giveups                    the give-ups: 'giveup FILL ORDER PARTICIPANT P|A|R' lines, then 'ok N'\n"
           "  expl REQNO entry|modify|cancel [kind=E|P] [by=exchange|clearing|trader] [qty=N] [token=T]\n"
           "        [account=A] [pro|cli] [dont] [remarks=T] [participant=P] [error=E] [user=U]\n"
           "                             one step of an exercise or position-liquidation request: its reply\n"
           "                             (4001, 4006, 4009), then its confirmation (4002, 4007, 4010); error=E: the\n"
           "                             confirmation alone, with E\n"
           "  requests CODE | requests clear   the 5440, 5445, 4500, 4503 or 4513 requests received: 'request\n"
           "                             CODE ...' lines, then 'ok N'\n"
           "  member-type USER N         the member type (1-4) the user's next logon replies carry at 202\n"
           "  listen on|off              accept or refuse new connections\n"
           "  refuse USER CODE [TEXT]    refuse the user's logons with an error code; 'refuse USER off' ends it\n"
           "  expire USER                the user's password has expired\n"
           "  short USER on|off          answer the user's logons with the short reply (16004)\n"
           "  blocks on|off              pack the logon updates into compressed 7777 blocks\n"
           "  rate N                     broadcast N datagrams per second (0 = only the idle datagram)\n"
           "  broadcast                  send one datagram now\n"
           "  invite N                   send an invitation of N frames to every connection\n"
           "  dump FILE                  write the transcript of every frame and datagram to FILE\n"
           "  after MS COMMAND           run COMMAND MS milliseconds from now\n"
           "  every MS COMMAND           run COMMAND every MS milliseconds\n"
           "  emit CODE [stream=N] [via=tcp|x25|udp|all] [error=E] [keep] [name=value ...]\n"
           "                             send one host message of CODE, its fields from the master data unless\n"
           "                             named; text= takes the rest of the line; keep also keeps it for downloads;\n"
           "                             order=N or fill=N starts from a booked order or fill, for its users\n"
           "                             7208, 7200, 7201, 7202, 7215, 7216 take tokens=A,B,..., 7211 pair=A,B, 7130,\n"
           "                             7213, 7214 asset=T; compress=yes packs them in their datagram\n"
           "                             7202 takes volume=V price=P: the fill of every record (default none)\n"
           "                             7211 takes reversed: the pair's tokens in the other order\n"
           "  emit 1201 [values=TIME:VALUE,...] [error=E text=T] [market=0|1] [via=tcp|bcast]\n"
           "                             main index values (default: the next ten of the host's walk, a minute\n"
           "                             apart, ending now); error: the error text at 52 (market 0) or 54\n"
           "  emit 7326 [entries=NAME:SHORT:C:N,...]   the index names' broadcast map (default the master's)\n"
           "  emit-all [via=...]         send one message of every code emit knows (but 1201 and 7326)\n"
           "  assume_logon USER|off      every connection counts as logged on as USER\n"
           "  refuse-step CODE ERROR [TEXT]  the next 1601, 1111, 5134 or 5327 carries ERROR and TEXT\n"
           "  download_inclusive yes|no  a download also sends the message numbered like its start\n"
           "  download_pause MS          pause between the 7021s of a download (and before its 7031)\n"
           "  ldb_alternate_codes yes|no send contract and spread updates as 7340 and 7341\n"
           "  report_entries N           entries a report record holds (1-100; never past 512 bytes a record)\n"
           "  report_miscount CODE       the next report of CODE: its trailer counts one record more\n"
           "  report_overcount CODE      the next report of CODE: a data record names two entries more\n"
           "  report_oversize CODE       the next report of CODE: its header has 1100 bytes, past 512\n"
           "  report_stall               the host does not clear the next report call after its last echo\n"
           "  bhav ms|interim|index|spread|cm [rows=N] [final=yes|no] [section=N]\n"
           "                             broadcast a bhav copy (1833, 1062, 1836, 1862, the 448-byte 1833), each\n"
           "                             record in a datagram of its own; a 'D' after section rows (default half)\n"
           "  bhav outage start|end      broadcast the segment's outage notice (5294, 1 or 0 at 42)\n"
           "  index_inquiry Y|N          the logon reply's index-inquiry flag (byte 199), from the next logon\n"
           "  index_inquiry_value N      the 16-bit value of the 7205 that follows each 1073 (default 1)\n"
           "  position_service yes|no    1601 says the host serves positions (flags byte 98 bit 0x80), from the next logon\n"
           "  snap_time SECONDS          the snap-quote display time of 1601 (66; default 30), from the next logon\n"
           "  strict on|off              close a terminal's link on a framing fault (on) or only log it (off)\n"
           "  faults                     the number of framing faults of terminals so far\n"
           "  x25 on|off                 accept or clear new X.25 call requests\n"
           "  quit                       stop the simulator\n";
}

}  // namespace hostsim
