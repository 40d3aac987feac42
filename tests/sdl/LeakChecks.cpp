#include "LeakChecks.h"

#include <dlfcn.h>

// Read by the leak checker of sanitizer builds: the D-Bus connection SDL opens for the desktop is
// never closed by SDL 2.26 (no hint for it yet), and is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace vornith::test {

void KeepGraphicsDriverLoaded() {
    static void* const driver = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    (void)driver;
}

}  // namespace vornith::test
