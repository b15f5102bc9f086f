/*
 * Requests gather on the frame loop's thread and are all served by one read-back of the finished
 * picture at the engine's capture phase. That picture and its requests form a job, which the
 * worker encodes once and writes to each requested path. Results travel back through each
 * operation's done flag, and failures are logged by a later sweep rather than by the worker.
 * mutex_ guards the job queue, the spare buffers and the busy and stopping flags; requested_ and
 * writing_ are used without it, so requests must come from the frame loop's thread.
 */
#include "platform/capture/ScreenCapture.h"

#include "platform/capture/PngEncoder.h"
#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <new>

namespace fs = std::filesystem;

namespace ds {
namespace {

ScreenCapture* g_current = nullptr;

// The GPU's rows run bottom-up; the PNG's run top-down. Empty png with error set on failure.
std::vector<uint8_t> encodeFrame(const FramePixels& f, std::string& error) {
    if (f.empty()) {
        error = "no frame has been drawn";
        return {};
    }
    // The source starts at the picture's top row, which is last in memory, and steps backwards: a
    // 1920-pixel-wide frame has a stride of -7680 bytes.
    const PngSource source{f.rowFromTop(0), f.width, f.height, -ptrdiff_t(f.width) * 4, 4};
    std::vector<uint8_t> png;
    try {
        png = encodePng(source, false);
    } catch (const std::bad_alloc&) { // on the worker thread it would end the app
        error = "not enough memory to encode the " + std::to_string(f.width) + "x" + std::to_string(f.height) + " frame";
        return {};
    }
    if (png.empty()) error = "the frame could not be encoded";
    return png;
}

std::string writeFrame(const FramePixels& f, const std::string& path) {
    std::string error;
    const std::vector<uint8_t> png = encodeFrame(f, error);
    return error.empty() ? writeAllBytes(path, png) : error;
}

// The encoder yields to the frame loop when the cores are contended.
void lowerThisThreadsPriority() {
#ifdef __linux__
    // Linux keeps a nice value per thread, so the thread id lowers the caller alone; the process
    // id would name the main thread instead.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

// A page without shared memory runs one thread: there the frame loop encodes, at the capture phase.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kEncoderThread = false;
#else
constexpr bool kEncoderThread = true;
#endif

} // namespace

ScreenCapture::ScreenCapture(Engine& engine, FrameSource& frames, std::string dataFolder)
    : engine_(engine), frames_(frames), dataFolder_(std::move(dataFolder)), previous_(g_current) {
    g_current = this;
    hookId_ = engine_.addHook(FramePhase::Capture, [this] { onCapturePhase(); });
    if (kEncoderThread) worker_ = std::thread([this] { workerLoop(); });
}

ScreenCapture::~ScreenCapture() {
    // The hook goes first so no new job can be queued while the worker drains the remaining ones
    // and exits.
    engine_.removeHook(hookId_);
    {
        // The flag is set under the lock so the worker cannot test its wait condition, miss the
        // change and then sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    reportFinished();
    // Requests whose frame never came are ended so nothing waits on them for ever.
    for (auto& op : requested_) op->finish("the capture service stopped before the frame was drawn");
    if (g_current == this) g_current = previous_;
}

ScreenCapture* ScreenCapture::current() { return g_current; }

std::shared_ptr<CaptureOperation> ScreenCapture::captureScreenshot(const std::string& fileName) {
    if (!g_current) {
        logError("CAPTURE: No screen capture service is running; nothing can capture " + fileName);
        return nullptr;
    }
    return g_current->request(fileName);
}

const std::string& ScreenCapture::dataFolder() const {
    return dataFolder_.empty() ? Application::persistentDataPath() : dataFolder_;
}

std::string ScreenCapture::resolvePath(const std::string& fileName) const {
    const fs::path p(fileName);
    // "a.png" goes into the data folder, while "shots/a.png" and even "./a.png" have a parent part
    // and are returned unchanged.
    if (p.has_parent_path()) return fileName;
    return (fs::path(dataFolder()) / p).string();
}

std::shared_ptr<CaptureOperation> ScreenCapture::request(const std::string& fileName) {
    const fs::path name(fileName);
    // A path ending in a slash has no file name, but the library counts "." and ".." as file
    // names, so they are refused separately.
    if (fileName.empty() || !name.has_filename() || name.filename() == "." || name.filename() == "..") {
        logError("CAPTURE: \"" + fileName + "\" is not a file name to capture the screen to");
        return nullptr;
    }
    // The path is resolved here, so a later setDataFolder does not redirect a request already
    // made.
    auto op = std::make_shared<CaptureOperation>(resolvePath(fileName));
    requested_.push_back(op);
    return op;
}

void ScreenCapture::onCapturePhase() {
    reportFinished();
    if (requested_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        // The count cannot rise between this check and the push below, because only this function
        // adds jobs; the worker can only lower it.
        if (framesInFlightLocked() >= kMaxFramesInFlight) return; // a later frame serves them
    }
    std::string error;
    std::shared_ptr<const FramePixels> frame = readFrame(error);
    createDirectory(dataFolder());
    if (frame) {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(frame), requested_});
    } else {
        for (auto& op : requested_) op->finish(error);
    }
    // Requests that failed at the read-back join this list too, so that reportFinished logs them
    // like any other failure.
    writing_.insert(writing_.end(), requested_.begin(), requested_.end());
    requested_.clear();
    if (kEncoderThread) {
        wake_.notify_one();
        return;
    }
    {
        std::unique_lock lock(mutex_);
        while (!jobs_.empty()) writeNextJob(lock);
    }
    reportFinished();
}

// Read-back buffers come back once written: a frame-sized block of fresh memory costs several
// milliseconds of page faults in the frame loop, more than the copy itself.
std::shared_ptr<const FramePixels> ScreenCapture::readFrame(std::string& error) {
    std::unique_ptr<FramePixels> buffer;
    {
        std::lock_guard lock(mutex_);
        if (!spareFrames_.empty()) {
            buffer = std::move(spareFrames_.back());
            spareFrames_.pop_back();
        }
    }
    if (!buffer) buffer = std::make_unique<FramePixels>();
    try {
        frames_.readFrame(*buffer);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the frame back";
        return nullptr;
    }
    // Dropping the last reference runs this deleter, which takes mutex_, so that must never happen
    // while the same thread holds the lock, nor after the service is gone. At most two buffers are
    // kept; a surplus one is freed after the lock is released, since back is declared before it.
    return std::shared_ptr<const FramePixels>(buffer.release(), [this](const FramePixels* f) {
        std::unique_ptr<FramePixels> back(const_cast<FramePixels*>(f));
        std::lock_guard lock(mutex_);
        if (spareFrames_.size() < 2) spareFrames_.push_back(std::move(back));
    });
}

void ScreenCapture::workerLoop() {
    lowerThisThreadsPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // stopping, and every job done
        writeNextJob(lock);
    }
}

