/*
 * Draws meshes and sprite quads with OpenGL ES 3.0 into an offscreen frame buffer, which can then
 * be read back as pixels or stretched onto a window. A frame runs from beginFrame, which waits for
 * the previous frame and resets viewport, clip and redraw area, through clears and draws to
 * endFrame, whose fence the next beginFrame waits on. Those three areas stay in frame pixels, and
 * the GL scissor is derived from them. Between beginReducedView and endReducedView, draws land in
 * a smaller target that is then stretched into the frame. The GL calls need a current context, in
 * destructors too.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/image/Bitmap.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace ds {

// WebGL cannot block on a fence (its longest client wait is none at all); there the page's animation
// frame keeps the frames from queuing up.
#ifdef __EMSCRIPTEN__
constexpr bool kFrameFence = false;
#else
constexpr bool kFrameFence = true;
#endif

// Red takes the lowest byte, so in little-endian memory the bytes lie as r, g, b, a, the order the
// sprite's colour attribute reads. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The
// clamp comes first because converting a negative float to an unsigned integer is undefined.
uint32_t packColor(const Color& c) {
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// The corners must come in the order lower left, upper left, upper right, lower right: the width
// is measured from corner 0 to 3 and the height from 0 to 1. A 100 by 40 quad gets a half size of
// (50, 20), and its corner 2 the offset (50, 20).
void roundQuad(std::span<SpriteVertex, 4> quad, const CornerRadii& radii) {
    // the quad's own sides, so that a turned quad keeps its shape
    const Vec2 size(glm::length(Vec2(quad[3].position - quad[0].position)),
                    glm::length(Vec2(quad[1].position - quad[0].position)));
    const CornerRadii f = fitRadii(radii, size);
    // Radii travel as 16-bit integers, so they are rounded to whole units and held within 0 to
    // 65535: 7.6 becomes 8.
    auto whole = [](float v) { return uint16_t(std::clamp(std::lround(v), 0l, 65535l)); };
    // The fragment shader picks a radius by the signs of the offset and expects this order: x
    // lower left, y upper left, z upper right, w lower right.
    const std::array<uint16_t, 4> packed{whole(f.lowerLeft), whole(f.upperLeft), whole(f.upperRight), whole(f.lowerRight)};
    const Vec2 half = size / 2.0f;
    const std::array<Vec2, 4> signs{Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)};
    // Half size and radii are the same at all four corners because the shader takes them flat,
    // from a single vertex of each triangle; just the offset from the centre is interpolated.
    for (size_t i = 0; i < 4; ++i) {
        quad[i].fromCenter = signs[i] * half;
        quad[i].halfSize = half;
        quad[i].radii = packed;
    }
}

namespace {

// uv space is v-up (0,0 at the picture's lower-left); textures hold their top row first.
// Diffuse light is worked out per vertex: the surfaces here are flat faces and gentle curves, where
// that matches lighting per pixel, and per pixel it cost the CPU rasteriser over half the frame.
const char* kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform bool uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
out vec2 vUv;
void main() {
    vLight = vec3(1.0);
    if (uLit) {
        float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uToLight), 0.0);
        vLight = uAmbient + uLightColor * diffuse;
    }
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The fragment shaders come in two builds: untextured surfaces and quads skip the texture read, a
// good part of their cost per pixel.
const char* kMeshFragmentShader = R"(
precision mediump float;
uniform vec4 uColor;
uniform sampler2D uTexture;
in vec3 vLight;
in vec2 vUv;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = uColor * texture(uTexture, vUv);
#else
    vec4 c = uColor;
#endif
    fragColor = vec4(c.rgb * vLight, c.a);
}
)";

// The locations must match the attribute setup in GlRenderer::init. A half size of 0 makes the
// fragment shader skip the rounding, so plain quads use the same program. With half size (50, 20)
// and radius 8, the point (50, 0) gives q = (8, -12) and d = 0, so half its alpha stays; the outer
// corner (50, 20) gives q = (8, 8) and d of about 3.3, so it vanishes.
const char* kSpriteVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aFromCenter;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aRadii;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vFromCenter;
flat out vec2 vHalfSize;
flat out vec4 vRadii;
void main() {
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    vFromCenter = aFromCenter;
    vHalfSize = aHalfSize;
    vRadii = aRadii;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A rounded quad's edge is its distance function, antialiased over a pixel; in highp, as pixel
// offsets on a phone's screen run into the thousands. RoundedRect.cpp computes the same.
const char* kSpriteFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in highp vec2 vFromCenter;
flat in highp vec2 vHalfSize;
flat in highp vec4 vRadii;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = texture(uTexture, vUv) * vColor;
#else
    fragColor = vColor;
#endif
    if (vHalfSize.x > 0.0) {
        highp vec2 p = vFromCenter;
        highp float r = p.x < 0.0 ? (p.y < 0.0 ? vRadii.x : vRadii.y) : (p.y < 0.0 ? vRadii.w : vRadii.z);
        highp vec2 q = abs(p) - vHalfSize + r;
        highp float d = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
        fragColor.a *= clamp(0.5 - d, 0.0, 1.0);
    }
}
)";

// Returns 0 after logging the driver's message when the source does not compile; otherwise the
// caller owns the shader and deletes it.
GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logError(std::string("RENDER: Shader does not compile: ") + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both shaders are compiled before either result is looked at, so one run logs the errors of both.
// Returns 0 on failure, with nothing left allocated.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        // GL ignores the name 0 here, so whichever shader did compile is released without a check.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader merely marks it; it goes away together with the program, so
    // nobody has to keep these names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        logError(std::string("RENDER: Shader program does not link: ") + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Owns its vertex array and both buffers, so the last shared pointer to it has to go while the GL
// context is current. The box is in the mesh's own space, before any model matrix.
class GlMesh : public GpuMesh {
public:
    GlMesh(GLuint vao, GLuint vbo, GLuint ibo, uint32_t count, const Bounds& box)
        : vao(vao), vbo(vbo), ibo(ibo), count(count), box(box) {}
    ~GlMesh() override {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
    uint32_t indexCount() const override { return count; }
    const Bounds& bounds() const override { return box; }
    GLuint vao, vbo, ibo;
    uint32_t count;
    Bounds box;
};

// Owns the GL texture. The size is kept beside it because updateTexture checks its rectangles
// against it.
class GlTexture : public GpuTexture {
public:
    GlTexture(GLuint id, int w, int h) : id(id), w(w), h(h) {}
    ~GlTexture() override { glDeleteTextures(1, &id); }
    int width() const override { return w; }
    int height() const override { return h; }
    GLuint id;
    int w, h;
};

// One interleaved vertex as it lies in the buffer; createMesh passes these offsets to locations 0,
// 1 and 2 of the mesh vertex shader.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Area-weighted vertex normals for meshes that come without any.
std::vector<Vec3> computeNormals(const MeshData& data) {
    std::vector<Vec3> normals(data.positions.size(), Vec3(0));
    // Comparing i + 2 avoids an unsigned wrap on an empty list and leaves out an incomplete last
    // triangle. The indices are not checked here: createMesh has to reject bad ones first.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        // Left-handed: clockwise triangles, seen from the front, face the viewer.
        Vec3 n = glm::cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
        // The cross product is not normalised: its length is twice the triangle's area, which is
        // what weighs larger faces more. Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1).
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex that no triangle uses, or whose sum cancels out, has length 0 and cannot be
    // normalised; it gets an upward normal instead of NaNs.
    for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    return normals;
}

// Methods that set the scissor for a step of their own put the shared one back before returning,
// and those that bind another target to draw or copy bind the frame again. New methods have to do
// the same, because the draw calls set neither.
class GlRenderer : public Renderer {
public:
    // Has to succeed before anything else is called. It links the four programs and records the
    // sprite vertex layout; the index buffer stays empty until ensureQuadIndices fills it. On
    // false the destructor can still run, since names never created are 0.
    bool init() {
        if (!linkMeshProgram(plainMesh_, false) || !linkMeshProgram(texturedMesh_, true) ||
            !linkSpriteProgram(plainSprites_, false) || !linkSpriteProgram(texturedSprites_, true))
            return false;

        glGenVertexArrays(1, &spriteVao_);
        glGenBuffers(1, &spriteVbo_);
        glGenBuffers(1, &spriteIbo_);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        // The element buffer binding is part of the vertex array's state, so drawSprites gets its
        // indices just by binding spriteVao_. The array buffer binding is not; each
        // glVertexAttribPointer call below captures it instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, uv));
        glEnableVertexAttribArray(2);
        // Normalised, so a byte of 255 reaches the shader as 1.0. The radii at location 5 are not:
        // 8 arrives as 8.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, fromCenter));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, halfSize));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_UNSIGNED_SHORT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, radii));
        glBindVertexArray(0);
        // glGetString returns null on an error, and a std::string must not be built from null.
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        // These are names of rasterisers that run on the CPU. The result is handed out through
        // rastersOnCpu and changes nothing in the drawing here.
        software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                    renderer.find("SwiftShader") != std::string::npos;
        // GL keeps an error flag until it is read, so this one check covers the whole setup above,
        // and also an error left on the context by earlier calls.
        GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            logError("RENDER: GL error " + std::to_string(error) + " while setting up the renderer");
            return false;
        }
        return true;
    }

    // The wait also deletes the pending fence, which nothing else would do once the renderer is
    // gone.
    ~GlRenderer() override {
        waitForLastFrame();
        for (GLuint program : {plainMesh_.id, texturedMesh_.id, plainSprites_.id, texturedSprites_.id})
            glDeleteProgram(program);
        glDeleteVertexArrays(1, &spriteVao_);
        glDeleteBuffers(1, &spriteVbo_);
        glDeleteBuffers(1, &spriteIbo_);
        releaseFramebuffer();
        releaseBackground();
        releaseReduced();
    }

    void beginFrame(int width, int height) override {
        // A size of at least 1 keeps the targets valid and the divisions by width_ and height_ in
        // blitToWindow defined.
        width = std::max(width, 1);
        height = std::max(height, 1);
        ++changes_;
        waitForLastFrame();
        // Has to come before applyScissor below, which would otherwise still map to the reduced
        // target if a view had been left open.
        reduced_.reset();
        reducedUsed_ = false;
        // With an unchanged size the target and its pixels are kept, so a frame limited by
        // setRedrawArea still shows the previous picture outside that area.
        if (width != width_ || height != height_ || !framebuffer_) createFramebuffer(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        viewport_ = {0, 0, width_, height_};
        clip_.reset();
        redraw_ = viewport_;
        glViewport(0, 0, width_, height_);
        glEnable(GL_SCISSOR_TEST);
        applyScissor();
        // Less-or-equal lets a surface drawn later at exactly the same depth show over the earlier
        // one.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        // Alpha has a source factor of its own, so that the frame stays opaque: alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour's factor would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The samplers were set to unit 0 when the programs were linked, and the texture methods
        // bind to whichever unit is active.
        glActiveTexture(GL_TEXTURE0);
    }

    // Comes after beginFrame, which resets the area to the whole frame. Cutting it to the frame
    // matters to copyColor, which copies this area with the scissor off.
    void setRedrawArea(const PixelRect& area) override {
        redraw_ = intersect(area, {0, 0, width_, height_});
        applyScissor();
    }

    // The fence lets the next frame wait for this one instead of queuing behind it.
    void endFrame() override {
        // A reduced view still open is stretched into the frame now, so that its picture is part
        // of this frame and covered by the fence.
        endReducedView();
        if (!reducedUsed_) releaseReduced(); // the view rests: its smaller copy is not kept meanwhile
        // The check for an existing fence keeps a second endFrame from overwriting, and so
        // leaking, the first one.
        if (kFrameFence && !lastFrame_) lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Hands the commands and the fence to the driver without waiting for them; finish is the
        // call that waits.
        glFlush();
    }
    void finish() override { glFinish(); }
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }
    uint64_t changeCount() const override { return changes_; }

    // The scissor follows the viewport because GL does not confine glClear to the viewport.
    void setViewport(const PixelRect& rect) override {
        viewport_ = rect;
        applyViewport();
        applyScissor();
    }

    // Does nothing while a view is already open, for an empty area or before the first frame. An
    // 800 by 600 area at scale 0.5 is drawn into a 400 by 300 target. The target is not cleared
    // here, so the caller clears colour and depth before drawing.
    void beginReducedView(const PixelRect& area, float scale) override {
        if (reduced_ || area.empty() || !framebuffer_) return;
        const int w = std::max(1, int(std::lround(float(area.width) * scale)));
        const int h = std::max(1, int(std::lround(float(area.height) * scale)));
        if (w != reducedWidth_ || h != reducedHeight_ || !reducedFramebuffer_) createReduced(w, h);
        // Set after createReduced and before the two apply calls: they map frame pixels through
        // this area and the target's size.
        reduced_ = area;
        reducedUsed_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, reducedFramebuffer_);
        applyViewport();
        applyScissor();
    }

    // Without an open view this does nothing, so endFrame can call it each time. Just the colour
    // reaches the frame; the depth drawn in the view stays behind in its own target.
    void endReducedView() override {
        if (!reduced_) return;
        // The area is copied out before the reset, as the blit still needs it, while applyViewport
        // and applyScissor at the end must already map to the frame.
        const PixelRect a = *reduced_;
        reduced_.reset();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, reducedFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        const PixelRect r = intersect(a, redraw_); // the scissor holds blits too
        glScissor(r.x, r.y, r.width, r.height);
        // Unfiltered: the software rasteriser's filtered stretch costs about what the smaller view saved.
        glBlitFramebuffer(0, 0, reducedWidth_, reducedHeight_, a.x, a.y, a.x + a.width, a.y + a.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        applyViewport();
        applyScissor();
    }

    bool rastersOnCpu() const override { return software_; }

    // An empty optional lifts the clip. The rectangle is in frame pixels, also while a reduced
    // view is open.
    void setClip(const std::optional<PixelRect>& rect) override {
        clip_ = rect;
        applyScissor();
    }

    void clear(bool colorBuffer, bool depthBuffer, const Color& color) override {
        if (!colorBuffer && !depthBuffer) return;
        // Viewport and redraw area bound a clear; the clip does not.
        const PixelRect r = toTarget(intersect(viewport_, redraw_));
        glScissor(r.x, r.y, r.width, r.height);
        glClearColor(color.r, color.g, color.b, color.a);
        glClearDepthf(1.0f);
        // glClear obeys the write masks, and drawMesh leaves depth writes off after a surface
        // without depth test; the depth would then not be cleared.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear((colorBuffer ? GL_COLOR_BUFFER_BIT : 0) | (depthBuffer ? GL_DEPTH_BUFFER_BIT : 0));
        applyScissor();
    }

    // Returns null, after logging why, when the data does not fit together. An empty index list is
    // accepted and makes a mesh that draws nothing.
    std::shared_ptr<GpuMesh> createMesh(const MeshData& data) override {
        ++changes_;
        const size_t n = data.positions.size();
        if (n == 0 || data.indices.size() % 3 != 0 || (!data.normals.empty() && data.normals.size() != n) ||
            (!data.uvs.empty() && data.uvs.size() != n)) {
            logError("RENDER: Mesh data is not usable: needs positions, three indices per triangle and one "
                     "normal and uv per position (or none)");
            return nullptr;
        }
        // Checked before computeNormals and the GPU use the indices: both would read past the end
        // of the vertices.
        for (uint32_t index : data.indices)
            if (index >= n) {
                logError("RENDER: Mesh index " + std::to_string(index) + " is beyond its " + std::to_string(n) +
                         " positions");
                return nullptr;
            }
        std::vector<Vec3> normals = data.normals.empty() ? computeNormals(data) : data.normals;
        std::vector<MeshVertex> vertices(n);
        for (size_t i = 0; i < n; ++i)
            vertices[i] = {data.positions[i], normals[i], data.uvs.empty() ? Vec2(0) : data.uvs[i]};

        GLuint vao = 0, vbo = 0, ibo = 0;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        // Bound first, so that the index buffer and the attribute pointers below are recorded in
        // this mesh's vertex array and drawMesh has to bind nothing else of it.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
        // Unbound so that a later element buffer binding cannot replace this mesh's own.
        glBindVertexArray(0);
        // The box starts as a point at the first position, not at the origin, which would stretch
        // the box of a mesh lying away from it.
        Bounds box{data.positions[0], Vec3(0)};
        for (const Vec3& p : data.positions) box.encapsulate(p);
        return std::make_shared<GlMesh>(vao, vbo, ibo, uint32_t(data.indices.size()), box);
    }

    // Takes tightly packed rows of four bytes per pixel; a null pointer makes a fully transparent
    // texture, to be filled through updateTexture. GL copies the pixels during the upload, so the
    // caller's array is not needed afterwards.
    std::shared_ptr<GpuTexture> createTexture(int width, int height, const uint8_t* rgba, TextureFilter filter,
                                              TextureWrap wrap) override {
        ++changes_;
        if (width <= 0 || height <= 0) {
            logError("RENDER: Texture size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
            return nullptr;
        }
        std::vector<uint8_t> transparent;
        if (!rgba) {
            // The cast makes the product size_t from the first factor on, so a large texture does
            // not overflow int.
            transparent.assign(size_t(width) * height * 4, 0);
            rgba = transparent.data();
        }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        GLint f = filter == TextureFilter::Smooth ? GL_LINEAR : GL_NEAREST;
        // Repeating surface textures (floors, materials) are seen far away and at grazing angles:
        // mipmaps keep them from shimmering. Atlases and sprites are drawn near their own size.
        GLint minify = f;
        if (filter == TextureFilter::Smooth && wrap == TextureWrap::Repeat) {
            // Works on the texture bound above. The mipmap filter needs every level down to 1x1;
            // with one missing the texture is incomplete and samples as black.
            uploadMipmaps(width, height, rgba);
            minify = GL_LINEAR_MIPMAP_NEAREST;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        return std::make_shared<GlTexture>(id, width, height);
    }

    // A rectangle that is empty or reaches outside the texture is ignored as a whole, not cut to
    // fit.
    void updateTexture(GpuTexture& texture, int x, int y, int width, int height, const uint8_t* rgba) override {
        ++changes_;
        // The cast is unchecked: the texture has to be one that createTexture made.
        auto& t = static_cast<GlTexture&>(texture);
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.w || y + height > t.h) return;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

    // Sets the program, depth and blend state it needs, so nothing carries over from the draw
    // before. The mesh and texture must come from this class, as the casts are unchecked.
    void drawMesh(const GpuMesh& gpuMesh, const Mat4& model, const Mat4& viewProjection, const Surface& surface,
                  const Lighting& lighting, uint32_t firstIndex, uint32_t indexCount) override {
        const auto& mesh = static_cast<const GlMesh&>(gpuMesh);
        if (firstIndex >= mesh.count) return;
        // An indexCount of 0 means up to the end, and a larger count is cut there: in a mesh of 36
        // indices, firstIndex 30 draws 6 for a count of 0 as well as 12. The return above keeps
        // the subtraction from wrapping.
        uint32_t count = indexCount == 0 ? mesh.count - firstIndex : std::min(indexCount, mesh.count - firstIndex);
        const MeshProgram& program = surface.texture ? texturedMesh_ : plainMesh_;
        glUseProgram(program.id);
        if (surface.depthTested) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glDepthMask(surface.depthTested ? GL_TRUE : GL_FALSE);
        // The surface colour's alpha alone decides; transparent pixels in the texture do not turn
        // blending on. A blended surface still writes depth when it is depth tested, so what lies
        // behind it has to be drawn first.
        bool blend = surface.color.a < 1.0f;
        if (blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // The inverse transpose keeps normals at right angles to their surface under uneven scale:
        // a scale of (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0), which the shader then
        // normalises.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(program.uvTransform, surface.textureScale.x, surface.textureScale.y, surface.textureOffset.x,
                    surface.textureOffset.y);
        glUniform4f(program.color, surface.color.r, surface.color.g, surface.color.b, surface.color.a);
        glUniform1i(program.lit, surface.lit ? 1 : 0);
        // The direction is the way the light travels, so it is negated to point towards the light.
        // A zero direction cannot be normalised and counts as light from straight above.
        Vec3 toLight = glm::length(lighting.direction) > 0 ? -glm::normalize(lighting.direction) : Vec3(0, 1, 0);
        // Without a light the factor is 0, and lit surfaces show the ambient light alone.
        float k = lighting.hasLight ? lighting.intensity : 0.0f;
        glUniform3f(program.toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(program.lightColor, lighting.lightColor.r * k, lighting.lightColor.g * k, lighting.lightColor.b * k);
        glUniform3f(program.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
        if (surface.texture) bindTexture(*surface.texture);
        glBindVertexArray(mesh.vao);
        // With an index buffer bound, the last argument is a byte offset: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)(uintptr_t(firstIndex) * sizeof(uint32_t)));
        glBindVertexArray(0);
    }

    // Four vertices make a quad, in the corner order of roundQuad; vertices left over are ignored,
    // so 10 draw 2 quads. Without a texture the vertex colour is used alone.
    void drawSprites(const Mat4& viewProjection, const GpuTexture* texture,
                     std::span<const SpriteVertex> vertices) override {
        const size_t quads = vertices.size() / 4;
        if (quads == 0) return;
        // Has to run before spriteVao_ is bound below, because it leaves no vertex array bound
        // when it grows the buffer.
        ensureQuadIndices(quads);
        const SpriteProgram& program = texture ? texturedSprites_ : plainSprites_;
        glUseProgram(program.id);
        // Sprites neither test nor write depth: the order in the span decides what covers what.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        if (texture) bindTexture(*texture);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        // Giving the buffer new storage on each call lets the driver keep the old one for draws
        // still under way, instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(SpriteVertex)), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }

    // Keeps a copy of the frame's colour for restoreBackground. The copy has no depth buffer, and
    // it is allocated again when the frame's size has changed.
    void keepBackground() override {
        if (!framebuffer_) return;
        if (backgroundWidth_ != width_ || backgroundHeight_ != height_) {
            releaseBackground();
            glGenRenderbuffers(1, &backgroundColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, backgroundColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            glGenFramebuffers(1, &background_);
            glBindFramebuffer(GL_FRAMEBUFFER, background_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backgroundColor_);
            backgroundWidth_ = width_;
            backgroundHeight_ = height_;
        }
        // Copies the redraw area alone; outside it the copy keeps what earlier calls stored.
        copyColor(framebuffer_, background_);
    }

    // False means there is no copy of the frame's present size, and the caller has to draw the
    // background itself. On success the redraw area holds the kept colour and a cleared depth.
    bool restoreBackground() override {
        if (!framebuffer_ || !background_ || backgroundWidth_ != width_ || backgroundHeight_ != height_) return false;
        copyColor(background_, framebuffer_);
        // The redraw area alone, so that neither viewport nor clip leaves old depth values under
        // the restored colour.
        glScissor(redraw_.x, redraw_.y, redraw_.width, redraw_.height);
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        applyScissor();
        return true;
    }

    void dropBackground() override { releaseBackground(); }

    using Renderer::readFrame;
    // Waits for the drawing to finish and returns the rows bottom first, as glReadPixels delivers
    // them. Before the first frame the result is empty.
    void readFrame(FramePixels& out) override {
        if (!framebuffer_) {
            out = {};
            return;
        }
        out.width = width_;
        out.height = height_;
        out.rgba.resize(size_t(width_) * height_ * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        // Rows of four-byte pixels are multiples of 4 long, so this alignment adds no padding and
        // the size above is exact.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    }

    void blitToWindow(int windowWidth, int windowHeight) override {
        if (!framebuffer_ || windowWidth <= 0 || windowHeight <= 0) return;
        // The smaller ratio fits the whole frame in the window with its shape kept: 800 by 600 in
        // 1920 by 1080 gives min(2.4, 1.8) = 1.8, so 1440 by 1080 at x = 240, y = 0, with bars at
        // the sides.
        float scale = std::min(float(windowWidth) / width_, float(windowHeight) / height_);
        int w = std::max(1, int(width_ * scale + 0.5f)), h = std::max(1, int(height_ * scale + 0.5f));
        int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The scissor still holds the frame's rectangle and would cut off the bars and part of the
        // picture.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, windowWidth, windowHeight);
        glClearColor(0.08f, 0.08f, 0.09f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Later draws would otherwise go to the window's buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glEnable(GL_SCISSOR_TEST);
    }

private:
    // Copies the colour in the redraw area between frame buffers of the frame's size; leaves the
    // frame bound.
    void copyColor(GLuint from, GLuint to) {
        // Without a scissor an unscaled blit can be a plain copy of the rows.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        // Lies within the frame by way of beginFrame and setRedrawArea, so the blit needs no
        // scissor to stay inside.
        const PixelRect& r = redraw_;
        glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width, r.y + r.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glEnable(GL_SCISSOR_TEST);
        applyScissor();
    }

    // Zeroing the size makes the next keepBackground allocate again, since a frame is at least 1
    // by 1.
    void releaseBackground() {
        if (background_) glDeleteFramebuffers(1, &background_);
        if (backgroundColor_) glDeleteRenderbuffers(1, &backgroundColor_);
        background_ = backgroundColor_ = 0;
        backgroundWidth_ = backgroundHeight_ = 0;
    }

    void waitForLastFrame() {
        if (!lastFrame_) return;
        // The flush bit makes sure the fence itself has been submitted, as waiting for one still
        // in the queue might not end. The timeout is the largest 64-bit value, in effect no limit.
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(lastFrame_);
        lastFrame_ = nullptr;
    }

    void bindTexture(const GpuTexture& texture) {
        glBindTexture(GL_TEXTURE_2D, static_cast<const GlTexture&>(texture).id);
    }

    // The smaller levels of the bound texture, averaged here: the software rasteriser makes them by
    // compiling a shader of its own, which cost a start-up tens of milliseconds.
    static void uploadMipmaps(int width, int height, const uint8_t* rgba) {
        Bitmap level;
        level.width = width;
        level.height = height;
        level.pixels.assign(rgba, rgba + size_t(width) * height * 4);
        // Each level is made from the one before, halving and rounding down but not below 1: 8x3
        // gives 4x1, 2x1 and 1x1, where the chain ends.
        for (GLint n = 1; level.width > 1 || level.height > 1; ++n) {
            level = scaledDown(level, std::max(1, level.width / 2), std::max(1, level.height / 2));
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
    }

    void applyScissor() {
        // The areas are intersected in frame pixels and mapped to the target last, so the rounding
        // in toTarget happens once.
        PixelRect r = intersect(viewport_, redraw_);
        if (clip_) r = intersect(r, *clip_);
        r = toTarget(r);
        glScissor(r.x, r.y, r.width, r.height);
    }

    void applyViewport() {
        if (!reduced_) {
            glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
            return;
        }
        // the same mapping to the smaller target as a scissor's, without rounding: shapes keep their place
        const float sx = float(reducedWidth_) / float(reduced_->width), sy = float(reducedHeight_) / float(reduced_->height);
        // With the area at (100, 50), 800 by 600, and a target of 400 by 300, a viewport at (300,
        // 250) of 400 by 300 becomes (100, 100) of 200 by 150. It may reach outside the target,
        // which GL allows for a viewport.
        glViewport(int(std::lround(float(viewport_.x - reduced_->x) * sx)), int(std::lround(float(viewport_.y - reduced_->y) * sy)),
                   int(std::lround(float(viewport_.width) * sx)), int(std::lround(float(viewport_.height) * sy)));
    }

    // Frame pixels in the target drawn into now: the frame, or the reduced view's copy (every pixel of
    // it that r touches).
    PixelRect toTarget(const PixelRect& r) const {
        if (!reduced_) return r;
        const float sx = float(reducedWidth_) / float(reduced_->width), sy = float(reducedHeight_) / float(reduced_->height);
        // Start rounds down and end rounds up: at half scale, x = 101 with width 100 runs from
        // floor(50.5) = 50 to ceil(100.5) = 101, so 51 pixels wide.
        const int x0 = int(std::floor(float(r.x - reduced_->x) * sx)), y0 = int(std::floor(float(r.y - reduced_->y) * sy));
        const int x1 = int(std::ceil(float(r.x + r.width - reduced_->x) * sx));
        const int y1 = int(std::ceil(float(r.y + r.height - reduced_->y) * sy));
        // glScissor rejects negative sizes, hence the max; the intersection keeps the result
        // inside the reduced target.
        return intersect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, {0, 0, reducedWidth_, reducedHeight_});
    }

    void createReduced(int width, int height) {
        releaseReduced();
        // Stored after the release, which sets both to 0.
        reducedWidth_ = width;
        reducedHeight_ = height;
        createTarget(width, height, reducedFramebuffer_, reducedColor_, reducedDepth_);
        // createTarget leaves the new target bound, so the frame is bound again here.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }

    void releaseReduced() {
        releaseTarget(reducedFramebuffer_, reducedColor_, reducedDepth_);
        reducedWidth_ = reducedHeight_ = 0;
    }

    // The index pattern is the same for any batch, so the buffer is rebuilt just when a batch has
    // more quads than any before it.
    void ensureQuadIndices(size_t quads) {
        if (quads <= quadCapacity_) return;
        // At least doubling keeps slowly growing batches from rebuilding it each time: from 100, a
        // need for 101 gives 200 and a need for 500 gives 500.
        size_t capacity = std::max<size_t>(quads, quadCapacity_ * 2);
        std::vector<uint32_t> indices(capacity * 6);
        for (uint32_t q = 0; q < capacity; ++q) {
            uint32_t v = q * 4;
            uint32_t* i = &indices[q * 6];
            // Two triangles share the diagonal from corner 0 to corner 2: quad 1 has vertices 4 to
            // 7 and gets 4, 5, 6 and 4, 6, 7.
            i[0] = v; i[1] = v + 1; i[2] = v + 2;
            i[3] = v; i[4] = v + 2; i[5] = v + 3;
        }
        // Binding the vertex array also brings back spriteIbo_ as the element buffer, which the
        // upload goes to.
        glBindVertexArray(spriteVao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        quadCapacity_ = capacity;
    }

    // The old picture is lost. The status check relies on createTarget leaving the new frame
    // buffer bound.
    void createFramebuffer(int width, int height) {
        releaseFramebuffer();
        width_ = width;
        height_ = height;
        createTarget(width, height, framebuffer_, colorBuffer_, depthBuffer_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            logError("RENDER: The " + std::to_string(width) + "x" + std::to_string(height) +
                     " frame buffer is incomplete");
    }

    void releaseFramebuffer() { releaseTarget(framebuffer_, colorBuffer_, depthBuffer_); }

    // A frame buffer with colour and depth of that size; left bound.
    static void createTarget(int width, int height, GLuint& framebuffer, GLuint& color, GLuint& depth) {
        // The names passed in are overwritten, so the caller has to release the old ones first.
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height); // ample for a room a few metres deep
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }

    static void releaseTarget(GLuint& framebuffer, GLuint& color, GLuint& depth) {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        // Zeroed names make a second release harmless and let the checks for a missing frame
        // buffer work.
        framebuffer = color = depth = 0;
    }

    struct MeshProgram {
        GLuint id = 0;
        // GL ignores a uniform set at location -1, so drawMesh can set the same list for both
        // builds even where the linker dropped an unused one.
        GLint model = -1, viewProjection = -1, normalMatrix = -1, uvTransform = -1, color = -1, lit = -1,
              toLight = -1, lightColor = -1, ambient = -1;
    };

    // Links a program whose fragment shader is built textured or not; leaves it in use.
    static GLuint linkVariant(const char* vertex, const char* fragment, bool textured) {
        // The version has to be the first line of a shader, with the define after it; that is why
        // the fragment sources above carry no version line.
        const std::string source = std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + fragment;
        const GLuint id = linkProgram(vertex, source.c_str());
        if (id) {
            // glUniform1i acts on the program in use. The value stays with the program, so setting
            // it once at link time is enough.
            glUseProgram(id);
            glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
        }
        return id;
    }

    bool linkMeshProgram(MeshProgram& p, bool textured) {
        p.id = linkVariant(kMeshVertexShader, kMeshFragmentShader, textured);
        if (!p.id) return false;
        p.model = glGetUniformLocation(p.id, "uModel");
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
        p.uvTransform = glGetUniformLocation(p.id, "uUvTransform");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.lit = glGetUniformLocation(p.id, "uLit");
        p.toLight = glGetUniformLocation(p.id, "uToLight");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.ambient = glGetUniformLocation(p.id, "uAmbient");
        return true;
    }

    struct SpriteProgram {
        GLuint id = 0;
        GLint viewProjection = -1;
    };

    bool linkSpriteProgram(SpriteProgram& p, bool textured) {
        p.id = linkVariant(kSpriteVertexShader, kSpriteFragmentShader, textured);
        if (!p.id) return false;
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        return true;
    }

    MeshProgram plainMesh_, texturedMesh_;
    SpriteProgram plainSprites_, texturedSprites_;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    // How many quads the index buffer covers; it does not shrink.
    size_t quadCapacity_ = 0;
    GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLuint background_ = 0, backgroundColor_ = 0;
    int backgroundWidth_ = 0, backgroundHeight_ = 0;
    int width_ = 0, height_ = 0;
    // Goes up with each beginFrame and each call to create a mesh or to create or update a
    // texture, even one that is rejected. Equal values mean none of these ran in between; draw
    // calls do not count.
    uint64_t changes_ = 0;
    // The fence of the last ended frame; null once it has been waited for, and where fences are
    // not used.
    GLsync lastFrame_ = nullptr;
    // In frame pixels, also while a reduced view is open; the mapping happens when it is applied.
    PixelRect viewport_;
    std::optional<PixelRect> clip_;
    PixelRect redraw_; // the whole frame unless the frame was limited
    bool software_ = false;
    // the reduced view: where it goes in the frame while it is drawn into, and its own target
    std::optional<PixelRect> reduced_;
    bool reducedUsed_ = false; // in the frame being drawn
    GLuint reducedFramebuffer_ = 0, reducedColor_ = 0, reducedDepth_ = 0;
    int reducedWidth_ = 0, reducedHeight_ = 0;
};

} // namespace

// Needs a current GL ES 3.0 context. Returns null when the setup fails, and the half-built
// renderer then releases what it had made.
std::unique_ptr<Renderer> createGlRenderer() {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->init()) return nullptr;
    return renderer;
}

} // namespace ds
