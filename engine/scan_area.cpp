#include "engine/scan_area.h"

#include "engine/numbers.h"

namespace korvane {

ScanArea form_scan_area(const ScanAreaTexts& t)
{
    return ScanArea{
        .addr_min = safe_float(t.addr_min),
        .addr_max = safe_float(t.addr_max),
        .comm_min = safe_float(t.comm_min),
        .comm_max = safe_float(t.comm_max),
        .y_min = safe_float(t.y_min),
        .y_max = safe_float(t.y_max),
        .y_tol_up = safe_float(t.y_tol_up, 10),
        .y_tol = safe_float(t.y_tol, 25),
    };
}

ScanAreas form_scan_areas(const Profile& p)
{
    ScanAreas areas;
    areas.area1 = form_scan_area({p.a1_addr_min, p.a1_addr_max, p.a1_comm_min, p.a1_comm_max, p.a1_y_min, p.a1_y_max,
                                  p.a1_y_tol_up, p.a1_y_tol});
    if (p.use_area2)
        areas.area2 = form_scan_area({p.a2_addr_min, p.a2_addr_max, p.a2_comm_min, p.a2_comm_max, p.a2_y_min,
                                      p.a2_y_max, p.a2_y_tol_up, p.a2_y_tol});
    return areas;
}

double noise_ratio(const Profile& profile)
{
    return safe_float(profile.noise_threshold, 80) / 100;
}

bool in_address_column(const ScanArea& a, const Word& w)
{
    return a.addr_min < w.x0 && w.x0 < a.addr_max && a.y_min < w.top && w.top < a.y_max;
}

bool in_comment_window(const ScanArea& a, const Word& device, const Word& w)
{
    const double dy = w.top - device.top;
    return a.y_min < w.top && w.top < a.y_max && a.comm_min < w.x0 && w.x0 < a.comm_max && -a.y_tol_up <= dy
           && dy <= a.y_tol;
}

} // namespace korvane
