/*
 * Records and logs each URL before deciding whether to open it, so a headless run reports its URLs
 * although nothing is spawned.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/services/Application.h"

namespace ds {
namespace {

std::vector<std::string>& opened() {
    static std::vector<std::string> urls;
    return urls;
}

} // namespace

void openUrl(const std::string& url) {
    opened().push_back(url);
    logInfo("open URL " + url);
    if (!Application::isHeadless()) openUrlWithSystem(url);
}

const std::vector<std::string>& openedUrls() { return opened(); }
void clearOpenedUrls() { opened().clear(); }

} // namespace ds
