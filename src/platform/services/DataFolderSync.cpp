#include "platform/services/DataFolderSync.h"

namespace ds {

void persistDataFolder() {} // written files are on disk already

} // namespace ds
