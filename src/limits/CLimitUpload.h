// The limit upload of a limits page: reads the whole file, sends one line's
// setting through the page, waits for the host's reply to it before it
// starts the next line (the host sets the pace; Stop ends it), and rewrites
// the file with each line's result when it ends. Both limit pages run it
// with their file format and their modification replies.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "limits/LimitUploadLine.h"

struct HostMessage;

namespace limits {

// What the upload needs of its page.
class ILimitUploadPage {
public:
    virtual ~ILimitUploadPage() = default;
    virtual void SendUploadRecord(const LIMIT_UPLOAD_RECORD& record) = 0;
    // Posts WM_UPLOAD_PROGRESS to the page, which calls OnUploadProgress.
    virtual void PostUploadProgress() = 0;
    virtual void ShowUploadStatus(const std::string& text) = 0;
    virtual void FocusFileName() = 0;
    // Running: the page saves its controls' enabled states, disables them
    // and captions the upload button "Stop"; not running: it restores them.
    virtual void SetUploadRunning(bool running) = 0;
    // The derivatives session's member id, which every line must carry.
    virtual std::string MemberId() = 0;
};

class CLimitUpload {
public:
    // The status codes of CUtility::GetUploadStatusText the upload ends with.
    enum : int { kLoadFailed = 1, kFinished = 4, kStopped = 5, kWriteFailed = 13, kNoFileName = 15, kWrongKind = 16 };

    // replies: the page's modification replies (5717; 5731 and 5720).
    CLimitUpload(LimitFile file, ILimitUploadPage& page, std::initializer_list<int16_t> replies);

    // The upload button: Stop while running, else loads the file and starts.
    void OnUpload(const std::string& path);
    bool Load(const std::string& path);
    void OnUploadProgress();
    // A reply that reached the page while the upload runs; true when the
    // upload took it as its line's answer.
    bool OnUploadReply(const HostMessage& reply);
    void FinishUpload(int code);

    bool Running() const { return m_bRunning; }
    bool AwaitingReply() const { return m_bAwaiting; }
    int Processed() const { return m_nProcessed; }
    int Failed() const { return m_nFailed; }

private:
    void NextLine();
    void WriteResult(int code);
    std::string LineNumberText() const;

    LimitFile m_File;
    ILimitUploadPage& m_Page;
    std::vector<int16_t> m_Replies;
    std::string m_strPath;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Fields;
    size_t m_nLine = 0;
    bool m_bRunning = false;
    bool m_bAwaiting = false;
    int m_nProcessed = 0;
    int m_nFailed = 0;
};

}  // namespace limits
