/*
 * Renders frames whose colour carries the frame number, requests screenshots from a per-frame
 * callback and reads the written PNG files to learn which frame each one shows. A request hands
 * back an operation, while the picture is taken from a rendered frame and written afterwards.
 * Tests therefore step the engine first and call waitForWrites before they judge the operation or
 * its file. The number of frames in flight is limited, and requests beyond it wait for later
 * frames.
 */
#include "platform/capture/ScreenCapture.h"

#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/Bitmap.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

namespace fs = std::filesystem;

namespace ds {
namespace {

// Runs a callback in each frame's per-frame calls.
class FrameProbe : public Component {
public:
    // Tests put lambdas here that hold their local variables by reference, so the engine must not
    // be stepped once those locals are gone.
    std::function<void()> onFrame;

protected:
    void onUpdate() override {
        if (onFrame) onFrame();
    }
};

// Each frame is one flat colour whose red channel is the frame number, so a picture tells which
// frame it shows.
class ScreenCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("doorsight-capture-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // The renderer needs the context, so this comes first. A failed assertion in SetUp skips
        // the test body, but TearDown still runs.
        context = createHeadlessGlContext();
        ASSERT_NE(context, nullptr);
        renderer = createGlRenderer();
        ASSERT_NE(renderer, nullptr);
        engine.addHook(FramePhase::Render, [this] {
            renderer->beginFrame(kWidth, kHeight);
            // The red channel has 8 bits, so number n is stored as exactly n and comes back
            // unchanged; frame 300 would read as 44, which is why the tests compare modulo 256.
            renderer->clear(true, true, {float(engine.clock().frameCount() % 256) / 255.0f, 0.5f, 0.25f, 1});
            renderer->endFrame();
        });
        // The data subfolder is not created here: the service has to make it for the first
        // picture.
        capture = std::make_unique<ScreenCapture>(engine, *renderer, (folder / "data").string());
        probe = engine.scene().createObject("Probe")->addComponent<FrameProbe>();
    }
    void TearDown() override {
        // The service goes before the folder it writes into, and before the renderer and engine it
        // was given.
        capture.reset();
        fs::remove_all(folder);
    }

    // The frame number drawn into a captured picture.
    static int frameShownIn(const Bitmap& png) { return int(png.pixel(png.width / 2, png.height / 2).r * 255.0f + 0.5f); }

    static constexpr int kWidth = 36, kHeight = 64;
    fs::path folder;
    Engine engine;
    // Destruction runs upwards from the last member, so the renderer goes while its context still
    // exists.
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ScreenCapture> capture;
    FrameProbe* probe = nullptr;
};

TEST_F(ScreenCaptureTest, TheFileAppearsAfterTheFrameOfTheRequestWithThatFramesPicture) {
    // Two frames pass first, so a picture of an earlier frame would show a different number.
    engine.step();
    engine.step();
    std::shared_ptr<CaptureOperation> op;
    long long requestFrame = -1;
    // Starts as true, so the test also fails if the callback never runs.
    bool presentDuringRequestFrame = true;
    // The callback runs before the frame is rendered, and the guard limits it to one request. The
    // file cannot be there yet at this point.
    probe->onFrame = [&] {
        if (op) return;
        op = ScreenCapture::captureScreenshot("shot.png");
        requestFrame = engine.clock().frameCount();
        presentDuringRequestFrame = fs::exists(folder / "data" / "shot.png");
    };
    engine.step();
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(presentDuringRequestFrame);
    capture->waitForWrites();
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded()) << op->error();
    EXPECT_EQ(op->path(), (folder / "data" / "shot.png").string());
    std::optional<Bitmap> png = loadPngFile(op->path());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, kWidth);
    EXPECT_EQ(png->height, kHeight);
    EXPECT_EQ(frameShownIn(*png), int(requestFrame % 256));
}

TEST_F(ScreenCaptureTest, ABurstOfRequestsWaitsItsTurnAndLosesNone) {
    // the encoder is held before its first rename, so pictures pile up behind it
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    // Writes stop here with the temporary file finished. The wait checks the flag, so writes that
    // arrive after the opening pass straight through.
    testing_hooks::setBeforeRename([&] {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
    });
    std::vector<std::pair<std::shared_ptr<CaptureOperation>, long long>> ops;
    size_t mostInFlight = 0;
    probe->onFrame = [&] {
        // One request per frame, each kept with the number of its frame.
        if (ops.size() < 8) ops.push_back({ScreenCapture::captureScreenshot("burst" + std::to_string(ops.size()) + ".png"),
                                           engine.clock().frameCount()});
    };
    for (int i = 0; i < 8; ++i) {
        engine.step();
        mostInFlight = std::max(mostInFlight, capture->framesInFlight());
    }
    EXPECT_LE(mostInFlight, ScreenCapture::kMaxFramesInFlight);
    EXPECT_FALSE(ops.back().first->isDone()) << "the last request waits for a free slot";
    {
        std::lock_guard lock(gate);
        // The flag is set under the lock so that a writer between its check and its sleep cannot
        // miss the notification.
        open = true;
    }
    opened.notify_all();
    // Finished writes free slots, and each further frame can serve requests that were waiting. The
    // probe adds none, as it already has its eight.
    for (int i = 0; i < 10; ++i) {
        engine.step();
        capture->waitForWrites();
        mostInFlight = std::max(mostInFlight, capture->framesInFlight());
    }
    // The hook refers to the local gate and flag, so it is removed before they go out of scope.
    testing_hooks::setBeforeRename(nullptr);
    EXPECT_LE(mostInFlight, ScreenCapture::kMaxFramesInFlight);
    ASSERT_EQ(ops.size(), 8u);
    for (const auto& [op, frame] : ops) {
        ASSERT_TRUE(op->isDone()) << op->path();
        EXPECT_TRUE(op->succeeded()) << op->error();
        std::optional<Bitmap> png = loadPngFile(op->path());
        ASSERT_TRUE(png) << op->path();
        // At least, not equal: a request that had to wait gets the picture of a later frame.
        EXPECT_GE(frameShownIn(*png), int(frame % 256)) << "a waiting request shows a frame drawn after it";
    }
}

