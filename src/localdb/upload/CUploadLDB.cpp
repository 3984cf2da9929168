#include "localdb/upload/CUploadLDB.h"

#include <cstring>
#include <ctime>

#include "localdb/upload/MasterLineParser.h"
#include "localdb/upload/MasterLineReader.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/window/MessageBox.h"

namespace {

const char kHeaderTag[] = "VRANCD";
const char kStars[] = "*************************************************************";
static_assert(sizeof(kStars) == 62);

void ErrorBox(const std::string& text, const char* caption) {
    MessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

bool FlagOk(char c) { return c == 'Y' || c == 'N' || c == ' '; }

// A lookup answers 0 (found) or -1/-2 (not found); anything else failed.
bool Acceptable(int r) { return r == 0 || r == -1 || r == -2; }

// A writer answers 0 when its record was written or left as it was; every
// other answer (a negated engine status, a refused lock) is a record lost.
bool Written(int r) { return r == 0; }

// A master file's records are written in batches, each one transaction and
// one commit, rather than one synced transaction per record. A crash in the
// middle leaves the batches committed before it; the next upload of the file
// repairs the rest (lines already stored with the same update time are left
// as they are, missing ones are added).
class RecordBatches {
public:
    static constexpr int kRecords = 25000;
    explicit RecordBatches(MasterUploadTarget& target) : target_(target) { open_ = target_.BeginBatch() == 0; }
    // An early return commits what was written, as the upload did record by record.
    ~RecordBatches() { Close(); }
    RecordBatches(const RecordBatches&) = delete;
    RecordBatches& operator=(const RecordBatches&) = delete;
    // After each record written: false when a batch did not commit.
    bool Next() {
        if (++count_ % kRecords != 0) return true;
        const bool ok = Close();
        open_ = ok && target_.BeginBatch() == 0;
        return ok;
    }
    bool Close() {
        if (!open_) return true;
        open_ = false;
        return target_.EndBatch() == 0;
    }
    // Ends the batch early and opens the next: false when it did not commit.
    bool Cut() {
        count_ = 0;
        const bool ok = Close();
        open_ = ok && target_.BeginBatch() == 0;
        return ok;
    }

private:
    MasterUploadTarget& target_;
    bool open_ = false;
    int count_ = 0;
};

}  // namespace

struct CUploadLDB::FileTexts {
    const char* openLog;
    const char* openAborted;  // "Program Aborted" with or without its blank
    const char* openBox;      // null: no box
    const char* openCaption;
    bool openBoxPath;
    const char* emptyLog;
    const char* emptyBox;
    const char* caption;
    bool emptyBoxPath;
    const char* editionLog;
    const char* editionBox;
    const char* start;
    const char* completion;
};

namespace {

const char kParticipantFile[] = "cd_participant.txt";
const char kContractFile[] = "cd_contract.txt";
const char kSpdFile[] = "cd_spd_contract.txt";
const char kCombFile[] = "cd_comb_contract.txt";

}  // namespace

CUploadLDB::CUploadLDB(MasterUploadTarget& target, char logDrive) : m_target(target), m_drive(logDrive) {
    m_logPath = FilePath("QCDldbUpdate.out");
    m_log = platform::FOpen(m_logPath, "w");
    if (!m_log)
        AfxMessageBox(("Could not open Output File of " + m_logPath).c_str(), MB_OK);
    else
        platform::FSeek(m_log, 0, SEEK_END);
}

CUploadLDB::~CUploadLDB() {
    if (m_log) platform::FClose(m_log);
}

std::string CUploadLDB::FilePath(const char* name) const { return std::string(1, m_drive) + ":\\" + name; }

bool CUploadLDB::FileExists(const char* name) const {
    platform::CrtFile* f = platform::FOpen(FilePath(name), "r");
    if (!f) return false;
    platform::FClose(f);
    return true;
}

void CUploadLDB::Log(const std::string& text) {
    // Without a log the upload still runs; its texts are dropped.
    if (m_log) platform::FPuts(text.c_str(), m_log);
}

std::string CUploadLDB::Date() {
    std::tm now{};
    if (!platform::LocalExchangeTimeNow(now)) return "00/00/00";
    char text[16];
    snprintf(text, sizeof text, "%02d/%02d/%02d", (now.tm_mon + 1) % 100, now.tm_mday % 100, now.tm_year % 100);
    return text;
}

int CUploadLDB::ParseParticipantLine(std::string_view line, PARTICIPANT_FILE_LINE* out) {
    return masterline::ParseLine(masterline::ParticipantLayout(), line, reinterpret_cast<char*>(out)) ? 1 : 0;
}
int CUploadLDB::ParseContractLine(std::string_view line, CONTRACT_FILE_LINE* out) {
    return masterline::ParseLine(masterline::ContractLayout(), line, out->bytes) ? 1 : 0;
}
int CUploadLDB::ParseSpdContractLine(std::string_view line, SPDCONTRACT_FILE_LINE* out) {
    return masterline::ParseLine(masterline::SpdContractLayout(), line, out->bytes) ? 1 : 0;
}
int CUploadLDB::ParseCrossCurrContractLine(std::string_view line, CROSSCURR_FILE_LINE* out) {
    return masterline::ParseLine(masterline::CrossCurrLayout(), line, out->bytes) ? 1 : 0;
}

std::unique_ptr<MasterLineReader> CUploadLDB::OpenMasterFile(const char* name, const FileTexts& t, bool clearFirst,
                                                             const std::function<void()>& clear) {
    m_filePath = FilePath(name);
    platform::CrtFilePtr file(platform::FOpen(m_filePath, "rb"));
    if (!file) {
        Log(std::string(t.openLog) + m_filePath + t.openAborted + Date());
        if (t.openBox) ErrorBox(t.openBoxPath ? t.openBox + m_filePath : std::string(t.openBox), t.openCaption);
        return nullptr;
    }
    auto f = std::make_unique<MasterLineReader>(std::move(file));
    std::string_view first;
    if (!f->Next(first)) {
        Log(t.emptyLog + m_filePath);
        ErrorBox(t.emptyBoxPath ? t.emptyBox + m_filePath : std::string(t.emptyBox), t.caption);
        return nullptr;
    }
    memset(m_header, 0, sizeof m_header);
    memcpy(m_header, first.data(), first.size() < 6 ? first.size() : 6);
    if (strcmp(m_header, kHeaderTag) != 0) {
        Log("\n" + m_filePath + t.editionLog + "Program Aborted " + Date());
        ErrorBox(t.emptyBoxPath ? t.editionBox + m_filePath : std::string(t.editionBox), t.caption);
        return nullptr;
    }
    if (clearFirst) clear();
    Log(t.start + Date() + "\n" + kStars + "\n");
    return f;
}

int CUploadLDB::WriteFailed(const char* family, const char* caption) {
    Log(std::string("Error in Updating the  Database of ") + family + ".Program Aborted.");
    ErrorBox("Error in Updating the Database", caption);
    return 0;
}

void CUploadLDB::Finish(const FileTexts& t, bool programOver) {
    Log(std::string("\n") + kStars + "\n" + t.completion + Date() + "\n" + kStars + "\n");
    if (programOver) Log("Program Over\n");
}

namespace {

const CUploadLDB::FileTexts kParticipantTexts = {
    "\nCould not open participant file \n", "Program Aborted ", "Unable to Open participant File ", "VranCD", true,
    "\n Invalid or corrupt participant File ", "Invalid or corrupt CD participant File ", "VranCD", true,
    " file is not for VRANCD \n", "Invalid or corrupt CD participant File ",
    "\n CD Participant Updation Started at on ", "UPDATION OF CD PARTICIPANT FILE COMPLETED SUCCESSFULLY. "};
const CUploadLDB::FileTexts kContractTexts = {
    "\nCould not open contract.txt file \n", "Program Aborted", "Unable to Open contract.txt File", "VRAN-FXD", false,
    "\n Invalid or corrupt contract.txt File ", "Invalid or corrupt contract.txt File", "VRAN-FXD", false,
    " file is not for VRANCD \n", "Invalid or corrupt contract.txt File", "\nContract Updation Started at on ",
    "UPDATION OF CONTRACT FILE COMPLETED SUCCESSFULLY. "};
const CUploadLDB::FileTexts kSpdTexts = {
    "\nCould not open cd_spd_contract.txt file \n", "Program Aborted", nullptr, nullptr, false,
    "\n Invalid or corrupt cd_spd_contract.txt File ", "Invalid or corrupt cd_spd_contract.txt File", "Vran-FXD", false,
    " file is not for Vran-FXD \n", "Invalid or corrupt cd_spd_contract.txt File",
    "\nSpread Contract Updation Started at on ", "UPDATION OF SPREAD CONTRACT FILE COMPLETED SUCCESSFULLY. "};
const CUploadLDB::FileTexts kCombTexts = {
    "\nCould not open cd_crosscurr_contract.txt file \n", "Program Aborted", nullptr, nullptr, false,
    "\n Invalid or corrupt cd_crosscurr_contract.txt File ", "Invalid or corrupt cd_crosscurr_contract.txt",
    "Vran-FXD", false, " file is not for Vran-FXD \n", "Invalid or corrupt cd_crosscurr_contract.txt File",
    "\nCross Currency Contract Updation Started at on ",
    "UPDATION OF CROSS CURRENCY CONTRACT FILE COMPLETED SUCCESSFULLY. "};

}  // namespace

int CUploadLDB::UploadParticipantFile(int market) {
    if (market != 1) return 0;
    std::unique_ptr<MasterLineReader> f(OpenMasterFile(kParticipantFile, kParticipantTexts, false, {}));
    if (!f) return 0;
    std::string_view text;
    PARTICIPANT_FILE_LINE line;
    RecordBatches batches(m_target);
    auto notWritten = [this, &batches] {
        batches.Close();  // its locks go before a box waits for the user
        return WriteFailed("Participant", "VranCD");
    };
    while (f->Next(text)) {
        if (!ParseParticipantLine(text, &line)) continue;
        std::string id = masterline::Text(line.participant_id, 0, sizeof line.participant_id);
        if (!FlagOk(line.delete_flag)) {
            batches.Close();  // its locks go before a box waits for the user
            ErrorBox("Invalid Character in Delete flag in Participant file ", "VRANCD");
            Log(id + "\n Invalid character in Delete flag field for ID ");
            return 0;
        }
        char key[16] = {};
        memcpy(key, id.data(), id.size() < 15 ? id.size() : 15);
        int found = m_target.ReadParticipant(market, key);
        if (!Acceptable(found)) {
            batches.Close();  // its locks go before a box waits for the user
            Log("\nError in Positioning.Could not open Participant File.Program Aborted.");
            ErrorBox("Error in positioning Participant record", "VranCD");
            return 0;
        }
        if (m_target.UpdateParticipant(market, key, &line, found, m_log) != 0 || !batches.Next()) return notWritten();
    }
    if (!batches.Close()) return notWritten();
    Finish(kParticipantTexts, false);
    return 1;
}

int CUploadLDB::UploadContractFile() {
    using namespace masterline;
    std::unique_ptr<MasterLineReader> f(OpenMasterFile(kContractFile, kContractTexts, false, {}));
    if (!f) return 0;
    std::string_view text;
    CONTRACT_FILE_LINE line;
    RecordBatches batches(m_target);
    auto notWritten = [this, &batches] {
        batches.Close();  // its locks go before a box waits for the user
        return WriteFailed("Contract", "VRAN-FXD");
    };
    // A batch that writes asset records commits over two files, through the
    // commit journal, which then carries every record of the batch: the
    // batch ends with the asset lines (they lead the file), so the batches
    // of contracts after them commit over one file.
    bool assetsInBatch = false;
    while (f->Next(text)) {
        if (!ParseContractLine(text, &line)) continue;
        if (!FlagOk(line.bytes[kContractDeleteFlag])) {
            batches.Close();  // its locks go before a box waits for the user
            ErrorBox("Invalid Character in Delete flag in Security file ", "VRAN-FXD");
            Log(Text(line.bytes, kContractToken, 7) + "\n Invalid character in Delete flag field. Program Aborted\n");
            return 0;
        }
        int32_t token = Decimal(line.bytes, kContractToken, 7);
        if (token >= 1001 && assetsInBatch) {
            assetsInBatch = false;
            if (!batches.Cut()) return notWritten();
        }
        if (token < 1001) {
            // Asset lines are loaded only when column 24 reads "2".
            if (Text(line.bytes, kContractCol24, 2) != "2") continue;
            CopyField(line.bytes + kContractSeries, 3, "GS");
            MasterUploadTarget::AssetLine asset{};
            asset.token = token;
            CopyField(asset.name, sizeof asset.name, Text(line.bytes, kContractSymbol, 11));
            asset.updateTime = Decimal(line.bytes, kContractUpdateTime, 11);
            // The line's price decimals and multiplier, read as its contract reads them.
            const char digit = line.bytes[kContractPrecision];
            asset.pricePrecision = static_cast<int16_t>(digit >= '0' && digit <= '9' ? digit - '0' : 7);
            asset.priceMultiplier = Decimal(line.bytes, kContractMultiplier, 7);
            asset.interestRateValue = Real(line.bytes, kContractCol14, 5);
            asset.interestRateDate = Decimal(line.bytes, kContractCol29, 11);
            if (!Written(m_target.WriteAsset(asset))) {
                batches.Close();  // its locks go before a box waits for the user
                Log("Error in Updating the  Database of Contract for Asset Record.Program Aborted.");
                ErrorBox("Error in Updating the Database for Asset Record", "VRAN-FXD");
                return 0;
            }
            assetsInBatch = true;
        }
        int found = m_target.ReadContract(token);
        if (!Acceptable(found)) {
            batches.Close();  // its locks go before a box waits for the user
            Log("\nError in Positioning.Could not open Contrct File.Program Aborted.");
            return 0;
        }
        if (!Written(m_target.UpdateContract(token, &line, found, m_log)) || !batches.Next()) return notWritten();
    }
    if (!batches.Close()) return notWritten();
    Finish(kContractTexts, true);
    return 1;
}

int CUploadLDB::UploadSpdContractFile() {
    std::unique_ptr<MasterLineReader> f(OpenMasterFile(kSpdFile, kSpdTexts, true, [this] { m_target.ClearSpreads(); }));
    if (!f) return 0;
    std::string_view text;
    SPDCONTRACT_FILE_LINE line;
    int32_t sequence = 1;
    RecordBatches batches(m_target);
    auto notWritten = [this, &batches] {
        batches.Close();  // its locks go before a box waits for the user
        return WriteFailed("Contract", "Vran-FXD");
    };
    while (f->Next(text)) {
        if (!ParseSpdContractLine(text, &line)) continue;
        if (!FlagOk(line.bytes[masterline::kSpdDeleteFlag])) {
            batches.Close();  // its locks go before a box waits for the user
            ErrorBox("Invalid Character in Delete flag in Spread Contract file ", "Vran-FXD");
            return 0;
        }
        if (!Written(m_target.AddSpread(&line, sequence++)) || !batches.Next()) return notWritten();
    }
    if (!batches.Close()) return notWritten();
    Finish(kSpdTexts, true);
    return 1;
}

int CUploadLDB::UploadCrossCurrContractFile() {
    std::unique_ptr<MasterLineReader> f(OpenMasterFile(kCombFile, kCombTexts, true, [this] { m_target.ClearCrossCurrency(); }));
    if (!f) return 0;
    std::string_view text;
    CROSSCURR_FILE_LINE line;
    int32_t sequence = 1;
    RecordBatches batches(m_target);
    auto notWritten = [this, &batches] {
        batches.Close();  // its locks go before a box waits for the user
        return WriteFailed("Contract", "Vran-FXD");
    };
    while (f->Next(text)) {
        if (!ParseCrossCurrContractLine(text, &line)) continue;
        if (!Written(m_target.AddCrossCurrency(&line, sequence++)) || !batches.Next()) return notWritten();
    }
    if (!batches.Close()) return notWritten();
    Finish(kCombTexts, true);
    return 1;
}

int RunMasterUpload(MasterUploadTarget& target, char logDrive, UploadProgress& ui, const MasterUploadSteps& steps) {
    CUploadLDB loader(target, logDrive);
    ui.SetProgressRange(0, 4);
    ui.SetStatusText("Uploading....Please  Wait");
    if (steps.openCommonDb && !steps.openCommonDb()) {
        ui.SetStatusText("Error! Could't Open Common Database");
        ui.EnableOk();
        ui.SetProgress(4);
        return 0;
    }
    bool participants = loader.FileExists(kParticipantFile);
    bool contracts = loader.FileExists(kContractFile);
    int result = 0;
    if (!participants || !contracts) {
        ui.SetParticipantFileState(participants ? FILE_FOUND : FILE_NOT_FOUND);
        ui.StepProgress();
        ui.SetContractFileState(contracts ? FILE_FOUND : FILE_NOT_FOUND);
        ui.StepProgress();
        ui.SetStatusText("Upload Failed.");
        ui.EnableOk();
        ui.SetProgress(4);
    } else {
        ui.SetParticipantFileState(FILE_FOUND);
        ui.SetContractFileState(FILE_FOUND);
        ui.SetSpdContractFileState(loader.FileExists(kSpdFile) ? FILE_FOUND : FILE_NOT_FOUND);
        ui.SetCombContractFileState(loader.FileExists(kCombFile) ? FILE_FOUND : FILE_NOT_FOUND);
        int p = loader.UploadParticipantFile(1);
        ui.StepProgress();
        if (p == 1) ui.MarkParticipantUploaded();
        int c = loader.UploadContractFile();
        ui.StepProgress();
        if (c == 1) ui.MarkContractUploaded();
        if (loader.UploadSpdContractFile() == 1) ui.MarkSpdContractUploaded();
        ui.StepProgress();
        if (loader.UploadCrossCurrContractFile() == 1) ui.MarkCrossCurrUploaded();
        ui.StepProgress();
        if (p == 1 && c == 1) {
            ui.SetStatusText("Upload Completed Successfully");
            ui.EnableOk();
            ui.CloseAsOk();
            if (steps.showLogonStatus) steps.showLogonStatus("Upload Completed Successfully");
            result = 1;
        } else {
            ui.SetStatusText("Upload was not proper.");
            ui.EnableOk();
        }
    }
    if (steps.closeCommonDb) steps.closeCommonDb();
    return result;
}
