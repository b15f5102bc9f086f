#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/text/Quoted.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ds {
namespace {

struct OpenerState {
    std::string program = "xdg-open";
    std::vector<pid_t> children;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

// Collects openers that have ended, so none stays a zombie.
void reapFinished() {
    // With WNOHANG, waitpid returns 0 for a child still running, which stays listed; an ended
    // child or an error removes the pid.
    std::erase_if(state().children, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

// Web pages and local files (the brochures); anything else is not handed to the opener, which
// would read "--help" as its option and run "javascript:" or a program's own scheme.
bool isOpenable(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "file";
}

} // namespace

void openUrlWithSystem(const std::string& url) {
    OpenerState& s = state();
    reapFinished();
    if (!isOpenable(url)) {
        logError("cannot open " + quote(url) + ": only http, https and file addresses are opened");
        return;
    }
    std::string program = s.program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logError("cannot start " + program + " to open " + url + ": " + std::strerror(rc));
        return;
    }
    s.children.push_back(pid);
}

void setUrlOpenerProgram(std::string program) { state().program = std::move(program); }

int waitForUrlOpeners() {
    int succeeded = 0;
    for (pid_t pid : state().children) {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
    }
    state().children.clear();
    return succeeded;
}

} // namespace ds
