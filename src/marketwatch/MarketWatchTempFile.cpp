// "MWTemp.dat": the copy of the user's watch definition file made when the
// watch compositions are rebuilt at a settings save. Its presence is the mark
// that the close-time question and the definitions store test.
#include "app/CAppSession.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "runtime/CUtility.h"

int CMarketWatch::CopyToTempFile(int market) {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    // The definition file as the store writes it (one place names it).
    const std::string source = CMktWatchDBHandler(*s).DefinitionFilePath(market, false);
    const std::string temp = CUtility::GetPath(static_cast<int16_t>(market), 7) + "\\MWTemp.dat";
    if (platform::FileExists(temp)) platform::SetReadOnly(temp, false);
    if (platform::FileExists(source) && platform::CopyFile(source, temp, false)) {
        // The copy takes the source's read-only mark; the store must be able to delete it.
        platform::SetReadOnly(temp, false);
        return 1;
    }
    if (platform::FileExists(temp)) return 1;
    platform::CrtFile* file = platform::FOpen(temp, "wb");
    if (!file) return 0;
    platform::FClose(file);
    return 1;
}
