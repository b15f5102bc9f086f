#include "platform/services/DataFolderSync.h"

#include <emscripten.h>

namespace ds {

// The page's start-up (web/doorsight-pre.js) mounted the browser's storage at the data folder.
void persistDataFolder() {
    EM_ASM({ if (Module.doorsightPersist) Module.doorsightPersist(); });
}

} // namespace ds
