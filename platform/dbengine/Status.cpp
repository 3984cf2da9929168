// Names and texts of the engine's statuses, and the error display.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/window/MessageBox.h"

namespace {

struct StatusText {
    int status;
    const char* name;
    const char* text;
};

// A status missing from this table is still handled: d_errorname and d_errorstr fall back to their
// unknown strings. Order does not matter as long as each status appears once, since the first
// match wins.
const StatusText kStatuses[] = {
    {S_OKAY, "S_OKAY", "normal return, okay"},
    {S_NOTFOUND, "S_NOTFOUND", "record not found"},
    {S_NOMATCH, "S_NOMATCH", "no exact key match"},
    {S_DUPLICATE, "S_DUPLICATE", "duplicate value of a unique key"},
    {S_LOCKED, "S_LOCKED", "lock not granted within the wait"},
    {S_INVPARAM, "S_INVPARAM", "invalid parameter"},
    {S_NOTASK, "S_NOTASK", "no task"},
    {S_INVDB, "S_INVDB", "invalid database number"},
    {S_NODB, "S_NODB", "database not found or dictionary unreadable"},
    {S_INVREC, "S_INVREC", "invalid record type"},
    {S_INVKEY, "S_INVKEY", "invalid key"},
    {S_INVFILE, "S_INVFILE", "invalid file number"},
    {S_NOCR, "S_NOCR", "no current record"},
    {S_TRACTIVE, "S_TRACTIVE", "transaction already active"},
    {S_TRNOTACT, "S_TRNOTACT", "no transaction active"},
    {S_TRFAILED, "S_TRFAILED", "transaction failed and was rolled back"},
    {S_BADLOCK, "S_BADLOCK", "invalid lock mode"},
    {S_MAPFULL, "S_MAPFULL", "database file is full"},
    {S_IOERR, "S_IOERR", "database file error"},
    {S_NOTINIT, "S_NOTINIT", "engine not initialised"},
    {S_BADDBD, "S_BADDBD", "dictionary could not be written"},
    {S_DBINUSE, "S_DBINUSE", "database is open in another process"},
};

// Linear scan; the result points into the static table, so it stays valid and callers never free
// it. Null means the status is not listed.
const StatusText* Find(int status) {
    for (const auto& s : kStatuses)
        if (s.status == status) return &s;
    return nullptr;
}

void DefaultDisplay(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

// Atomic so that one thread can swap the handler while another reports an error. It never holds
// null, because SetErrorDisplay replaces null with the default.
std::atomic<platform::dbengine::ErrorDisplay> g_display{DefaultDisplay};

}  // namespace

const char* d_errorname(int status) {
    const StatusText* s = Find(status);
    return s ? s->name : "S_UNKNOWN";
}

const char* d_errorstr(int status) {
    const StatusText* s = Find(status);
    return s ? s->text : "unknown status";
}

void DisplayErrorNow(int /*status*/, int /*flags*/, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    // Output is cut to the buffer: a 2000-character message arrives as its first 1023 characters
    // plus the terminator.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // The handler is loaded once and called on the reporting thread. The text lives on this stack
    // frame, so a handler that needs it later must copy it.
    g_display.load()(buf);
}

namespace platform::dbengine {
void SetErrorDisplay(ErrorDisplay display) { g_display.store(display ? display : DefaultDisplay); }
}  // namespace platform::dbengine
