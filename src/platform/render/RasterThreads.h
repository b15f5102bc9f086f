#pragma once
// Mesa's software rasteriser (llvmpipe) splits each frame across LP_NUM_THREADS threads, by default
// one per processor of the machine, whichever of them the process may run on. On a phone-sized
// share of the cores that oversubscribes them, and with exactly one thread per core a frame often
// waits for the one thread that was late. Other drivers do not read the variable.
namespace ds {

// Sets LP_NUM_THREADS to one more than the processors this process may run on, unless it is set
// already (the user's choice stands). Call before the GL driver is loaded; later calls change nothing.
void chooseSoftwareRasterThreads();

} // namespace ds
