#pragma once
// This process's memory as Linux counts it, and the same figures for a process that holds nothing
// but a GL context: the part of the count that is the driver's, not the app's.
#include <iosfwd>
#include <optional>

namespace ds {

// A field of /proc/self/status in KiB ("VmRSS:" resident now, "VmHWM:" its peak, "RssAnon:" the
// resident memory that is no file's); 0 when it cannot be read.
long statusKb(const char* field);

struct ProcessMemory {
    long anonymousKb = 0; // RssAnon: the heap, stacks, and the software rasteriser's buffers
    long residentKb = 0;  // VmRSS: that and the mapped libraries' pages in use
};
ProcessMemory processMemory();

// Large blocks (the software rasteriser's textures and buffers) get mappings of their own, given
// back when freed. glibc otherwise raises its threshold to the size of a freed mapping, so that the
// next app start's blocks land in the heap, whose free holes it keeps: over the starts of one
// process resident memory then holds tens of MB more than is in use. Does nothing on other allocators.
void keepLargeBlocksMapped();

// Measured in a child forked from here, which makes a headless GL context and draws one frame of
// that size; none when it could not, or when this process has loaded the GL driver already (the
// fork's copy of it would wait for the rasteriser's threads, which stay in this process).
std::optional<ProcessMemory> bareGlContextMemory(int width, int height);

void printMemory(const ProcessMemory& app, const std::optional<ProcessMemory>& bare, std::ostream& out);

} // namespace ds
