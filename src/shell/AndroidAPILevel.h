#pragma once
// The Android SDK level of the device, read through the bridge once per run.

namespace ds {

class AndroidAPILevel {
public:
    // The cached level; the first call reads it with Get(). A failed read is passed on and tried
    // again at the next call.
    static int Level();
    // Reads android.os.Build$VERSION.SDK_INT now. Throws BridgeError when the read fails (on the
    // desktop platform there is no bridge); the class handle is released either way.
    static int Get();

private:
    static int _Level; // -1 until read
};

} // namespace ds
