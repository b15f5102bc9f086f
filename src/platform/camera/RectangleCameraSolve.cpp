/*
 * Recovers a camera's focal length and pose from the four marked corners of a rectangle whose size
 * in metres is known. solveRectangleCamera drives it: it refuses unusable input, rescales the
 * corners, fits a homography, splits that into a first pose and lets refine shrink the corner
 * errors. The first refinement leaves the focal length free; focalUncertainty then decides whether
 * to keep it or solve again with a typical lens held fixed. Between those steps the work is done
 * in normalised photo units, and only the final result goes back to pixels. The functions share no
 * mutable state, but all rely on the same corner order, so index i means the same corner in the
 * photo and on the rectangle.
 */
#include "platform/camera/RectangleCameraSolve.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ds {

namespace {

using DVec2 = glm::dvec2;
using DVec3 = glm::dvec3;
using DMat3 = glm::dmat3;

constexpr const char* kCornerOrder = "mark them bottom-left, bottom-right, top-right, top-left";
// A focal length known worse than this per pixel of marking error is not worth trusting over a
// typical lens.
constexpr double kFocalUncertaintyPerPixel = 0.05;

// Positive when b turns counter-clockwise from a with y up: (1, 0) and (0, 1) give 1. Its size is
// twice the area of the triangle the two vectors span.
double cross(DVec2 a, DVec2 b) { return a.x * b.y - a.y * b.x; }

// Solves a x = b in place by elimination with partial pivoting; none when singular.
template <int N> std::optional<std::array<double, N>> solveLinear(std::array<std::array<double, N>, N> a, std::array<double, N> b) {
    // a and b are copies, so the elimination leaves the caller's matrix untouched.
    for (int col = 0; col < N; ++col) {
        int pivot = col;
        for (int row = col + 1; row < N; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col])) pivot = row;
        // The limit is absolute, not relative to the matrix, so it suits systems whose numbers
        // stay near one, as the normalised photo units make them.
        if (std::abs(a[pivot][col]) < 1e-14) return std::nullopt;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < N; ++row) {
            const double factor = a[row][col] / a[col][col];
            for (int k = col; k < N; ++k) a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    std::array<double, N> x{};
    // The matrix is upper triangular now, so the unknowns come out from the last row upwards, each
    // using those already found below it.
    for (int row = N - 1; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < N; ++k) sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    return x;
}

struct Refused {
    RectangleRefusal refusal = RectangleRefusal::None;
    std::string text;
};

// The order of the tests matters. Non-finite values go first because NaN would slip through the
// comparisons, the size test keeps the later division by longest away from zero, and crossing is
// tested before the turns because a crossed outline has two left turns and would be reported as
// dented.
Refused cornerProblem(const RectangleCorners& corners) {
    std::array<DVec2, 4> p;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return {RectangleRefusal::NotAPoint, "a corner is not a point in the photo"};
        p[i] = DVec2(corners[i]);
    }
    double longest = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) longest = std::max(longest, glm::length(p[i] - p[j]));
    if (longest < 8) return {RectangleRefusal::TooClose, "the corners are too close together: drag them onto the corners of the opening"};
    // twice a triangle's area over its longest side is its height: under 1 % of the quad's size is a line
    for (int skip = 0; skip < 4; ++skip) {
        std::array<DVec2, 3> t;
        for (int i = 0, k = 0; i < 4; ++i)
            if (i != skip) t[k++] = p[i];
        // longest is taken over all sides and diagonals of the quad. At 200 pixels, a triangle is
        // refused when twice its area is below 0.01 * 200 * 200 = 400 square pixels.
        if (std::abs(cross(t[1] - t[0], t[2] - t[0])) / longest < 0.01 * longest)
            return {RectangleRefusal::InALine, "three corners lie in a line: drag each handle onto its own corner of the opening"};
    }
    auto segmentsCross = [&](int a, int b, int c, int d) {
        const double d1 = cross(p[b] - p[a], p[c] - p[a]), d2 = cross(p[b] - p[a], p[d] - p[a]);
        const double d3 = cross(p[d] - p[c], p[a] - p[c]), d4 = cross(p[d] - p[c], p[b] - p[c]);
        return d1 * d2 < 0 && d3 * d4 < 0;
    };
    // Only the two pairs of opposite sides can cross; neighbouring sides share a corner.
    if (segmentsCross(0, 1, 2, 3) || segmentsCross(1, 2, 3, 0)) return {RectangleRefusal::Crossed, std::string("the corners are crossed: ") + kCornerOrder};
    // With y up, a convex outline in the expected order turns left at all four corners and a
    // mirrored one at none. A dent gives 3, or 1 when the order is mirrored as well, and both are
    // reported as dented.
    int turnsLeft = 0;
    for (int i = 0; i < 4; ++i)
        if (cross(p[(i + 1) % 4] - p[i], p[(i + 2) % 4] - p[(i + 1) % 4]) > 0) ++turnsLeft;
    if (turnsLeft == 0) return {RectangleRefusal::WrongWayRound, std::string("the corners run the wrong way round: ") + kCornerOrder};
    if (turnsLeft != 4) return {RectangleRefusal::Dented, "one corner lies inside the others: an opening seen in a photo has four outward corners"};
    return {};
}

