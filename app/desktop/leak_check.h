#pragma once

namespace desktop {

// The system's GL driver keeps a few allocations for the life of the process and is unloaded at
// exit, after which the leak checker cannot name it and reports them as leaks of "unknown
// module". In sanitizer builds this keeps every library loaded so far in memory to the end, so
// the checker's list of driver libraries (below, in the .cpp) can name and pass over them; in
// other builds it does nothing.
void KeepDriverLibrariesLoaded();

}  // namespace desktop
