#include "platform/render/RasterThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace ds {

void chooseSoftwareRasterThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;
    int cores = 0;
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    if (cores <= 0) cores = int(std::thread::hardware_concurrency());
    if (cores <= 0) return;
    // one spare thread evens out the split: a late thread holds back a smaller share of the frame
    const int threads = std::min(cores + 1, 32); // llvmpipe uses at most 32
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

} // namespace ds
