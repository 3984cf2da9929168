/*
 * Takes a limit file through the host one line at a time, driven by messages the page posts to
 * itself. Load reads the lines and posts the first progress step; OnUploadProgress takes up a line
 * and either settles it on the spot or sends it and waits, and OnUploadReply then records the
 * answer and moves on. Results replace the lines in memory; the file itself is written in
 * FinishUpload, where finished and stopped uploads both end. m_nLine and m_Fields belong to the
 * line in hand until its result is written.
 */
#include "limits/CLimitUpload.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "platform/display/Input.h"
#include "platform/sys/File.h"
#include "platform/sys/WholeFile.h"
#include "runtime/CUtility.h"

namespace limits {

namespace {

constexpr int kTextLinesProcessed = 8, kTextLoading = 9, kTextWriting = 10, kTextPleaseWait = 11,
              kTextRequestSent = 6, kTextWaiting = 7;

std::string Status(int code) { return CUtility::GetUploadStatusText(code); }

bool HasLineEnd(const std::string& line) { return !line.empty() && line.back() == '\n'; }

// The host header's fields, in the terminal's order.
int16_t HeaderField(const HostMessage& m, size_t at) {
    // Stays 0 when the reply is too short to hold the field. The bytes are copied because the
    // offset need not be aligned for an int16_t.
    int16_t v = 0;
    if (m.Has(at, 2)) std::memcpy(&v, m.data + at, 2);
    return v;
}
constexpr size_t kCodeAt = 10, kErrorAt = 12;

}  // namespace

CLimitUpload::CLimitUpload(LimitFile file, ILimitUploadPage& page, std::initializer_list<int16_t> replies)
    : m_File(file), m_Page(page), m_Replies(replies) {}

void CLimitUpload::OnUpload(const std::string& path) {
    if (m_bRunning) return FinishUpload(kStopped);
    if (path.empty()) return m_Page.ShowUploadStatus(Status(kNoFileName));
    if (!Load(path)) return;
    // Load has only posted the first step, so the page's controls are switched before that step is
    // handled.
    m_Page.SetUploadRunning(true);
}

bool CLimitUpload::Load(const std::string& path) {
    if (m_bRunning) return false;
    m_Lines.clear();
    m_Fields.clear();
    m_strPath.clear();
    m_bAwaiting = false;
    m_Page.ShowUploadStatus(Status(kTextLoading) + " " + Status(kTextPleaseWait));
    CUtility::SetStdCursor(IDC_WAIT);
    const bool read = CUtility::ReadFileLines(path, m_Lines) == 1;
    CUtility::SetStdCursor(IDC_ARROW);
    if (!read) {
        m_Lines.clear();
        m_Page.ShowUploadStatus(Status(kLoadFailed));
        return false;
    }
    // Tested after the read, so a path that cannot be read ends with kLoadFailed whatever its
    // extension.
    if (!CUtility::HasFileExtension(path, {".txt", ".csv"})) {
        m_Lines.clear();
        m_Page.ShowUploadStatus(Status(kWrongKind));
        m_Page.FocusFileName();
        return false;
    }
    m_strPath = path;
    m_nLine = 0;
    m_nProcessed = m_nFailed = 0;
    m_bRunning = true;
    m_Page.PostUploadProgress();
    return true;
}

std::string CLimitUpload::LineNumberText() const {
    return std::to_string(m_nLine + 1) + " of " + std::to_string(m_Lines.size()) + " " + Status(kTextLinesProcessed);
}

void CLimitUpload::OnUploadProgress() {
    // A progress message may still arrive after a stop, when there are no lines left to work on,
    // or during a wait, when acting on it would send the same line again.
    if (!m_bRunning || m_bAwaiting) return;
    if (m_nLine >= m_Lines.size()) return FinishUpload(kFinished);
    std::string line = m_Lines[m_nLine];
    std::erase(line, '\n');
    std::erase(line, '\r');
    CUtility::SplitCommas(line, m_Fields);
    if (m_Fields.empty()) return NextLine();  // a blank line: kept, not counted
    ++m_nProcessed;
    LIMIT_UPLOAD_RECORD record;
    const int code = m_File == LimitFile::kOrderLimits ? CheckOrderLimitLine(m_Fields, m_Page.MemberId(), record)
                                                       : CheckLimitLine(m_File, m_Fields, m_Page.MemberId(), record);
    if (code != kLimitLineValid) {
        ++m_nFailed;
        WriteResult(code);
        return NextLine();
    }
    m_bAwaiting = true;
    m_Page.SendUploadRecord(record);
    m_Page.ShowUploadStatus(LineNumberText() + " " + Status(kTextRequestSent) + " " + Status(kTextWaiting));
}

bool CLimitUpload::OnUploadReply(const HostMessage& reply) {
    if (!m_bRunning || !m_bAwaiting) return false;
    // Only the page's modification reply answers the line; any other reply
    // leaves it waiting.
    const int16_t code = HeaderField(reply, kCodeAt);
    if (std::find(m_Replies.begin(), m_Replies.end(), code) == m_Replies.end()) return false;
    m_bAwaiting = false;
    const int16_t error = HeaderField(reply, kErrorAt);
    if (error != 0) ++m_nFailed;
    WriteResult(error);
    // The result is already in the line at this point, so the line that drew the stop carries its
    // error into the file, while the lines after it keep their text.
    if (error == ERR_UPLOAD_STOPPED) {
        FinishUpload(kStopped);
        return true;
    }
    NextLine();
    return true;
}

void CLimitUpload::WriteResult(int code) {
    // The old text is asked for its line end before it is replaced. m_nLine and m_Fields must
    // still be those of the answered line, so this runs before NextLine.
    m_Lines[m_nLine] = LimitResultLine(m_File, m_Fields, code, HasLineEnd(m_Lines[m_nLine]));
    m_Page.ShowUploadStatus(LineNumberText());
}

void CLimitUpload::NextLine() {
    ++m_nLine;
    // Posting instead of calling OnUploadProgress keeps a long run of rejected lines from nesting
    // one call deeper per line.
    m_Page.PostUploadProgress();
}

void CLimitUpload::FinishUpload(int code) {
    if (!m_bRunning) return;
    // An empty file loads, finishes at its first progress step and is not written.
    if (!m_Lines.empty()) {
        m_Page.ShowUploadStatus(Status(kTextWriting) + " " + Status(kTextPleaseWait));
        CUtility::SetStdCursor(IDC_WAIT);
        // Written beside the file and renamed over it: a failed write keeps
        // the dealer's file as it was.
        const bool written = platform::ReplaceWholeFile(
            m_strPath,
            [this](platform::CrtFile* f) {
                for (const std::string& line : m_Lines)
                    if (CUtility::WriteFileText(f, line) != 1) return false;
                return true;
            },
            "w");
        CUtility::SetStdCursor(IDC_ARROW);
        // A failed write replaces the ending the caller gave; the counts are still shown with it.
        if (!written) code = kWriteFailed;
    }
    const int processed = m_nProcessed, failed = m_nFailed;
    m_bRunning = m_bAwaiting = false;
    m_Lines.clear();
    m_Fields.clear();
    m_strPath.clear();
    m_nLine = 0;
    m_Page.SetUploadRunning(false);
    char text[256];
    // With 12 processed and 3 failed the text shows 9 successful. The two counters keep their
    // values until the next Load, so Processed and Failed still answer after the end.
    std::snprintf(text, sizeof text, "%s (%d Records Processed: %d Successful: %d Failed)", Status(code).c_str(),
                  processed, processed - failed, failed);
    m_Page.ShowUploadStatus(text);
}

}  // namespace limits