void ScreenCapture::writeNextJob(std::unique_lock<std::mutex>& lock) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set before unlocking so the popped job still counts as in flight. With one job being written
    // and one queued the count is 2, and the capture phase holds new requests back.
    busy_ = true;
    lock.unlock();

    std::string error;
    const std::vector<uint8_t> png = encodeFrame(*job.frame, error);
    job.frame.reset(); // its buffer may go back to the spares, which takes the lock
    for (auto& op : job.operations) op->finish(error.empty() ? writeAllBytes(op->path(), png) : error);

    lock.lock();
    busy_ = false;
    // Waiters need the queue empty as well as the worker idle, so finishing a job with others
    // behind it wakes nobody.
    if (jobs_.empty()) idle_.notify_all();
}

std::string ScreenCapture::writeLastFrame(const std::string& path) {
    std::string error;
    // The read-back, encoding and write all happen on the calling thread, outside the job queue
    // and its limit.
    const std::shared_ptr<const FramePixels> frame = readFrame(error);
    return frame ? writeFrame(*frame, path) : error;
}

size_t ScreenCapture::framesInFlight() {
    std::lock_guard lock(mutex_);
    return framesInFlightLocked();
}

size_t ScreenCapture::framesInFlightLocked() const { return jobs_.size() + (busy_ ? 1 : 0); }

void ScreenCapture::waitForWrites() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    reportFinished();
}

void ScreenCapture::reportFinished() {
    // An operation leaves the list once done, so each failure is logged once; a caller holding the
    // operation can still read its result.
    std::erase_if(writing_, [](const std::shared_ptr<CaptureOperation>& op) {
        if (!op->isDone()) return false;
        if (!op->succeeded()) logError("CAPTURE: Screenshot " + op->path() + " failed: " + op->error());
        return true;
    });
}

} // namespace ds
