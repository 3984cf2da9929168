// The layer's spooler thread: finished documents are handed to their printer in
// the order they end, so no caller waits on a printer. A job that cannot be
// given is kept in the spool folder's held/ and reported.
#pragma once

#include <functional>
#include <string>

#include "platform/print/PrintDefs.h"

namespace platform::print {

struct SpoolJob {
    int id = 0;
    std::string name;       // the document name
    std::string spoolPath;  // the finished file, owned by the job
    PrinterInfo printer;
    int copies = 1;
    bool raw = false;  // bytes for a raw queue (not a PDF)
};

// Queues the job; its file is the spooler's from now on.
void QueueJob(SpoolJob job);
// Waits until every queued job is given or held; false when ms passed first.
bool WaitForJobs(int ms = 5000);
// Where the texts of jobs that could not be given go (called on the spooler
// thread; the installer shows them on its own thread). They are logged too.
void SetPrintFailureHandler(std::function<void(const std::string&)> handler);
// A job number of this process, counting up from 1.
int NextJobId();

// The file name a document gets in a print folder:
// "yyyymmdd-hhmmss-NNNNNN-<name>.pdf", the name kept to letters, digits,
// blank, '-', '_' and '.', others '_', at most 64 characters.
std::string FolderFileName(const std::string& docName, int jobId, long long wallMs);

}  // namespace platform::print