// The homography taking the rectangle's (x, y) onto photo points: h33 = 1, the four exact pairs.
std::optional<DMat3> homography(const std::array<DVec3, 4>& plane, const std::array<DVec2, 4>& image) {
    std::array<std::array<double, 8>, 8> a{};
    std::array<double, 8> b{};
    for (int i = 0; i < 4; ++i) {
        const double x = plane[i].x, y = plane[i].y, u = image[i].x, v = image[i].y;
        // Comes from u = (e0 x + e1 y + e2) / (e6 x + e7 y + 1) multiplied by its denominator,
        // which makes it linear in the eight unknowns. The next row does the same for v.
        a[2 * i] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        b[2 * i] = u;
        a[2 * i + 1] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        b[2 * i + 1] = v;
    }
    const auto h = solveLinear<8>(a, b);
    if (!h) return std::nullopt;
    const auto& e = *h;
    // columns: the images of the plane's x axis, its y axis and its origin
    return DMat3(DVec3(e[0], e[3], e[6]), DVec3(e[1], e[4], e[7]), DVec3(e[2], e[5], 1));
}

// 1/f² from the two rectangle constraints on K⁻¹H: its first columns are perpendicular and as long.
std::optional<double> focalFromHomography(const DMat3& h) {
    // With w = 1/f², the constraints read a1 w + b1 = 0 and a2 w + b2 = 0, and w is their
    // least-squares answer. For columns (1.6, 0, -0.6) and (0, 2, 0), a1 and b1 are 0, a2 = -1.44
    // and b2 = 0.36, so w = 0.25 and f = 2.
    const DVec3 h1 = h[0], h2 = h[1];
    const double a1 = h1.x * h2.x + h1.y * h2.y, b1 = h1.z * h2.z;
    const double a2 = h1.x * h1.x + h1.y * h1.y - h2.x * h2.x - h2.y * h2.y, b2 = h1.z * h1.z - h2.z * h2.z;
    const double denominator = a1 * a1 + a2 * a2;
    // Seen exactly square-on, both a1 and a2 vanish and any focal length fits.
    if (denominator <= 0) return std::nullopt;
    const double w = -(a1 * b1 + a2 * b2) / denominator;
    if (!(w > 0)) return std::nullopt;
    const double f = 1 / std::sqrt(w);
    // In units of half the photo's longer side, these limits are views of about 157 and 6 degrees
    // across that side.
    if (f < 0.2 || f > 20) return std::nullopt;
    return f;
}

struct Pose {
    double focal = 1; // in the normalised photo units
    DMat3 rotation{1}; // rectangle frame to camera
    DVec3 translation{0};
};

Pose decompose(const DMat3& h, double focal) {
    const DVec3 m1(h[0].x / focal, h[0].y / focal, h[0].z);
    const DVec3 m2(h[1].x / focal, h[1].y / focal, h[1].z);
    const DVec3 m3(h[2].x / focal, h[2].y / focal, h[2].z);
    // The first two columns of a rotation have length one, so their mean length gives the
    // homography's unknown scale. They agree exactly only when the focal length is right, hence
    // the averaging and the re-squaring of r2 against r1 below.
    double scale = 2 / (glm::length(m1) + glm::length(m2));
    if (m3.z * scale < 0) scale = -scale; // the rectangle is in front of the camera
    const DVec3 r1 = glm::normalize(m1 * scale);
    const DVec3 r2 = glm::normalize(m2 * scale - glm::dot(m2 * scale, r1) * r1);
    return {focal, DMat3(r1, r2, glm::cross(r1, r2)), m3 * scale};
}

DMat3 rotationFromVector(const DVec3& w) {
    const double angle = glm::length(w);
    if (angle < 1e-15) return DMat3(1);
    return glm::mat3_cast(glm::angleAxis(angle, w / angle));
}

constexpr int kParams = 7; // focal, rotation vector, translation
using Params = std::array<double, kParams>;
using Residuals = std::array<double, 8>;

Pose applied(const Pose& base, const Params& d) {
    // The small rotation is multiplied on the left, so it turns about the camera's axes and leaves
    // the translation alone. The result stays a rotation, so the solver needs no extra constraint.
    return {base.focal + d[0], rotationFromVector({d[1], d[2], d[3]}) * base.rotation, base.translation + DVec3(d[4], d[5], d[6])};
}

