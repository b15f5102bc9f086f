#include "platform/render/FrameRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/capture/PngEncoder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace ds {
namespace {

using Rgb = std::array<int, 3>;

class FrameRendererTest : public testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<ScriptedInputSource>();
        source->state.screenWidth = 90;
        source->state.screenHeight = 160;
        input = std::make_unique<Input>(engine, std::move(source));
        graphics = Graphics::start(engine, {});
        ASSERT_NE(graphics, nullptr);
    }
    Camera* addCamera(const char* name, float depth, CameraClearFlags flags, Color background) {
        GameObject* go = engine.scene().createObject(name);
        auto* camera = go->addComponent<Camera>();
        camera->depth = depth;
        camera->clearFlags = flags;
        camera->backgroundColor = background;
        return camera;
    }
    FramePixels frame() {
        engine.step();
        return graphics->renderer().readFrame();
    }
    static Rgb at(const FramePixels& f, int x, int yFromTop) {
        const uint8_t* p = f.rowFromTop(yFromTop) + x * 4;
        return {p[0], p[1], p[2]};
    }

    Engine engine;
    std::unique_ptr<Input> input;
    std::unique_ptr<Graphics> graphics;
};

TEST_F(FrameRendererTest, CamerasDrawInDepthOrderWithTheirClearFlags) {
    struct Case {
        const char* name;
        CameraClearFlags secondFlags;
        Rgb expected;
    };
    const Case cases[] = {
        {"solid colour paints over the first camera", CameraClearFlags::SolidColor, {0, 0, 255}},
        {"depth only keeps the first camera's picture", CameraClearFlags::Depth, {255, 0, 0}},
        {"nothing keeps it too", CameraClearFlags::Nothing, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        // Created in the opposite order to their depths: depth decides.
        Camera* second = addCamera("Second", 5, c.secondFlags, {0, 0, 1, 1});
        Camera* first = addCamera("First", -1, CameraClearFlags::SolidColor, {1, 0, 0, 1});
        EXPECT_EQ(at(frame(), 45, 80), c.expected) << c.name;
        destroy(&second->gameObject());
        destroy(&first->gameObject());
        engine.step();
    }
}

TEST_F(FrameRendererTest, WithoutCamerasTheFrameIsBlackAtTheScreensSize) {
    FramePixels f = frame();
    ASSERT_EQ(f.width, 90);
    ASSERT_EQ(f.height, 160);
    EXPECT_EQ(at(f, 10, 10), (Rgb{0, 0, 0}));
}

TEST_F(FrameRendererTest, TheRoomShowsItsFloorBelowAndItsWallsAhead) {
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    auto* room = camera->gameObject().addComponent<RoomBackground>();
    FramePixels f = frame();
    const Rgb floor = at(f, 45, 150), wall = at(f, 45, 60);
    EXPECT_GT(floor[0], floor[2] + 30) << "wooden floor at the bottom of the view";
    EXPECT_GT(wall[2], 150) << "a light wall ahead";
    EXPECT_LT(std::abs(wall[0] - wall[2]), 40);

    room->floorColor = {0, 1, 0, 1};
    EXPECT_GT(at(frame(), 45, 150)[1], 60) << "the room follows its fields";
    EXPECT_EQ(at(frame(), 45, 150)[0], 0);
}

} // namespace
} // namespace ds
