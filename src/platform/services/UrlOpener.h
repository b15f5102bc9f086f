#pragma once
// Opens a URL with the system (browser, PDF viewer). With a window the opener program is spawned
// with the URL as its single argument, never through a shell (in the browser: a new tab); headless
// runs open nothing. Every URL is logged ("open URL <url>") and recorded, passed on unchanged.
#include <string>
#include <vector>

namespace ds {

void openUrl(const std::string& url);
const std::vector<std::string>& openedUrls(); // in order, for the headless runner's report
void clearOpenedUrls();

// The system's half of openUrl, for a run with a window: spawns the opener, or opens the page's tab.
void openUrlWithSystem(const std::string& url);

// The program spawned to open URLs, "xdg-open" by default (found on PATH).
void setUrlOpenerProgram(std::string program);
// Waits for the spawned openers to end; returns how many exited with status 0.
int waitForUrlOpeners();

} // namespace ds