Residuals residuals(const Pose& pose, const std::array<DVec3, 4>& plane, const std::array<DVec2, 4>& image) {
    Residuals r{};
    for (int i = 0; i < 4; ++i) {
        const DVec3 c = pose.rotation * plane[i] + pose.translation;
        // Avoids dividing by a zero or negative depth. Such a corner adds 2e6 to the cost, which
        // makes refine reject a step that pushes a visible corner behind the camera.
        if (c.z <= 1e-9) {
            r[2 * i] = r[2 * i + 1] = 1e3; // behind the camera: far off
            continue;
        }
        r[2 * i] = pose.focal * c.x / c.z - image[i].x;
        r[2 * i + 1] = pose.focal * c.y / c.z - image[i].y;
    }
    return r;
}

double cost(const Residuals& r) {
    double sum = 0;
    for (double e : r) sum += e * e;
    return sum;
}

using Normal = std::array<std::array<double, kParams>, kParams>;

// JᵀJ and Jᵀr at the pose, by central differences.
void normalEquations(const Pose& pose, const std::array<DVec3, 4>& plane, const std::array<DVec2, 4>& image, Normal& jtj,
                     Params& jtr) {
    std::array<Residuals, kParams> jacobian{};
    for (int k = 0; k < kParams; ++k) {
        Params d{};
        d[k] = 1e-6;
        const Residuals plus = residuals(applied(pose, d), plane, image);
        d[k] = -1e-6;
        const Residuals minus = residuals(applied(pose, d), plane, image);
        // Stored by parameter first and residual second, the transpose of the usual layout; the
        // sums below depend on that.
        for (int i = 0; i < 8; ++i) jacobian[k][i] = (plus[i] - minus[i]) / 2e-6;
    }
    const Residuals r = residuals(pose, plane, image);
    for (int a = 0; a < kParams; ++a) {
        jtr[a] = 0;
        for (int i = 0; i < 8; ++i) jtr[a] += jacobian[a][i] * r[i];
        for (int b = 0; b < kParams; ++b) {
            jtj[a][b] = 0;
            for (int i = 0; i < 8; ++i) jtj[a][b] += jacobian[a][i] * jacobian[b][i];
        }
    }
}

// Levenberg-Marquardt on the corners' distances in the photo; the focal length held when fixed.
Pose refine(Pose pose, bool fixedFocal, const std::array<DVec3, 4>& plane, const std::array<DVec2, 4>& image) {
    double current = cost(residuals(pose, plane, image));
    double damping = 1e-3;
    for (int iteration = 0; iteration < 200 && current > 1e-24; ++iteration) {
        Normal jtj;
        Params jtr;
        normalEquations(pose, plane, image, jtj, jtr);
        for (int k = 0; k < kParams; ++k) {
            // Scaling the diagonal shortens the step in proportion to each parameter's own
            // sensitivity; the tiny constant keeps a parameter without influence from making the
            // matrix singular.
            jtj[k][k] *= 1 + damping;
            jtj[k][k] += 1e-12;
            jtr[k] = -jtr[k];
        }
        if (fixedFocal) {
            // Clearing the focal's row and column, with 1 on the diagonal and 0 on the right,
            // makes its step exactly zero while the other six parameters solve as usual.
            for (int k = 0; k < kParams; ++k) jtj[0][k] = jtj[k][0] = 0;
            jtj[0][0] = 1;
            jtr[0] = 0;
        }
        const auto step = solveLinear<kParams>(jtj, jtr);
        if (!step) break;
        const Pose candidate = applied(pose, *step);
        const double next = cost(residuals(candidate, plane, image));
        // Only a strictly lower cost is accepted, so the pose never gets worse, and a NaN cost
        // counts as a rejection.
        if (next < current) {
            const bool converged = current - next < 1e-14 * current;
            pose = candidate;
            current = next;
            damping = std::max(damping / 3, 1e-9);
            if (converged) break;
        } else {
            damping *= 4;
            // From the starting 1e-3, twenty rejections in a row pass this limit.
            if (damping > 1e9) break;
        }
    }
    return pose;
}

// The focal length's standard deviation per unit of marking error, relative to it: large when the
// photo shows the rectangle too squarely for its perspective to tell the lens.
double focalUncertainty(const Pose& pose, const std::array<DVec3, 4>& plane, const std::array<DVec2, 4>& image) {
    Normal jtj;
    Params jtr;
    normalEquations(pose, plane, image, jtj, jtr);
    Params unit{};
    unit[0] = 1;
    const auto column = solveLinear<kParams>(jtj, unit); // the focal's column of (JᵀJ)⁻¹
    // An infinite uncertainty fails the caller's test, so a system that cannot determine the focal
    // length leads to the typical lens.
    if (!column || !((*column)[0] > 0)) return INFINITY;
    return std::sqrt((*column)[0]) / pose.focal;
}

} // namespace

