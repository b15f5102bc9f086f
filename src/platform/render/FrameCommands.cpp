/*
 * Records a frame's drawing calls so that they can be compared with another frame's before any
 * reach the renderer. After begin(), each call appends an entry holding the viewport in force and
 * the pixels it may touch, cut to the current clip for draws; sprite vertices are copied into one
 * shared array. changedArea() turns two recordings into the rectangle that differs,
 * sameBackground() compares the part up to the background mark, and replay() sends the list on,
 * optionally limited to a rectangle. Meshes and textures are held by pointer and must outlive the
 * recording's use.
 */
#include "platform/render/FrameCommands.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ds {

void FrameCommands::begin(int width, int height) {
    width_ = width;
    height_ = height;
    commands_.clear();
    vertices_.clear();
    backgroundEnd_.reset();
    viewport_ = {0, 0, width, height};
    clip_.reset();
}

// The viewport is read here, so setViewport() has to change it before adding its own entry.
void FrameCommands::add(Command command, const PixelRect& area) {
    commands_.push_back({std::move(command), viewport_, area});
}

void FrameCommands::setViewport(const PixelRect& rect) {
    viewport_ = rect;
    add(Viewport{rect}, {});
}

// State changes get an empty area because they paint nothing themselves; their effect shows in the
// areas of the draws that follow.
void FrameCommands::setClip(const std::optional<PixelRect>& rect) {
    clip_ = rect;
    add(Clip{rect}, {});
}

void FrameCommands::clear(bool colorBuffer, bool depthBuffer, const Color& color) {
    // A clear fills the viewport whatever the clip.
    if (colorBuffer || depthBuffer) add(Clear{colorBuffer, depthBuffer, color}, viewport_);
}

// The area comes from the whole mesh's bounds even when only some indices are drawn, so it may be
// too large but still covers the part drawn.
void FrameCommands::drawMesh(const GpuMesh& mesh, const Mat4& model, const Mat4& viewProjection, const Surface& surface,
                             const Lighting& lighting, uint32_t firstIndex, uint32_t indexCount) {
    const Vec3 lo = mesh.bounds().min(), hi = mesh.bounds().max();
    std::array<Vec3, 8> corners;
    // The bits of i choose low or high per axis: 5 is binary 101, giving hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i) corners[size_t(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    add(MeshDraw{&mesh, model, viewProjection, surface, lighting, firstIndex, indexCount},
        screenArea(corners, viewProjection * model));
}

void FrameCommands::drawSprites(const Mat4& viewProjection, const GpuTexture* texture,
                                std::span<const SpriteVertex> vertices) {
    spritePoints_.resize(vertices.size());
    std::transform(vertices.begin(), vertices.end(), spritePoints_.begin(), [](const SpriteVertex& v) { return v.position; });
    // Must run before the vertices are appended, because the current array size is the index of
    // this draw's first vertex. An offset is stored, not a pointer, as the array may move when it
    // grows.
    add(SpriteDraw{viewProjection, texture, vertices_.size(), vertices.size()}, screenArea(spritePoints_, viewProjection));
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

// The area is remembered for endReducedView(), which takes no argument of its own.
void FrameCommands::beginReducedView(const PixelRect& area, float scale) {
    reducedArea_ = area;
    add(ReducedView{area, scale}, area);
}

// stretching the copy back paints all of its area
void FrameCommands::endReducedView() { add(ReducedViewEnd{}, reducedArea_); }

// Takes the index before adding, so backgroundEnd_ is the position of the mark itself and the
// background is the entries before it.
void FrameCommands::markBackground(uint64_t generation) {
    backgroundEnd_ = commands_.size();
    add(BackgroundMark{generation}, {});
}

// Finds the pixel rectangle around the projected points, limited to the viewport and the clip.
PixelRect FrameCommands::screenArea(std::span<const Vec3> points, const Mat4& toClip) const {
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& p : points) {
        const Vec4 c = toClip * Vec4(p, 1);
        // A point at or behind the eye has no place on the screen: the shape may reach anywhere.
        const Vec2 ndc = Vec2(c) / c.w;
        // Written as a negated comparison so that a NaN w is caught too. The answer is then the
        // largest area a draw can touch, which costs extra redrawing but misses nothing.
        if (!(c.w > 1e-6f) || !std::isfinite(ndc.x) || !std::isfinite(ndc.y))
            return clip_ ? intersect(viewport_, *clip_) : viewport_;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // Without points, lo and hi are still infinite and must not reach the arithmetic below.
    if (points.empty()) return {};
    // Maps -1..1 onto the viewport. In one 200 wide at x 0, points from -0.5 to 0.5 land on 50 to
    // 150, and the margin makes that 49 to 151.
    const Vec2 origin(viewport_.x, viewport_.y), size(viewport_.width, viewport_.height);
    // A pixel of margin: coverage is decided at pixel centres, and filtering reaches one beyond.
    const Vec2 from = glm::floor(origin + (lo + 1.0f) * 0.5f * size) - 1.0f;
    const Vec2 to = glm::ceil(origin + (hi + 1.0f) * 0.5f * size) + 1.0f;
    const Vec2 limitLo = origin - 1.0f, limitHi = origin + size + 1.0f; // keeps the ints in range
    const Vec2 a = glm::clamp(from, limitLo, limitHi), b = glm::clamp(to, limitLo, limitHi);
    PixelRect area = intersect({int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)}, viewport_);
    return clip_ ? intersect(area, *clip_) : area;
}

