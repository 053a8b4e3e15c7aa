/*
 * Flattens a MuPDF path into point lists for a filled area. MuPDF walks the path and calls back
 * into the builder, which transforms each point and cuts curves into chords; a failure on the way
 * is only noted, then thrown once the walk has returned.
 */
#include "engine/path_area.h"

#include <new>
#include <utility>

namespace korvane {

namespace {

// Walks a path, keeping its points as contours in page space.
class AreaBuilder final {
public:
    AreaBuilder(fz_matrix ctm, bool even_odd)
        : ctm_(ctm)
    {
        area_.even_odd = even_odd;
    }

    FilledArea build(fz_context* ctx, const fz_path* path)
    {
        // The null callbacks are optional: MuPDF then reports those segments, such as rectangles,
        // through the first four.
        static const fz_path_walker walker = {moveto, lineto, curveto, closepath, nullptr, nullptr, nullptr, nullptr};
        fz_walk_path(ctx, path, &walker, this);
        if (failed_)
            throw std::bad_alloc();
        // Moves the result out of the member, so a builder serves for one path only.
        return std::move(area_);
    }

private:
    static constexpr int CURVE_STEPS = 8;

    void add(float x, float y, bool start)
    {
        try {
            if (start || area_.contours.empty())
                area_.contours.emplace_back();
            // Stored points are transformed, but current_ stays in path coordinates, because
            // curveto mixes it with untransformed control points.
            const fz_point p = fz_transform_point(fz_make_point(x, y), ctm_);
            area_.contours.back().push_back({p.x, p.y});
            current_ = fz_make_point(x, y);
        } catch (...) {
            // An exception must not unwind through MuPDF's C code, which calls this.
            failed_ = true;
        }
    }

    static void moveto(fz_context*, void* arg, float x, float y) { static_cast<AreaBuilder*>(arg)->add(x, y, true); }
    static void lineto(fz_context*, void* arg, float x, float y) { static_cast<AreaBuilder*>(arg)->add(x, y, false); }
    // Adds no point, as contours are taken as closed anyway.
    static void closepath(fz_context*, void*) { }
    static void curveto(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3)
    {
        auto* self = static_cast<AreaBuilder*>(arg);
        // Copied first, since add moves current_ at each step. The start is already stored, so
        // steps run from t = 1/8 to 1, where the sum is exactly the end point. For y values 0, 8,
        // 8, 0, step 4 gives 3 + 3 = 6.
        const fz_point p0 = self->current_;
        for (int i = 1; i <= CURVE_STEPS; ++i) {
            const float t = static_cast<float>(i) / CURVE_STEPS;
            const float u = 1 - t;
            const float x = u * u * u * p0.x + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
            const float y = u * u * u * p0.y + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
            self->add(x, y, false);
        }
    }

    fz_matrix ctm_;
    fz_point current_{0, 0};
    FilledArea area_;
    bool failed_ = false;
};

} // namespace

FilledArea path_area(fz_context* ctx, const fz_path* path, fz_matrix ctm, bool even_odd)
{
    return AreaBuilder(ctm, even_odd).build(ctx, path);
}

} // namespace korvane
