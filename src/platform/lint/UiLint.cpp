/*
 * Samples what the canvases draw, and the scene's buttons, for text, sheets and touch targets that
 * break the given limits. One Linter serves one call: its constructor takes the screen, the
 * density and the draw list, run() checks the labels and images in that list, then the buttons,
 * and sorts the findings. An element's index in the draw list ties the checks together: lower
 * indices lie behind it, higher ones may cover it, and findings are sorted by it. Colours are read
 * at one point per check, composited from the images drawn there.
 */
#include "platform/lint/UiLint.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/font/TextLayout.h"
#include "platform/scene/ObjectPath.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenVisibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace ds {

namespace {

// Alpha from here up counts as opaque, so rounding in the product of tint, coverage and pixel does
// not make a solid image translucent.
constexpr float kOpaque = 0.999f;

std::string number(float v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.1f", v);
    return out;
}

// Undoes the sRGB curve, since luminance has to be summed from linear light: 0.5 becomes about
// 0.214. The clamp keeps tints outside 0..1 from pushing a contrast ratio out of its range.
float channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(const Color& c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }

// Treats the lower colour as opaque whatever its alpha, and returns an opaque one, so results can
// be fed back in as the next layer's background.
Color over(const Color& top, const Color& below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// The image's colour at a screen point: its tint times its sprite's pixel there, without what a
// rounded corner leaves out.
Color imageColorAt(const Image& image, Vec2 p) {
    Color c = image.color;
    c.a *= image.coverageAt(p);
    if (!image.sprite || !image.sprite->texture) return c;
    const Rect r = image.drawRect();
    if (r.width <= 0 || r.height <= 0) return c;
    Texture& texture = *image.sprite->texture;
    const Bitmap& bitmap = texture.bitmap();
    if (bitmap.width <= 0 || bitmap.height <= 0) return c;
    const auto [uvMin, uvMax] = image.sprite->uvRect();
    // The point's fraction across the drawn rectangle picks the same fraction of the sprite's part
    // of the texture, so sprites sharing one texture read their own pixels.
    const float u = uvMin.x + (p.x - r.x) / r.width * (uvMax.x - uvMin.x);
    const float v = uvMin.y + (p.y - r.y) / r.height * (uvMax.y - uvMin.y);
    const int x = std::clamp(int(u * float(bitmap.width)), 0, bitmap.width - 1);
    // v grows upwards while bitmap rows are counted from the top, hence 1 - v. At v = 0 in a
    // bitmap 64 high this gives 64, which the clamp brings back to the last row, 63.
    const int y = std::clamp(int((1 - v) * float(bitmap.height)), 0, bitmap.height - 1);
    const Color s = bitmap.pixel(x, y);
    return {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
}

// Tests rectangles and the tint's alpha only; a transparent pixel of a sprite still counts as
// showing, and callers get its alpha from imageColorAt.
bool shows(const Graphic& g, Vec2 p) {
    if (g.color.a <= 0) return false;
    if (const auto clip = g.clipRect(); clip && !clip->contains(p)) return false;
    const auto* image = dynamic_cast<const Image*>(&g);
    return (image ? image->drawRect() : g.screenRect()).contains(p);
}

class Linter {
public:
    Linter(const Scene& scene, const UiLintLimits& limits) : scene_(scene), limits_(limits) {
        const Input& in = Input::current();
        screen_ = Rect{0, 0, float(in.screenWidth()), float(in.screenHeight())};
        // A dp is one pixel at 160 dpi, so 480 dpi gives 3. The floor of 1 dpi keeps the later
        // divisions by this value away from zero.
        pxPerDp_ = std::max(1.0f, in.screenDpi()) / 160;
        for (Canvas* canvas : Canvas::rootCanvases())
            for (Graphic* g : canvas->graphics()) drawn_.push_back(g);
        // With any camera, the screen behind the interface is the 3D view, whose colours are not
        // known here; without one it is taken as black.
        view3d_ = !Camera::allCameras().empty();
    }

    std::vector<UiLintProblem> run() {
        for (size_t i = 0; i < drawn_.size(); ++i) {
            if (const auto* label = dynamic_cast<const Label*>(drawn_[i])) checkLabel(*label, i);
            else if (const auto* image = dynamic_cast<const Image*>(drawn_[i])) checkSheet(*image, i);
        }
        checkTargets();
        // Stable, so findings on the same element stay in the order they were reported: its text
        // or sheet first, then its touch target.
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
        std::vector<UiLintProblem> out;
        for (Entry& e : problems_) out.push_back(std::move(e.problem));
        return out;
    }

private:
    struct Entry {
        size_t order;
        UiLintProblem problem;
    };

    // What is drawn at p before the element at index `before`; none where the 3D view shows through.
    std::optional<Color> backdrop(size_t before, Vec2 p) const {
        std::optional<Color> out;
        if (!view3d_) out = Color{0, 0, 0, 1};
        for (size_t j = 0; j < before && j < drawn_.size(); ++j) {
            const auto* image = dynamic_cast<const Image*>(drawn_[j]);
            if (!image || !shows(*image, p)) continue;
            const Color c = imageColorAt(*image, p);
            // An opaque image replaces all that was found below it. A translucent one tints a
            // known colour, but over the 3D view it leaves the result empty, because the mix
            // cannot be computed.
            if (c.a >= kOpaque) out = Color{c.r, c.g, c.b, 1};
            else if (out) out = over(c, *out);
        }
        return out;
    }

    // Whether an opaque image drawn after index i covers p.
    bool hiddenAt(size_t i, Vec2 p) const {
        for (size_t j = i + 1; j < drawn_.size(); ++j) {
            const auto* image = dynamic_cast<const Image*>(drawn_[j]);
            if (image && shows(*image, p) && imageColorAt(*image, p).a >= kOpaque) return true;
        }
        return false;
    }

    // Gives drawn_.size() for a graphic that is not in the list; loops starting there do nothing,
    // and backdrop() then takes in every image.
    size_t indexOf(const Graphic* g) const {
        return size_t(std::find(drawn_.begin(), drawn_.end(), g) - drawn_.begin());
    }

    void report(size_t order, UiLintRule rule, const GameObject& go, const std::string& what) {
        const std::string path = objectPath(go);
        problems_.push_back({order, {rule, path, path + ": " + what}});
    }

    void checkLabel(const Label& label, size_t i) {
        if (label.text.empty() || label.color.a <= 0) return;
        const Rect box = label.screenRect();
        const Vec2 p = box.center();
        // The label's centre stands for the whole label: when it is off screen, clipped away or
        // covered there, none of the text checks run.
        if (!screen_.contains(p) || !shows(label, p) || hiddenAt(i, p)) return;
        const GameObject& go = label.gameObject();
        // Pixels back to density-independent size: 30 px at 3 px per dp is 10 sp, under the
        // default 12.
        const float sp = label.pixelFontSize() / pxPerDp_;
        if (sp < limits_.minTextSp) report(i, UiLintRule::TextSize, go, "text " + number(sp) + " sp, under " + number(limits_.minTextSp) + " sp");
        if (const std::optional<Color> behind = backdrop(i, p)) {
            // The text colour is blended with its background first, so faded text is measured as
            // it is seen: white at alpha 0.5 over black gives about 5.3:1, not 21:1.
            const float ratio = contrastRatio(over(label.color, *behind), *behind);
            if (ratio < limits_.minTextContrast)
                report(i, UiLintRule::TextContrast, go,
                       "text contrast " + number(ratio) + ":1 against what is behind it, under " + number(limits_.minTextContrast) + ":1");
        } else {
            report(i, UiLintRule::TextContrast, go, "text over the 3D view with nothing opaque behind it");
        }
        checkOverflow(label, i, box);
    }

    void checkOverflow(const Label& label, size_t i, const Rect& box) {
        Font* font = label.resolvedFont();
        if (!font) return;
        // laid out as drawn: an ellipsised text ends inside its rect
        const TextLayout layout = layoutText(*font, decodeUtf8(label.text), label.textStyle(), box.size());
        constexpr float kSlack = 1; // a pixel of rounding
        if (layout.width > box.width + kSlack || layout.height > box.height + kSlack)
            report(i, UiLintRule::TextOverflow, label.gameObject(),
                   "text needs " + number(layout.width) + "x" + number(layout.height) + " px, its rect is " + number(box.width) +
                       "x" + number(box.height));
    }

    // A wide panel that lets the 3D view show through it.
    void checkSheet(const Image& image, size_t i) {
        if (!view3d_) return;
        const Rect r = image.drawRect();
        const Vec2 p = r.center();
        if (!screen_.contains(p) || !shows(image, p)) return;
        // At 1080x1920 and 3 px per dp with the default limits, a sheet is at least 972 px wide
        // and from 144 to just under 1824 px high, which leaves out thin bars.
        const bool sheetSized = r.width >= 0.9f * screen_.width && r.height >= limits_.minTargetDp * pxPerDp_ &&
                                r.height < 0.95f * screen_.height; // a full-screen scrim may dim the view
        const float alpha = imageColorAt(image, p).a;
        // A known backdrop means an opaque image already hides the 3D view behind the sheet, so
        // its translucency does no harm.
        if (!sheetSized || alpha >= kOpaque || backdrop(i, p)) return;
        report(i, UiLintRule::TranslucentSheet, image.gameObject(),
               "a translucent sheet (alpha " + number(alpha) + ") over the 3D view");
    }

    struct Target {
        const Button* button;
        Rect rect;
        size_t order;
    };

    void checkTargets() {
        std::vector<Target> targets;
        scene_.forEachObject([&](GameObject& go) {
            const Button* button = go.getComponent<Button>();
            const auto* rect = dynamic_cast<const RectTransform*>(&go.transform());
            if (!button || !rect || !button->isActiveAndEnabled() || !button->interactable || !screenPresence(go).visible()) return;
            const Graphic* graphic = go.getComponent<Graphic>();
            // A button without a graphic gets an index past the last element, which sorts its
            // findings to the end.
            targets.push_back({button, screenRectOf(*rect), graphic ? indexOf(graphic) : drawn_.size()});
        });
        const float minPx = limits_.minTargetDp * pxPerDp_, gapPx = limits_.minGapDp * pxPerDp_;
        for (size_t a = 0; a < targets.size(); ++a) {
            const Target& t = targets[a];
            const GameObject& go = t.button->gameObject();
            // Half a pixel of tolerance for rounding in layout: against 144 px, 143.6 passes and
            // 143.4 is reported.
            if (std::min(t.rect.width, t.rect.height) + 0.5f < minPx)
                report(t.order, UiLintRule::TargetSize, go,
                       "touch target " + number(t.rect.width / pxPerDp_) + "x" + number(t.rect.height / pxPerDp_) + " dp, under " +
                           number(limits_.minTargetDp) + " dp");
            // Starting at a + 1 takes each pair once, so a spacing problem is reported only for
            // the button the scene walk met first.
            for (size_t b = a + 1; b < targets.size(); ++b) {
                const GameObject& other = targets[b].button->gameObject();
                // A button nested in another normally overlaps it, which would read as a gap of 0.
                if (go.transform().isChildOf(other.transform()) || other.transform().isChildOf(go.transform())) continue;
                const Rect& o = targets[b].rect;
                // On each axis the gap is 0 where the extents overlap, so overlapping targets end
                // up 0 apart. With dx 12 and dy 16 the gap is 20 px, or 6.7 dp at 3 px per dp,
                // under the default 8.
                const float dx = std::max({0.0f, o.x - (t.rect.x + t.rect.width), t.rect.x - (o.x + o.width)});
                const float dy = std::max({0.0f, o.y - (t.rect.y + t.rect.height), t.rect.y - (o.y + o.height)});
                const float gap = std::hypot(dx, dy);
                if (gap + 0.5f < gapPx)
                    report(t.order, UiLintRule::TargetSpacing, go,
                           number(gap / pxPerDp_) + " dp from " + objectPath(other) + ", under " + number(limits_.minGapDp) + " dp");
            }
            checkBoundary(*t.button, t.rect);
        }
    }

    // A control without text of its own is told apart by its edge: what it and its children draw
    // just inside its left edge, against what lies behind it there.
    void checkBoundary(const Button& button, const Rect& rect) {
        const GameObject& go = button.gameObject();
        const Image* image = go.getComponent<Image>();
        if (!image || !image->isActiveAndEnabled() || image->color.a <= 0) return;
        // Text whose centre lies inside the target already identifies the control, so its edge
        // need not stand out.
        for (const Label* label : go.getComponentsInChildren<Label>())
            if (label->isActiveAndEnabled() && !label->text.empty() && rect.contains(label->screenRect().center())) return;
        const size_t i = indexOf(image);
        // One dp in from the left edge at mid-height, which stays clear of rounded corners on most
        // shapes.
        const Vec2 p(rect.x + pxPerDp_, rect.center().y);
        const std::optional<Color> behind = backdrop(i, p);
        if (!behind) return;
        // Starts from the backdrop and lays on only the control's own images, in draw order; if
        // none shows at the point, the ratio stays 1. A white fill at alpha 0.25 over black gives
        // about 2:1 and is reported under the default 3.
        Color edge = *behind;
        for (size_t j = i; j < drawn_.size(); ++j) {
            const auto* part = dynamic_cast<const Image*>(drawn_[j]);
            const GameObject& owner = drawn_[j]->gameObject();
            if (part && (&owner == &go || owner.transform().isChildOf(go.transform())) && shows(*part, p))
                edge = over(imageColorAt(*part, p), edge);
        }
        const float ratio = contrastRatio(edge, *behind);
        if (ratio < limits_.minBoundaryContrast)
            report(i, UiLintRule::BoundaryContrast, go,
                   "control edge contrast " + number(ratio) + ":1 against what is behind it, under " +
                       number(limits_.minBoundaryContrast) + ":1");
    }

    const Scene& scene_;
    const UiLintLimits& limits_;
    Rect screen_;
    float pxPerDp_ = 1;
    bool view3d_ = false;
    std::vector<Graphic*> drawn_; // in draw order
    std::vector<Entry> problems_;
};

} // namespace

// Symmetric in its arguments and blind to alpha, so translucent colours must be blended
// beforehand. The 0.05 keeps black from dividing by zero and makes white on black 1.05 / 0.05 =
// 21.
float contrastRatio(const Color& a, const Color& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string UiLintProblem::line() const { return std::string(ruleName(rule)) + " " + text; }

const char* ruleName(UiLintRule rule) {
    switch (rule) {
        case UiLintRule::TargetSize: return "target-size";
        case UiLintRule::TargetSpacing: return "target-spacing";
        case UiLintRule::TextSize: return "text-size";
        case UiLintRule::TextContrast: return "text-contrast";
        case UiLintRule::BoundaryContrast: return "boundary-contrast";
        case UiLintRule::TextOverflow: return "text-overflow";
        case UiLintRule::TranslucentSheet: return "translucent-sheet";
    }
    // Reached only by a value outside the enumerators; a new rule needs its own case above.
    return "?";
}

// The Linter keeps references to both arguments, which is sound because it ends with this
// expression. Canvases must be laid out beforehand, as rectangles are read as they stand.
std::vector<UiLintProblem> lintUi(const Scene& scene, const UiLintLimits& limits) { return Linter(scene, limits).run(); }

} // namespace ds
