#pragma once
// Screen captures to PNG files. A request made during a frame is served by that frame's picture
// (user interface included) once it has been drawn; the file is encoded and written on a worker
// thread at a lower priority than the frame loop (in the frame loop itself where there are no
// threads), under a temporary name that is renamed into
// place, so the file appears whole or not at all. At most kMaxFramesInFlight pictures wait for the
// encoder: a request made while they do waits its turn and is served by the first frame drawn
// after one is written, so a burst of requests keeps memory flat and loses none.
#include "platform/capture/FrameSource.h"
#include "platform/core/AsyncOperation.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ds {

class Engine;

// One requested capture; routines can co_await it.
class CaptureOperation : public AsyncOperation {
public:
    explicit CaptureOperation(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; } // the file it writes
    bool isDone() const override { return done_.load(std::memory_order_acquire); } // written or failed
    bool succeeded() const { return isDone() && error_.empty(); }
    const std::string& error() const { return error_; } // read only once isDone()

private:
    friend class ScreenCapture;
    void finish(std::string error) {
        error_ = std::move(error);
        done_.store(true, std::memory_order_release);
    }
    std::string path_;
    std::string error_;
    std::atomic<bool> done_{false};
};

class ScreenCapture {
public:
    static constexpr size_t kMaxFramesInFlight = 2;

    // Serves requests at the engine's capture phase from the source's finished frame. Bare file
    // names go into dataFolder (created when missing), or the application's persistent data folder
    // when it is empty. Becomes the current capture service.
    ScreenCapture(Engine& engine, FrameSource& frames, std::string dataFolder);
    ~ScreenCapture(); // finishes the writes in flight
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    static ScreenCapture* current(); // the most recent one alive, or null

    // Requests a PNG of the frame now being drawn, on the current service. A bare file name is
    // written into the persistent data folder, a path with a folder where it says. An existing file
    // of that name is replaced whole. Null (logged) when no capture service runs.
    static std::shared_ptr<CaptureOperation> captureScreenshot(const std::string& fileName);

    std::shared_ptr<CaptureOperation> request(const std::string& fileName);
    std::string resolvePath(const std::string& fileName) const;
    const std::string& dataFolder() const;
    void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

    // Writes the last frame drawn to path now (no data-folder rule); returns an error text, empty
    // on success.
    std::string writeLastFrame(const std::string& path);

    size_t framesInFlight(); // pictures read back and not yet written
    bool hasRequests() const { return !requested_.empty(); } // waiting for the frame being drawn (or a later one)

    // Blocks until every capture handed to the encoder is on disk (or failed), then logs the
    // failures. Requests still waiting for a free slot need further frames.
    void waitForWrites();

private:
    // One frame's picture and every request it serves: encoded once, written to each file.
    struct Job {
        std::shared_ptr<const FramePixels> frame;
        std::vector<std::shared_ptr<CaptureOperation>> operations;
    };

    void onCapturePhase();
    size_t framesInFlightLocked() const; // with mutex_ held
    void workerLoop();
    void writeNextJob(std::unique_lock<std::mutex>& lock); // encodes and writes the oldest job; lock held on entry and exit
    void reportFinished();
    std::shared_ptr<const FramePixels> readFrame(std::string& error); // null with error when it does not fit

    Engine& engine_;
    FrameSource& frames_;
    std::string dataFolder_;
    int hookId_ = 0;
    ScreenCapture* previous_ = nullptr;

    std::vector<std::shared_ptr<CaptureOperation>> requested_; // waiting for a frame's picture
    std::vector<std::shared_ptr<CaptureOperation>> writing_;   // handed to the worker, not yet reported

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::unique_ptr<FramePixels>> spareFrames_; // written ones, for the next read-back
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace ds