TEST_F(ScreenCaptureTest, BareNamesGoToTheDataFolderAndPathsWhereTheySay) {
    // Made beforehand, because a capture into a missing folder fails unless it is the data folder.
    fs::create_directories(folder / "elsewhere");
    ApplicationSetup setup;
    setup.persistentDataPath = (folder / "app").string();
    ScopedApplication app(setup);
    struct Case {
        std::string request;
        std::string dataFolder; // of the capture service; empty: the application's
        fs::path expected;
    };
    const Case cases[] = {
        {"bare.png", (folder / "data").string(), folder / "data" / "bare.png"},
        {"bare.png", "", folder / "app" / "bare.png"},
        {(folder / "elsewhere" / "full.png").string(), (folder / "data").string(), folder / "elsewhere" / "full.png"},
    };
    for (const Case& c : cases) {
        capture->setDataFolder(c.dataFolder);
        std::shared_ptr<CaptureOperation> op;
        // Each round replaces the previous callback, which still refers to the operation of a
        // round that has ended.
        probe->onFrame = [&] {
            if (!op) op = ScreenCapture::captureScreenshot(c.request);
        };
        engine.step();
        capture->waitForWrites();
        ASSERT_NE(op, nullptr) << c.request;
        EXPECT_EQ(fs::path(op->path()), c.expected) << c.request;
        EXPECT_TRUE(loadPngFile(c.expected.string())) << c.request;
    }
}

TEST_F(ScreenCaptureTest, AnExistingFileIsReplacedWholeAndNoTemporaryFileStays) {
    fs::create_directories(folder / "data");
    const fs::path target = folder / "data" / "again.png";
    { std::ofstream(target) << "an older picture"; }
    std::shared_ptr<CaptureOperation> first, second;
    long long secondFrame = -1;
    probe->onFrame = [&] {
        // The two requests fall in consecutive frames, so the pictures differ and show whose write
        // came last.
        if (!first) first = ScreenCapture::captureScreenshot("again.png");
        else if (!second) {
            second = ScreenCapture::captureScreenshot("again.png");
            secondFrame = engine.clock().frameCount();
        }
    };
    engine.step();
    // This holds whether or not the first write has already finished, since the new file takes the
    // old one's place in one step.
    EXPECT_TRUE(fs::exists(target)) << "the old file stays until the new one is complete";
    engine.step();
    capture->waitForWrites();
    ASSERT_TRUE(first && second && first->succeeded() && second->succeeded());
    std::optional<Bitmap> png = loadPngFile(target.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(frameShownIn(*png), int(secondFrame % 256)) << "the later request's picture wins";
    int files = 0;
    // Each regular file adds one, so a temporary file left behind would make it 2.
    for (const auto& entry : fs::directory_iterator(folder / "data")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ScreenCaptureTest, FailuresEndTheOperationAndAreLogged) {
    LogCapture log;
    std::shared_ptr<CaptureOperation> op;
    probe->onFrame = [&] {
        // The request itself is accepted; the missing folder shows only when writing, and the
        // operation carries that failure.
        if (!op) op = ScreenCapture::captureScreenshot((folder / "missing" / "x.png").string());
    };
    engine.step();
    capture->waitForWrites();
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(ScreenCaptureTest, RejectsNamesThatAreNotFiles) {
    for (const char* name : {"", ".", ".."}) {
        LogCapture log;
        // Such a name is refused at once with a null operation, so there is nothing to wait for.
        // The log capture is new for each name and starts from zero.
        EXPECT_EQ(capture->request(name), nullptr) << '"' << name << '"';
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << '"' << name << '"';
    }
}

TEST_F(ScreenCaptureTest, RoutinesCanWaitForACapture) {
    class Sharer : public Component {
    public:
        bool sawFile = false;
        Routine shoot() {
            auto op = ScreenCapture::captureScreenshot("awaited.png");
            // The routine resumes once the capture is done. Its own shared pointer keeps the
            // operation alive while it is suspended.
            co_await *op;
            sawFile = fs::exists(op->path());
        }

    protected:
        void onStart() override { startRoutine(shoot()); }
    };
    auto* sharer = engine.scene().createObject("Sharer")->addComponent<Sharer>();
    // The limit turns a routine that never resumes into a failed test instead of an endless loop.
    for (int i = 0; i < 200 && !sharer->sawFile; ++i) {
        engine.step();
        capture->waitForWrites();
    }
    EXPECT_TRUE(sharer->sawFile);
}

} // namespace
} // namespace ds
