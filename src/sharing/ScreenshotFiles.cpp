/*
 * Keeps the number of screenshot files bounded and makes the dated names under which shared
 * pictures are saved.
 */
#include "sharing/ScreenshotFiles.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace ds {

void keepNewestScreenshots(const std::string& folder, const std::string& baseName, const std::string& inFlight,
                           size_t keep) {
    struct Shot {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Shot> shots;
    std::error_code ec;
    // Both paths are normalised before comparing, so a different spelling such as "a/./b.png"
    // still protects the picture in flight.
    const fs::path flying = fs::path(inFlight).lexically_normal();
    // The error_code forms do not throw: a folder that cannot be read ends the loop, and a file
    // that cannot be examined is skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(baseName) || !name.ends_with(".png") || it->path().lexically_normal() == flying) continue;
        std::error_code statError;
        if (!it->is_regular_file(statError)) continue;
        const auto written = it->last_write_time(statError);
        if (!statError) shots.push_back({it->path(), written});
    }
    // With keep 10 and a picture in flight, 9 others may stay. The test for 0 prevents the
    // unsigned subtraction from wrapping.
    const size_t others = inFlight.empty() ? keep : (keep > 0 ? keep - 1 : 0);
    if (shots.size() <= others) return;
    // Newest first, so everything from index others onwards is too old.
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.written > b.written; });
    for (size_t i = others; i < shots.size(); ++i) {
        std::error_code removeError;
        // remove also returns false without an error when the file has already gone, which needs
        // no warning.
        if (!fs::remove(shots[i].path, removeError) && removeError)
            logWarning("SHARE: cannot remove the old screenshot " + shots[i].path.string() + ": " + removeError.message());
    }
}

std::string savedPictureName(const std::string& doorName, const std::string& date) {
    std::string door;
    // isalnum needs a non-negative value, hence unsigned char. Other characters, non-ASCII bytes
    // included, collapse into one dash: "Eik & Glas 2!" gives "eik-glas-2-", and the last dash is
    // trimmed.
    for (unsigned char c : doorName) {
        if (std::isalnum(c) && c < 0x80) door += char(std::tolower(c));
        else if (!door.empty() && door.back() != '-') door += '-';
    }
    while (!door.empty() && door.back() == '-') door.pop_back();
    return "deur-" + (door.empty() ? std::string() : door + "-") + date + ".png";
}

std::string todayAsDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Ten characters and the terminator fit for four-digit years.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace ds
