// A window's dependency that it is either given (a test's fake, another
// connection) or makes and keeps itself the first time it needs one.
#pragma once

#include <memory>
#include <utility>

// The given one, or else one of `Made` built from `args`, kept in `owned` and
// remembered in `given`.
template <typename Made, typename Iface, typename... Args>
Iface& GivenOrOwned(Iface*& given, std::unique_ptr<Iface>& owned, Args&&... args) {
    if (!given) {
        owned = std::make_unique<Made>(std::forward<Args>(args)...);
        given = owned.get();
    }
    return *given;
}