std::array<Vec3, 4> rectangleCornerPoints(float rectWidth, float rectHeight) {
    const float half = rectWidth / 2;
    return {Vec3(-half, 0, 0), Vec3(half, 0, 0), Vec3(half, rectHeight, 0), Vec3(-half, rectHeight, 0)};
}

float typicalFocalLength(int photoWidth, int photoHeight) {
    // 26 mm over the 43.3 mm diagonal of a 35 mm frame
    return static_cast<float>(26.0 / 43.27 * std::hypot(photoWidth, photoHeight));
}

RectangleCameraSolve solveRectangleCamera(const RectangleCorners& corners, float rectWidth, float rectHeight, int photoWidth,
                                          int photoHeight) {
    RectangleCameraSolve out;
    if (photoWidth <= 0 || photoHeight <= 0) {
        out.error = "the photo has no pixels";
        out.refusal = RectangleRefusal::NoPhoto;
        return out;
    }
    // Written as a negated condition so that a NaN size is refused too.
    if (!(rectWidth > 0.05f && rectHeight > 0.05f && rectWidth < 100 && rectHeight < 100)) {
        out.error = "the opening's width and height must be between 5 cm and 100 m";
        out.refusal = RectangleRefusal::Size;
        return out;
    }
    if (Refused problem = cornerProblem(corners); problem.refusal != RectangleRefusal::None) {
        out.error = std::move(problem.text);
        out.refusal = problem.refusal;
        return out;
    }

    // centred on the lens and scaled to about ±1, so the solve's numbers stay near one
    const double scale = std::max(photoWidth, photoHeight) / 2.0;
    const DVec2 centre(photoWidth / 2.0, photoHeight / 2.0);
    std::array<DVec2, 4> image;
    for (int i = 0; i < 4; ++i) image[i] = (DVec2(corners[i]) - centre) / scale;
    std::array<DVec3, 4> plane;
    const auto points = rectangleCornerPoints(rectWidth, rectHeight);
    for (int i = 0; i < 4; ++i) plane[i] = DVec3(points[i]);

    const auto h = homography(plane, image);
    if (!h) {
        out.error = "the corners do not show a rectangle: drag each handle onto its own corner of the opening";
        out.refusal = RectangleRefusal::NoRectangle;
        return out;
    }
    const double typical = typicalFocalLength(photoWidth, photoHeight) / scale;
    const auto estimated = focalFromHomography(*h);
    Pose pose = refine(decompose(*h, estimated.value_or(typical)), false, plane, image);
    const double pixel = 1 / scale;
    // pixel is one photo pixel in normalised units. With a scale of 2000, an uncertainty of 20 per
    // unit becomes 0.01 per pixel, below the limit, so the focal length is kept.
    out.focalFromPhoto = pose.focal > 0.2 && pose.focal < 20 && focalUncertainty(pose, plane, image) * pixel < kFocalUncertaintyPerPixel;
    // Starts again from the homography because rotation and translation depend on the focal length
    // used to split it, and refine would hold the rejected value if given the earlier pose.
    if (!out.focalFromPhoto) pose = refine(decompose(*h, typical), true, plane, image);

    const Residuals r = residuals(pose, plane, image);
    // Averages the squared distance over four corners, not eight coordinates, then returns to
    // pixels.
    out.reprojectionError = static_cast<float>(std::sqrt(cost(r) / 4) * scale);
    // The error limit is 5 % of half the longer side, 100 pixels for a photo 4000 wide.
    if (!(pose.translation.z > 0) || !std::isfinite(out.reprojectionError) || out.reprojectionError > 0.05 * scale) {
        out.error = "no camera sees a rectangle of that size at these corners: check the corners and the opening's size";
        out.refusal = RectangleRefusal::NoCamera;
        return out;
    }
    out.ok = true;
    out.focalLength = static_cast<float>(pose.focal * scale);
    out.fieldOfView = static_cast<float>(2 * std::atan(photoHeight / 2.0 / (pose.focal * scale)) * kRadToDeg);
    // The transpose of a rotation is its inverse. The camera sits where rotation * p + translation
    // = 0: with no rotation and a translation of (0, -1.5, 4), that is (0, 1.5, -4), on the
    // rectangle's front side.
    const DMat3 cameraToRectangle = glm::transpose(pose.rotation);
    out.position = Vec3(-(cameraToRectangle * pose.translation));
    out.rotation = Quat(glm::quat_cast(cameraToRectangle));
    return out;
}

} // namespace ds
