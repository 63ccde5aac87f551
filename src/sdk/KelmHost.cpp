#include "sdk/KelmHost.h"

namespace Kelm::Core {

namespace {
// Constant-initialised, so a lookup set while the program loads is never undone.
KelmHost::Lookup g_current = nullptr;
KelmHost::Lookup g_obtain = nullptr;
}  // namespace

KelmHost* KelmHost::Current() { return g_current ? g_current() : nullptr; }
KelmHost* KelmHost::Obtain() { return g_obtain ? g_obtain() : nullptr; }

void KelmHost::SetLookups(Lookup current, Lookup obtain) {
    g_current = current;
    g_obtain = obtain;
}

}  // namespace Kelm::Core
