/*
 * Holds one function-local static loader shared by installer and caller; while it is empty, a load
 * returns -1.
 */
#include "positions/PositionUpload.h"

namespace positions {

namespace {
PositionFileLoader& Loader() {
  static PositionFileLoader loader;
  return loader;
}
}  // namespace

void SetPositionFileLoader(PositionFileLoader loader) { Loader() = std::move(loader); }

int LoadPositionFile(const std::string& path) { return Loader() ? Loader()(path) : -1; }

}  // namespace positions
