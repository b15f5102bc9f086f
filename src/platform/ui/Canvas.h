#pragma once
// The root of a UI tree. It fits its rectangle to the screen, scaled from a reference resolution, so
// that the rectangles below it lie in screen pixels. Elements draw in tree order: later ones on top.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <vector>

namespace ds {

class Graphic;
class RectTransform;
class TypeRegistry;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920}; // the screen size the layout was made for
    float matchWidthOrHeight = 0.5f;      // 0: scale with the width, 1: with the height, between: blended
    int sortingOrder = 0;                 // canvases with a higher order draw above

    float scaleFactor() const; // screen pixels per canvas unit for the current screen
    bool isRootCanvas() const; // no canvas above it; nested canvases are laid out by their parent
    // Fits a root canvas's rectangle to the screen; runs when enabled, before the first frame and at
    // each frame's pointer phase.
    void refreshLayout();

    // Active, enabled elements of this canvas in draw order (tree order), nested canvases included.
    std::vector<Graphic*> graphics() const;

    // Enabled root canvases on active objects, by sorting order then scene order: the drawing order.
    static std::vector<Canvas*> rootCanvases();
    static void refreshAll();

protected:
    void onEnable() override;
    void onStart() override { refreshLayout(); }
};

void registerCanvas(TypeRegistry& r);

} // namespace ds
