/*
 * Gives the leak checker a list of driver and system libraries to pass over, and pins the loaded
 * libraries so that those names still resolve when it reports at exit.
 */
#include "app/desktop/leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

// Allocations reached only through these libraries are theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
    // Patterns match as substrings, so libLLVM also covers file names with a version in them.
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb\n"
           "leak:libdbus-1.so\n"
           "leak:libpulse\n";
}
#endif

namespace desktop {

void KeepDriverLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is listed with an empty name and is skipped; returning 0 carries on
            // to the next library.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    // Never closed: that is the point.
    for (const std::string& library : loaded) dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace desktop