// Sprite draws are compared by their vertices and not by firstVertex, which shifts whenever an
// earlier draw gains or loses vertices. The counts are checked first, so the range read from the
// other recording is as long as this one.
bool FrameCommands::sameEntry(size_t i, const FrameCommands& other, size_t j) const {
    const Entry& a = commands_[i];
    const Entry& b = other.commands_[j];
    if (a.viewport != b.viewport || a.area != b.area) return false;
    const auto* sa = std::get_if<SpriteDraw>(&a.command);
    const auto* sb = std::get_if<SpriteDraw>(&b.command);
    if (!sa || !sb) return a.command == b.command;
    return sa->viewProjection == sb->viewProjection && sa->texture == sb->texture &&
           sa->vertexCount == sb->vertexCount &&
           std::equal(vertices_.begin() + ptrdiff_t(sa->firstVertex),
                      vertices_.begin() + ptrdiff_t(sa->firstVertex + sa->vertexCount),
                      other.vertices_.begin() + ptrdiff_t(sb->firstVertex));
}

// No value means the frame sizes differ and no partial area applies; an empty rectangle means
// nothing differs.
std::optional<PixelRect> FrameCommands::changedArea(const FrameCommands& last) const {
    if (width_ != last.width_ || height_ != last.height_) return std::nullopt;
    // A pixel outside every call that differs sees the same calls in the same order in both frames.
    // Unchanged calls at both ends are matched; between them, calls pair up by position when both
    // frames have as many there, else all of them count as changed.
    const size_t n = commands_.size(), m = last.commands_.size();
    size_t head = 0;
    while (head < n && head < m && sameEntry(head, last, head)) ++head;
    // Limited to what the head left over, so no entry is matched twice. For A B C before and A X B
    // C now, the head is 1 and the tail 2, which leaves only X as changed.
    size_t tail = 0;
    while (tail < n - head && tail < m - head && sameEntry(n - 1 - tail, last, m - 1 - tail)) ++tail;
    PixelRect area;
    if (n == m) {
        // Both the old and the new area count: a moved shape has to be erased where it was and
        // drawn where it is.
        for (size_t i = head; i < n - tail; ++i)
            if (!sameEntry(i, last, i)) area = enclose(enclose(area, commands_[i].area), last.commands_[i].area);
    } else {
        for (size_t i = head; i < n - tail; ++i) area = enclose(area, commands_[i].area);
        for (size_t i = head; i < m - tail; ++i) area = enclose(area, last.commands_[i].area);
    }
    return area;
}

// False when this recording has no mark. The range includes the mark, so its generation must match
// as well; equal mark positions also guarantee that the other list is long enough.
bool FrameCommands::sameBackground(const FrameCommands& other) const {
    // The background holds no sprites, so the commands alone say what it looks like.
    return backgroundEnd_ && backgroundEnd_ == other.backgroundEnd_ && width_ == other.width_ &&
           height_ == other.height_ &&
           std::equal(commands_.begin(), commands_.begin() + ptrdiff_t(*backgroundEnd_ + 1), other.commands_.begin());
}

// Returns whether the renderer holds this frame's background afterwards, either restored or newly
// kept.
bool FrameCommands::replay(Renderer& renderer, Background background, const std::optional<PixelRect>& redraw) const {
    renderer.beginFrame(width_, height_);
    if (redraw) renderer.setRedrawArea(*redraw);
    // The restore is attempted only when asked for and when a mark exists. If it fails, the
    // background is drawn as usual and kept at the mark.
    const bool restored = background == Background::Restore && backgroundEnd_ && renderer.restoreBackground();
    bool kept = restored;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i].command;
        const bool inKeptBackground = restored && i < *backgroundEnd_;
        // Viewport and clip are tested before the skip below because they are state: entries after
        // the mark rely on the last ones set, even when the background's own drawing is left out.
        if (const auto* c = std::get_if<Viewport>(&command)) {
            renderer.setViewport(c->rect);
        } else if (const auto* c = std::get_if<Clip>(&command)) {
            renderer.setClip(c->rect);
        } else if (inKeptBackground) {
            continue;
        } else if (const auto* c = std::get_if<Clear>(&command)) {
            renderer.clear(c->color, c->depth, c->value);
        } else if (const auto* c = std::get_if<MeshDraw>(&command)) {
            renderer.drawMesh(*c->mesh, c->model, c->viewProjection, c->surface, c->lighting, c->firstIndex,
                              c->indexCount);
        } else if (const auto* c = std::get_if<SpriteDraw>(&command)) {
            renderer.drawSprites(c->viewProjection, c->texture,
                                 std::span(vertices_).subspan(c->firstVertex, c->vertexCount));
        } else if (const auto* c = std::get_if<ReducedView>(&command)) {
            renderer.beginReducedView(c->area, c->scale);
        } else if (std::holds_alternative<ReducedViewEnd>(command)) {
            renderer.endReducedView();
        } else if (std::holds_alternative<BackgroundMark>(command) && !restored && background != Background::Draw) {
            renderer.keepBackground();
            kept = true;
        }
    }
    renderer.endFrame();
    return kept;
}

} // namespace ds
