#pragma once
// Checks a laid-out UI as a phone user meets it: touch targets large enough and apart, type large
// enough, text and control edges that stand out from what is drawn behind them, labels that fit
// their rectangles, and sheets that hide the 3D view behind them. Only what is on screen and not
// covered counts. Run it after a frame has laid the canvases out.
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace ds {

class Scene;

enum class UiLintRule { TargetSize, TargetSpacing, TextSize, TextContrast, BoundaryContrast, TextOverflow, TranslucentSheet };

struct UiLintProblem {
    UiLintRule rule;
    std::string path; // the object's path in the scene
    std::string text; // "path: what is wrong"
    std::string line() const; // as the lint prints it: "rule-name path: what is wrong"
};

struct UiLintLimits {
    float minTargetDp = 48;
    float minGapDp = 8;
    float minTextSp = 12;
    float minTextContrast = 4.5f;
    float minBoundaryContrast = 3;
};

// The problems of the scene as it stands on the current screen (Input's size and density), in tree
// order; empty when it is clean.
std::vector<UiLintProblem> lintUi(const Scene& scene, const UiLintLimits& limits = {});

const char* ruleName(UiLintRule rule); // "target-size", ...

// WCAG contrast ratio of two opaque sRGB colours, 1..21.
float contrastRatio(const Color& a, const Color& b);

} // namespace ds
