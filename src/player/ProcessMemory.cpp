/*
 * Reads this process's memory figures from the kernel's status file and sets them beside those of
 * a forked child that draws one empty frame, so the driver's share can be subtracted. Single and
 * paired readings go through one parser, and the child uses it too, sending its struct back
 * through a pipe. The child has to be measured before this process loads the GL driver; printing
 * copes with a missing measurement.
 */
#include "player/ProcessMemory.h"

#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace ds {

namespace {

// Fills each field's figure in one read of /proc/self/status; a field not found stays 0.
void readStatus(std::initializer_list<std::pair<const char*, long*>> fields) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        for (const auto& [name, kb] : fields)
            if (line.starts_with(name)) *kb = std::atol(line.c_str() + std::strlen(name));
}

} // namespace

long statusKb(const char* field) {
    long kb = 0;
    readStatus({{field, &kb}});
    return kb;
}

// both figures from one read, so they are of one moment
ProcessMemory processMemory() {
    ProcessMemory m;
    readStatus({{"RssAnon:", &m.anonymousKb}, {"VmRSS:", &m.residentKb}});
    return m;
}

void keepLargeBlocksMapped() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024); // glibc's starting value, now fixed
#endif
}

std::optional<ProcessMemory> bareGlContextMemory(int width, int height) {
    if (glDriverLoaded()) return std::nullopt;
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        ProcessMemory m;
        const std::unique_ptr<GlContext> context = createHeadlessGlContext();
        const std::unique_ptr<Renderer> renderer = context ? createGlRenderer() : nullptr;
        if (renderer) {
            renderer->beginFrame(width, height);
            renderer->clear(true, true, {0, 0, 0, 1});
            renderer->endFrame();
            renderer->finish();
            // Read while the context and renderer are still alive, so their memory is counted.
            // When either could not be made, m keeps its zeros and the exit code below becomes 1.
            m = processMemory();
        }
        const bool written = write(fds[1], &m, sizeof m) == ssize_t(sizeof m);
        _exit(written && m.residentKb > 0 ? 0 : 1); // nothing of this copy of the process needs tearing down
    }
    // The parent's write end has to go before the read: while it is open, a child that dies
    // without writing would leave the read waiting instead of seeing end of file.
    close(fds[1]);
    ProcessMemory m;
    const bool read = ::read(fds[0], &m, sizeof m) == ssize_t(sizeof m);
    close(fds[0]);
    int status = 0;
    // Also reaps the child, so no zombie stays behind.
    waitpid(child, &status, 0);
    // A full read is not enough, since a child without a renderer still sends its zeros; the exit
    // code tells the two apart.
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return m;
}

void printMemory(const ProcessMemory& app, const std::optional<ProcessMemory>& bare, std::ostream& out) {
    auto mb = [](long kb) {
        std::ostringstream s;
        s << std::fixed << std::setprecision(1) << double(kb) / 1024 << " MB";
        return s.str();
    };
    out << "memory anonymous " << mb(app.anonymousKb) << ", resident " << mb(app.residentKb) << "\n";
    if (!bare) {
        out << "bare GL context: not measured\n";
        return;
    }
    out << "bare GL context anonymous " << mb(bare->anonymousKb) << ", resident " << mb(bare->residentKb) << "\n";
    // With 153600 KiB for the app and 51200 bare this prints 100.0 MB; a bare figure above the
    // app's prints as a negative number.
    out << "the app above it: anonymous " << mb(app.anonymousKb - bare->anonymousKb) << ", resident "
        << mb(app.residentKb - bare->residentKb) << "\n";
}

} // namespace ds
