// The client dialogs' files: the upload file's lines and their checks, the
// ".out" result file beside it, the saved list of the member's clients and
// the client master's binary backup file, each on the records of the
// context's table. The dialog shows what these answer; nothing here touches a
// window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "limits/ClientTable.h"
#include "localdb/records/CommonRecords.h"

class CKorvexDB;

namespace limits {

// One upload line split at its commas, fields upper-cased.
struct UploadFields {
    std::string account, name, participant, pan;
    int commas = 0;
    bool formatError = false;  // no comma, or more than four
    // The result line of a rejected line: ",code" when the line has fewer
    // than four commas, the code right after the line otherwise.
    bool fewerThanFourCommas() const { return commas < 4; }
};

UploadFields SplitUploadLine(const std::string& line);

// Whose clients: the dialog's market (0 CM, 1 CD), its trading member id and
// user id, the database and the table (the client master's or the debarred
// clients').
struct ClientContext {
    int market = 1;
    std::string memberId;
    int32_t userId = 0;
    CKorvexDB* db = nullptr;
    const ClientTable* table = &ClientMasterTable();
};

// Upload error codes, by check.
enum UploadCode : int {
    kUploadAccepted = 0,
    kCodeFormatCm = 1535,
    kCodeFormatCd = 548,
    kCodeBadAccount = 810,
    kCodeAccountCharsCm = 16450,
    kCodeNameCm = 1536,
    kCodeNameCd = 812,
    kCodeBadParticipant = 542,
    kCodePanMissing = 18238,
    kCodeBadPan = 16578,
    kCodeAccountExists = 811,
};

// 0 when the line may be added to the context's table, else the code of the
// first check it fails. Trims the fields' trailing blanks and cuts the name
// to 25 characters.
int ValidateUploadRecord(UploadFields& fields, const ClientContext& context);

// The line the result file holds for a rejected line.
std::string RejectedResultLine(const std::string& line, const UploadFields& fields, int code);

// The result file's name: the upload file's with everything from its last
// '.' replaced by ".out".
std::string ResultFileName(const std::string& uploadPath);

// How an upload ended, for the dialog to tell.
struct UploadOutcome {
    enum Kind { kDone, kCannotCreateResult, kCannotOpenUpload, kBlankFile } kind = kDone;
    int lines = 0;
    int added = 0;
    std::string resultPath;
};

// Reads the upload file line by line, adds every accepted client to the
// context's table and writes
// the result file. The result is written under a temporary name beside it and
// takes its name only when complete, so a failed run leaves no half file.
UploadOutcome UploadClientFile(const std::string& path, const ClientContext& context);

// The record the dialog and the upload store.
ldb_client_info MakeClientRecord(const std::string& account, const std::string& name,
                                 const std::string& participant, const std::string& pan,
                                 const ClientContext& context);

// All the member's records of the context's table in account and name
// order; the search's status (-2 when the table holds no record at all).
int ReadMemberClients(const ClientContext& context, std::vector<ldb_client_info>& out);

// One line of the saved list with its line break (the file's text mode makes
// it CR LF): the four fields padded to 10, 25, 12 and the table's PAN width
// (10, the debarred list's 12), each followed by ","; a longer value is
// written whole.
std::string ListFileLine(const ldb_client_info& client, size_t panWidth = 10);
// true when the file was written with every client of the member.
bool WriteClientListFile(const std::string& path, const ClientContext& context);

// The 48-byte record of the backup file: account, name and participant
// padded with blanks to 10, 25 and 12, and one blank.
constexpr size_t kBackupRecordSize = 48;
std::array<char, kBackupRecordSize> BackupRecord(const ldb_client_info& client);
// "CL" + member id + ".dat" in the folder; empty when the member id is not
// one to five letters or digits (it names a file).
std::string BackupFileName(const std::string& folder, const std::string& memberId);
// Writes the backup file and leaves it read-only; false when it could not
// be created.
bool WriteClientBackupFile(const std::string& path, const ClientContext& context);

// A letter or a digit (ASCII only).
bool IsAlphaNumeric(char c);
bool IsAlphaNumericText(const std::string& text);
// "PAN_EXEMPT", or ten letters and digits.
bool IsValidPan(const std::string& pan);

inline constexpr const char* kPanExempt = "PAN_EXEMPT";
inline constexpr size_t kAccountWidth = 10, kNameWidth = 25, kParticipantWidth = 12, kPanWidth = 10;

}  // namespace limits
