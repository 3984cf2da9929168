/*
 * Moves client records between text files and the local database. An upload goes line by line
 * through splitting, validation and AddClient, while a result file collects the outcome. In the
 * other direction ReadMemberClients feeds both the comma-separated list file and the fixed-width
 * backup file. ClientContext supplies the market, member, user and database to all of these, and
 * the database pointer may be null.
 */
#include "limits/ClientFiles.h"

#include <cctype>
#include <cstring>

#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/TextIds.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/sys/WholeFile.h"
#include "runtime/CUtility.h"

namespace limits {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void TrimBlanks(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

std::string Padded(const std::string& value, size_t width) {
    // A value longer than the width is returned uncut, so the column widths hold only for values
    // that fit.
    return value.size() >= width ? value : value + std::string(width - value.size(), ' ');
}

// The line without its line end (text mode has turned CR LF into LF; a CR
// left by a file written elsewhere goes too).
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

bool IsAlphaNumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An empty text passes, so callers for whom empty is wrong must test that themselves.
bool IsAlphaNumericText(const std::string& text) {
    for (char c : text)
        if (!IsAlphaNumeric(c)) return false;
    return true;
}

bool IsValidPan(const std::string& pan) {
    // Apart from the exempt text, the length must match exactly, neither shorter nor longer.
    return pan == kPanExempt || (pan.size() == kPanWidth && IsAlphaNumericText(pan));
}

UploadFields SplitUploadLine(const std::string& line) {
    UploadFields f;
    for (char c : line)
        if (c == ',') ++f.commas;
    // One to four commas are accepted. The line "ab1,joe,p1" has two and gives AB1, JOE, P1 and an
    // empty pan; a line with none or with five is a format error and its fields stay empty.
    if (f.commas == 0 || f.commas > 4) {
        f.formatError = true;
        return f;
    }
    std::string* parts[] = {&f.account, &f.name, &f.participant, &f.pan};
    size_t part = 0, from = 0;
    // The end of the line counts as a closing comma, hence the <=, so the last field is stored
    // too. After four fields the loop stops, and text behind a fourth comma is ignored.
    for (size_t at = 0; at <= line.size() && part < 4; ++at) {
        if (at == line.size() || line[at] == ',') {
            *parts[part++] = Upper(line.substr(from, at - from));
            from = at + 1;
        }
    }
    return f;
}

// The first failing check decides the code, so the order of the tests is part of the result. The
// fields are trimmed and the name is shortened in place, and the caller builds the client record
// from these changed values.
int ValidateUploadRecord(UploadFields& f, const ClientContext& c) {
    const bool cm = c.market == 0;
    if (f.formatError) return cm ? kCodeFormatCm : kCodeFormatCd;
    TrimBlanks(f.account);
    TrimBlanks(f.name);
    TrimBlanks(f.participant);
    TrimBlanks(f.pan);
    if (f.account == platform::StringText(kTextAccount)) return kCodeBadAccount;
    if (f.account == c.memberId) return kCodeBadAccount;
    if (f.account.empty() || f.account.size() > kAccountWidth || !IsAlphaNumericText(f.account))
        return cm ? kCodeAccountCharsCm : kCodeBadAccount;
    if (f.name.empty()) return cm ? kCodeNameCm : kCodeNameCd;
    // An overlong name is cut, not refused. The cut comes before the character test, so only the
    // part that will be stored is examined.
    if (f.name.size() > kNameWidth) f.name.resize(kNameWidth);
    if (!IsAlphaNumericText(f.name)) return kCodeNameCm;
    if (f.participant.size() > kParticipantWidth) return kCodeBadParticipant;
    if (f.pan.empty()) return kCodePanMissing;
    if (!IsValidPan(f.pan)) return kCodeBadPan;
    // The database is asked only after the text checks have passed. With no database the duplicate
    // test is skipped, but a named participant is refused because it cannot be looked up.
    if (c.db && c.db->IsClientPresent(f.account.c_str(), c.memberId.c_str()) == kLdbExists) return kCodeAccountExists;
    if (!f.participant.empty() &&
        (!c.db || c.db->GetParticpantInfo(c.market, f.participant.c_str(), nullptr) != kLdbOk))
        return kCodeBadParticipant;
    return kUploadAccepted;
}

std::string RejectedResultLine(const std::string& line, const UploadFields& f, int code) {
    // The code becomes a field of its own. A line that already has its fourth comma takes the code
    // directly after its text; a shorter one gets a separating comma first.
    return line + (f.fewerThanFourCommas() ? "," : "") + std::to_string(code);
}

std::string ResultFileName(const std::string& uploadPath) {
    const size_t dot = uploadPath.rfind('.');
    const size_t slash = uploadPath.find_last_of("\\/");
    // A dot counts as an extension only behind the last slash. "C:\in\new.txt" becomes
    // "C:\in\new.out", while "C:\in.old\new" keeps its folder name and becomes
    // "C:\in.old\new.out".
    const bool inName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (inName ? uploadPath.substr(0, dot) : uploadPath) + ".out";
}

ldb_client_info MakeClientRecord(const std::string& account, const std::string& name,
                                 const std::string& participant, const std::string& pan, const ClientContext& c) {
    // The braces zero the whole record, so fields not set here are zero.
    ldb_client_info r{};
    localdb::SetText(r.account_number, account);
    localdb::SetText(r.client_name, name);
    localdb::SetText(r.participant_id, participant);
    localdb::SetText(r.broker_id, c.memberId);
    r.user_id = c.userId;
    localdb::SetText(r.pan, pan);
    return r;
}

UploadOutcome UploadClientFile(const std::string& path, const ClientContext& c) {
    UploadOutcome out;
    out.resultPath = ResultFileName(path);
    const std::string partPath = out.resultPath + ".part";
    // The result is opened before any client is added, so a folder that cannot be written stops
    // the upload with the database untouched. Writing under a ".part" name leaves an earlier
    // result file in place until the new one is complete.
    platform::CrtFilePtr result(platform::FOpen(partPath, "w"));
    if (!result) {
        out.kind = UploadOutcome::kCannotCreateResult;
        return out;
    }
    platform::CrtFilePtr in(platform::FOpen(path, "r"));
    if (!in) {
        result.reset();
        platform::DeleteFile(partPath);
        out.kind = UploadOutcome::kCannotOpenUpload;
        return out;
    }
    bool written = true;
    std::string raw;
    while (CUtility::ReadLine(in.get(), raw) && !raw.empty()) {
        ++out.lines;
        const std::string line = WithoutLineEnd(raw);
        UploadFields f = SplitUploadLine(line);
        const int code = ValidateUploadRecord(f, c);
        if (code != kUploadAccepted) {
            // The write stands left of the && so that it still runs after an earlier failure,
            // while a single failure keeps the flag false to the end.
            written = platform::FPuts((RejectedResultLine(line, f, code) + "\n").c_str(), result.get()) >= 0 && written;
            continue;
        }
        if (c.db && c.db->AddClient(MakeClientRecord(f.account, f.name, f.participant, f.pan, c)) == kLdbOk) {
            ++out.added;
            written = platform::FPuts((line + "\n").c_str(), result.get()) >= 0 && written;
        }
    }
    in.reset();
    // Closing flushes the last buffered text and can itself fail, so its result counts as a write.
    // Both files must be closed before the move, because Windows does not normally rename or
    // replace a file that is held open.
    written = platform::FClose(result.release()) == 0 && written;
    if (!written || !platform::MoveFile(partPath, out.resultPath, true)) {
        platform::DeleteFile(partPath);
        out.kind = UploadOutcome::kCannotCreateResult;
        return out;
    }
    // A blank upload is reported only after the move, so it still leaves an empty result file.
    if (out.lines == 0) out.kind = UploadOutcome::kBlankFile;
    return out;
}

int ReadMemberClients(const ClientContext& c, std::vector<ldb_client_info>& out) {
    out.clear();
    if (!c.db) return kLdbNotFound;
    CLIENT_SEARCH s;
    s.broker_id = c.memberId;
    s.market_index = c.market;
    return c.db->SearchClientDB(s, out);
}

std::string ListFileLine(const ldb_client_info& r) {
    using localdb::FieldText;
    // Every field ends with a comma, the last one too, which makes four in all. That is the most
    // SplitUploadLine accepts, and ValidateUploadRecord trims the padding.
    return Padded(FieldText(r.account_number), kAccountWidth) + "," + Padded(FieldText(r.client_name), kNameWidth) +
           "," + Padded(FieldText(r.participant_id), kParticipantWidth) + "," +
           Padded(FieldText(r.pan), kPanWidth) + ",\n";
}

bool WriteClientListFile(const std::string& path, const ClientContext& c) {
    std::vector<ldb_client_info> clients;
    if (ReadMemberClients(c, clients) == kLdbNotFound && clients.empty()) return false;
    return platform::ReplaceWholeFile(
        path,
        [&](platform::CrtFile* f) {
            bool ok = true;
            for (const ldb_client_info& r : clients) ok = platform::FPuts(ListFileLine(r).c_str(), f) >= 0 && ok;
            return ok;
        },
        "w");
}

// Builds a record of three blank-filled columns without separators or terminators. The put helper
// does not check the array's end, so kBackupRecordSize must cover the sum of the three widths.
std::array<char, kBackupRecordSize> BackupRecord(const ldb_client_info& r) {
    std::array<char, kBackupRecordSize> b;
    b.fill(' ');
    const auto put = [&b](size_t at, const char* field, size_t size, size_t width) {
        // The search for the terminator is bounded by the field's size, so a field filled to its
        // last byte is read no further.
        const size_t n = strnlen(field, size);
        std::memcpy(b.data() + at, field, n < width ? n : width);
    };
    put(0, r.account_number, sizeof r.account_number, kAccountWidth);
    put(kAccountWidth, r.client_name, sizeof r.client_name, kNameWidth);
    put(kAccountWidth + kNameWidth, r.participant_id, sizeof r.participant_id, kParticipantWidth);
    return b;
}

std::string BackupFileName(const std::string& folder, const std::string& memberId) {
    // An id that is empty, longer than five characters or not alphanumeric yields an empty path,
    // which callers must test for. The character rule also keeps slashes and dots out of the file
    // name. Id "123" gives "CL123.dat" in the folder.
    if (memberId.empty() || memberId.size() > 5 || !IsAlphaNumericText(memberId)) return {};
    return folder + "\\CL" + memberId + ".dat";
}

bool WriteClientBackupFile(const std::string& path, const ClientContext& c) {
    std::vector<ldb_client_info> clients;
    ReadMemberClients(c, clients);
    std::string bytes;
    for (const ldb_client_info& r : clients) {
        const auto record = BackupRecord(r);
        // Records follow one another without line ends, so record i, counted from 0, starts at
        // byte i * kBackupRecordSize.
        bytes.append(record.data(), record.size());
    }
    // The finished backup is kept read only, so the attribute has to come off before the file can
    // be replaced. It is set again whether or not the replacement worked, and the return value
    // speaks for the replacement alone.
    if (platform::FileExists(path)) platform::SetReadOnly(path, false);
    const bool ok = platform::ReplaceWholeFile(path, bytes.data(), bytes.size());
    platform::SetReadOnly(path, true);
    return ok;
}

}  // namespace limits
