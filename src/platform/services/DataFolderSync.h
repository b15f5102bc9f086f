#pragma once
// Keeps changes to the persistent data folder. A desktop's or phone's files outlive the app by
// themselves; in the browser the folder is in memory, mirrored to the browser's storage, and this
// starts copying the changes there (in the background; later calls while a copy runs make one more).
namespace ds {

void persistDataFolder();

} // namespace ds
