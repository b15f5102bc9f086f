#pragma once
// The drawing interface the engine's scene code uses; only its implementation talks to the GPU.
// Coordinates: pixels with the origin at the lower-left corner of the frame, like the screen.
#include "platform/capture/FrameSource.h"
#include "platform/math/Bounds.h"
#include "platform/math/Math.h"
#include "platform/math/RoundedRect.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ds {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0; // x, y: the lower-left corner
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The pixels in both (empty when they do not meet).
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect enclose(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

// Triangle mesh data in the engine's left-handed space; normals and uvs may be empty.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices; // three per triangle
};

// GPU-side resources; they free themselves when the last owner lets go.
class GpuMesh {
public:
    virtual ~GpuMesh() = default;
    virtual uint32_t indexCount() const = 0;
    virtual const Bounds& bounds() const = 0; // the box around its positions
};

class GpuTexture {
public:
    virtual ~GpuTexture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

enum class TextureFilter { Smooth, Pixelated };
enum class TextureWrap { Clamp, Repeat };

// How a mesh surface looks: colour times texture (white when none), lit or flat.
struct Surface {
    Color color;
    const GpuTexture* texture = nullptr;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool lit = true;
    bool depthTested = true; // false: drawn over what is there, leaving the depth untouched
    bool operator==(const Surface&) const = default;
};

// One directional light and the ambient term.
struct Lighting {
    bool hasLight = true;
    Vec3 direction{0.3f, -0.8f, 0.5f}; // the way the light travels, world space
    Color lightColor{1, 1, 1, 1};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.35f, 0.38f, 1};
    bool operator==(const Lighting&) const = default;
};

// A vertex of a 2D quad batch; four per quad in the order lower-left, upper-left, upper-right,
// lower-right. A quad with a half size is cut to a rectangle of that size around its centre with
// its corners rounded (antialiased); all four of its vertices carry the same half size and radii.
struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    uint32_t color = 0xffffffffu; // RGBA8, red in the lowest byte
    Vec2 fromCenter{0};           // this corner's offset from the rectangle's centre, in pixels
    Vec2 halfSize{0};             // zero: a plain quad
    std::array<uint16_t, 4> radii{}; // whole pixels, in the quad's corner order
    bool operator==(const SpriteVertex&) const = default;
};

// Rounds a quad's corners (radii in pixels, fitted to its sides); its vertices must be placed.
void roundQuad(std::span<SpriteVertex, 4> quad, const CornerRadii& radii);

uint32_t packColor(const Color& c);

class Renderer : public FrameSource {
public:

    // Starts a frame of that size (the device's screen); its viewport and clip cover the frame.
    virtual void beginFrame(int width, int height) = 0;
    // Until the next beginFrame, draws, clears and copies reach only the pixels inside area; the
    // rest keep what the last frame left there.
    virtual void setRedrawArea(const PixelRect& area) = 0;
    // Finishes the frame; it stays readable with readFrame until the next beginFrame.
    virtual void endFrame() = 0;
    virtual void finish() = 0; // blocks until everything submitted has been drawn
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;
    // Grows whenever what a repeated frame would show may differ: a frame begun (by anyone), a
    // mesh or texture made or changed. Equal counts around a frame mean only its own calls drew.
    virtual uint64_t changeCount() const = 0;

    virtual void setViewport(const PixelRect& rect) = 0;
    // Restricts drawing (2D and 3D) to rect within the viewport's frame; none: the whole frame.
    virtual void setClip(const std::optional<PixelRect>& rect) = 0;
    // Clears the viewport's area: the colour, the depth, or both.
    virtual void clear(bool colorBuffer, bool depthBuffer, const Color& color) = 0;

    // Returns null (and logs) when the data is unusable.
    virtual std::shared_ptr<GpuMesh> createMesh(const MeshData& data) = 0;
    // rgba: width*height*4 bytes, rows from the top down; null makes a transparent texture.
    virtual std::shared_ptr<GpuTexture> createTexture(int width, int height, const uint8_t* rgba,
                                                      TextureFilter filter = TextureFilter::Smooth,
                                                      TextureWrap wrap = TextureWrap::Clamp) = 0;
    // Replaces a rectangle of a texture (x, y from its top-left corner).
    virtual void updateTexture(GpuTexture& texture, int x, int y, int width, int height, const uint8_t* rgba) = 0;

    // Draws indices [firstIndex, firstIndex + indexCount) of mesh (indexCount 0: to the end).
    virtual void drawMesh(const GpuMesh& mesh, const Mat4& model, const Mat4& viewProjection,
                          const Surface& surface, const Lighting& lighting,
                          uint32_t firstIndex = 0, uint32_t indexCount = 0) = 0;
    // Draws quads (four vertices each) alpha-blended, in order, without depth; texture null: white.
    virtual void drawSprites(const Mat4& viewProjection, const GpuTexture* texture,
                             std::span<const SpriteVertex> vertices) = 0;

    // Until endReducedView, draws and clears go to a copy of area with scale of its pixels each way
    // (a quarter of them to shade at 0.5), which endReducedView stretches back over area unfiltered:
    // each of its pixels paints a 1/scale square.
    // Viewports, clips and the redraw area stay in the frame's pixels; the frame's depth inside area
    // is left as it was. Not to be nested, nor to hold keepBackground, restoreBackground or readFrame.
    virtual void beginReducedView(const PixelRect& area, float scale) = 0;
    virtual void endReducedView() = 0;
    // Whether the GPU is the CPU (a software rasteriser), where every pixel shaded costs frame time.
    virtual bool rastersOnCpu() const = 0;

    // A kept copy of the frame's colour, for a background that stays while what is drawn over it
    // changes: keepBackground copies the colour as it is now; restoreBackground paints the copy
    // back over the whole frame and clears the depth, or returns false (doing nothing) when no copy
    // of the frame's size is kept.
    virtual void keepBackground() = 0;
    virtual bool restoreBackground() = 0;
    virtual void dropBackground() = 0; // frees the kept copy (a full frame of colour)

    // The last finished frame, into out; its buffer is reused when it has the size already
    // (fresh memory costs more than the copy).
    void readFrame(FramePixels& out) override = 0;
    FramePixels readFrame() {
        FramePixels out;
        readFrame(out);
        return out;
    }
    // Copies the last finished frame, scaled to fit and centred, into the current window's back
    // buffer of that size (the caller then presents it).
    virtual void blitToWindow(int windowWidth, int windowHeight) = 0;
};

} // namespace ds
