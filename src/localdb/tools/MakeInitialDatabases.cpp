// vran-ldb-initial: writes the pristine user database ("INITIAL") and an
// empty common database ("ComVranCDDB") into a document root folder, for the
// installer and the tests.
#include <cstdio>
#include <filesystem>
#include <string>

#include "localdb/CRDMAppDatabase.h"
#include "localdb/InitialFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database root folder>\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::path root = std::filesystem::absolute(argv[1], ec);
    if (ec || (!std::filesystem::create_directories(root, ec) && ec)) {
        std::fprintf(stderr, "cannot use %s\n", argv[1]);
        return 1;
    }
    if (CRDMAppDatabase::TfsInit(root.string().c_str()) != 0) return 1;
    std::string error;
    bool ok = localdb::WriteInitialUserDatabase(root.string(), error) &&
              localdb::WriteEmptyCommonDatabase(root.string(), error);
    CRDMAppDatabase::TfsTerm();
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
