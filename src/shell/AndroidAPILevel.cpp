#include "shell/AndroidAPILevel.h"

#include "platform/android/AndroidBridge.h"

namespace ds {

int AndroidAPILevel::_Level = -1;

int AndroidAPILevel::Level() {
    if (_Level == -1) _Level = Get();
    return _Level;
}

int AndroidAPILevel::Get() {
    // the handle is released when it goes out of scope, also when the read throws
    AndroidClass version("android.os.Build$VERSION");
    return version.getStatic("SDK_INT").asInt();
}

} // namespace ds
