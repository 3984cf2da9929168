// The definition file reader on arbitrary file contents.
#include <cstdio>
#include <string>

#include "app/CAppSession.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/TempFolder.h"

namespace {

struct Rig {
    testsupport::TempFolder drive{"mwfuzz"};
    CAppSession session;
    CMktWatchDBHandler store{session};
    std::string native;
    Rig() {
        platform::SetDriveMap({{'D', drive.path}});
        std::memcpy(session.GetConfig(1).m_Current.LogDrive, "D", 2);
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1;
        MarketWatchEntries[0] = {1, 3};
        platform::CreateFolderTree(CUtility::GetPath(1, 13));
        platform::ResolvePath(store.DefinitionFilePath(1, true), native);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    if (FILE* f = std::fopen(rig->native.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    rig->store.LoadMWFile();
    return 0;
}
