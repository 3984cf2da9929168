#pragma once
// The master-file upload: reads the exchange's participant, contract, spread
// and combination-contract files from the root of the log drive, checks their
// edition header, parses every line into its fixed-slot form and hands it to
// the contract-family writers, keeping the upload log "QCDldbUpdate.out".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "localdb/upload/MasterUploadTarget.h"
#include "localdb/records/MasterFileLines.h"
#include "platform/sys/File.h"

class MasterLineReader;

class CUploadLDB {
public:
    // `logDrive` is the drive letter of the current market's LogDrive. The
    // log is created (emptied) at once.
    CUploadLDB(MasterUploadTarget& target, char logDrive);
    virtual ~CUploadLDB();

    CUploadLDB(const CUploadLDB&) = delete;
    CUploadLDB& operator=(const CUploadLDB&) = delete;

    // Each answers 1 when the whole file was loaded, 0 otherwise.
    int UploadParticipantFile(int market);
    int UploadContractFile();
    int UploadSpdContractFile();
    int UploadCrossCurrContractFile();

    // Fill the blank-filled parsed line; 0 when the line holds no '|', else 1.
    static int ParseParticipantLine(std::string_view line, PARTICIPANT_FILE_LINE* out);
    static int ParseContractLine(std::string_view line, CONTRACT_FILE_LINE* out);
    static int ParseSpdContractLine(std::string_view line, SPDCONTRACT_FILE_LINE* out);
    static int ParseCrossCurrContractLine(std::string_view line, CROSSCURR_FILE_LINE* out);

    // "D:\name" on the log drive.
    std::string FilePath(const char* name) const;
    bool FileExists(const char* name) const;
    const std::string& LogPath() const { return m_logPath; }

    struct FileTexts;  // the texts of one file's loader

private:
    // Steps 1 to 5 of loading one file; null when the file is not to be loaded.
    std::unique_ptr<MasterLineReader> OpenMasterFile(const char* name, const FileTexts& texts, bool clearFirst,
                                                     const std::function<void()>& clear);
    void Finish(const FileTexts& texts, bool programOver);
    void Log(const std::string& text);
    // The texts of a record that was not written; answers 0, the upload's failure.
    int WriteFailed(const char* family, const char* caption);
    static std::string Date();

    MasterUploadTarget& m_target;
    char m_drive;
    platform::CrtFile* m_log = nullptr;
    std::string m_filePath;
    std::string m_logPath;
    char m_header[7] = {};
};

// The file states of the upload dialog.
constexpr int FILE_FOUND = 100;
constexpr int FILE_NOT_FOUND = 101;

// What the upload status dialog shows; the dialog implements it.
class UploadProgress {
public:
    virtual ~UploadProgress() = default;
    virtual void SetStatusText(const char* text) = 0;
    virtual void SetParticipantFileState(int state) = 0;
    virtual void SetContractFileState(int state) = 0;
    virtual void SetSpdContractFileState(int state) = 0;
    virtual void SetCombContractFileState(int state) = 0;
    virtual void MarkParticipantUploaded() = 0;
    virtual void MarkContractUploaded() = 0;
    virtual void MarkSpdContractUploaded() = 0;
    virtual void MarkCrossCurrUploaded() = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual void StepProgress() = 0;
    virtual void SetProgress(int position) = 0;
    virtual void EnableOk() = 0;
    virtual void CloseAsOk() = 0;
};

// The upload as the logon view runs it, given the database steps around it.
struct MasterUploadSteps {
    std::function<bool()> openCommonDb;   // true when the common database is open
    std::function<void()> closeCommonDb;  // close and back up the common database
    std::function<void(const char*)> showLogonStatus;
};
// Answers 1 when participants and contracts both loaded.
int RunMasterUpload(MasterUploadTarget& target, char logDrive, UploadProgress& ui, const MasterUploadSteps& steps);
