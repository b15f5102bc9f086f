#include "platform/capture/PngEncoder.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

// The reference writer, compiled into this file only; its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// A phone-sized frame with flat panels, shaded surfaces and small detail, as screenshots have.
ds::FramePixels screenshotLikeFrame() {
    auto context = ds::createHeadlessGlContext();
    auto renderer = context ? ds::createGlRenderer() : nullptr;
    if (!renderer) return {};
    renderer->beginFrame(kWidth, kHeight);
    renderer->clear(true, true, {0.85f, 0.83f, 0.8f, 1});
    std::vector<ds::SpriteVertex> v;
    auto quad = [&](float x0, float y0, float x1, float y1, ds::Color c0, ds::Color c1) {
        uint32_t a = ds::packColor(c0), b = ds::packColor(c1);
        v.push_back({{x0, y0, 0}, {0, 0}, a});
        v.push_back({{x0, y1, 0}, {0, 1}, b});
        v.push_back({{x1, y1, 0}, {1, 1}, b});
        v.push_back({{x1, y0, 0}, {1, 0}, a});
    };
    quad(0, 0, kWidth, kHeight * 0.45f, {0.45f, 0.35f, 0.25f, 1}, {0.7f, 0.6f, 0.5f, 1}); // floor
    quad(380, 500, 700, 1300, {0.95f, 0.95f, 0.95f, 1}, {0.8f, 0.8f, 0.82f, 1});          // door
    for (int i = 0; i < 40; ++i) {
        float x = 40 + (i % 4) * 255.0f, y = 60 + (i / 4) * 180.0f;
        quad(x, y, x + 230, y + 160, {1, 1, 1, 0.85f}, {0.95f, 0.95f, 0.97f, 0.85f});
        for (int k = 0; k < 12; ++k) quad(x + 12 + k * 17, y + 12, x + 24 + k * 17, y + 34, {0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1});
    }
    renderer->drawSprites(glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f), nullptr, v);
    renderer->endFrame();
    return renderer->readFrame();
}

const ds::FramePixels& benchFrame() {
    static const ds::FramePixels frame = screenshotLikeFrame();
    return frame;
}

void BM_CapturePng(benchmark::State& state) {
    const ds::FramePixels& f = benchFrame();
    ds::PngSource source{f.rowFromTop(0), f.width, f.height, -ptrdiff_t(f.width) * 4, 4};
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png = ds::encodePng(source, false);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_CapturePng)->Unit(benchmark::kMillisecond);

void BM_StbWritePng(benchmark::State& state) {
    const ds::FramePixels& f = benchFrame();
    // stb gets the easier input: packed RGB rows from the top down.
    std::vector<uint8_t> rgb(size_t(f.width) * f.height * 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * f.width + x) * 3 + c] = f.rowFromTop(y)[x * 4 + c];
    int bytes = 0;
    for (auto _ : state) {
        unsigned char* png = stbi_write_png_to_mem(rgb.data(), f.width * 3, f.width, f.height, 3, &bytes);
        benchmark::DoNotOptimize(png);
        STBIW_FREE(png);
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_StbWritePng)->Unit(benchmark::kMillisecond);

} // namespace
