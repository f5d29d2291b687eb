/*
 * Plots the GPS track. NEWPOINT converts each NMEA position to decimal degrees, GpsPlotTrack::add
 * grows the frame and recomputes the scale bars through a metric conversion, and PAINT draws the
 * result. The track's redraw flag is the state these share: add, EXPOSE and FARBENNEU set it.
 * PAINT clears it after a full redraw, which maps the frame onto the whole device and draws every
 * point, the edge labels and the bars. While the flag is clear, PAINT only adds the newest marker
 * and the segment leading to it, so each point is drawn once as it arrives.
 */
#include "gpsdialog/dtagpspos.h"

#include <algorithm>
#include <cmath>

#include "controls/buttons.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "graphics/graphics.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

const GpsToolWindowRow kRow{"GPSPOS", "pvx_GpsPos", 2, "GpsPosFenster", "a_gpspositions"};

// Guards every span and length, since a conversion can give NaN, infinity, zero or a negative
// difference.
bool positiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

// The bar of one axis: its length in metres (a power of ten) and its ends,
// centred in the span [lo, hi] of width w; no bar (0, 0) when the metric
// span is not a positive finite number.
void scaleBar(double lo, double hi, double metricSpan, double& metres, double& end1, double& end2) {
    const double w = hi - lo;
    // Ends are zeroed first so a rejected span leaves equal ends, which PAINT reads as no bar;
    // metres then keeps its old value.
    end1 = end2 = 0.0;
    if (!positiveFinite(metricSpan) || !positiveFinite(w))
        return;
    // For spans of 1 m and more, this is the largest power of ten not above the span. Example:
    // 3456 m gives log10 3.54, truncated to 3, so 1000 m; with w = 0.05 the length is 0.05 × 1000
    // / 3456 ≈ 0.01447 and the margin on each side is ≈ 0.01777.
    metres = std::pow(10.0, std::trunc(std::log10(metricSpan)));
    const double len = w * metres / metricSpan;
    if (!positiveFinite(len))
        return;
    const double m = (w - len) / 2.0;
    end1 = lo + m;
    end2 = hi - m;
}

std::string fixed5(double v) {
    return text::trimmedLeft(FORMNUM(v, 10, 5));
}

}  // namespace

// ---------------------------------------------------------------- track

bool GpsPlotTrack::drawable() const {
    // PAINT divides the device size by each extent, so a frame with zero extent on either axis
    // cannot be scaled.
    return !points.empty() && positiveFinite(xMax - xMin) && positiveFinite(yMax - yMin);
}

void GpsPlotTrack::add(double x, double y, const ToMetric& toMetric) {
    // Non-finite positions are dropped without touching the frame or the points.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const double w = xMax - xMin;
    const double h = yMax - yMin;
    // Zero width and height mean the reset state, so the first point gets a frame of 1/36000
    // degree (a tenth of an arc second) centred on it.
    if (w == 0.0 && h == 0.0) {
        const double d = 1.0 / 36000.0;
        xMin = x - d / 2.0;
        xMax = x + d / 2.0;
        yMin = y - d / 2.0;
        yMax = y + d / 2.0;
        redraw = true;
    } else {
        // A point on or beyond an edge moves that edge past it by a quarter of the current extent,
        // so the frame grows in steps. Example: x from 10.00 to 10.01 and a new x = 9.999 give
        // xMin = 9.999 − 0.0025 = 9.9965.
        if (x <= xMin) {
            xMin = x - 0.25 * w;
            redraw = true;
        } else if (x >= xMax) {
            xMax = x + 0.25 * w;
            redraw = true;
        }
        if (y <= yMin) {
            yMin = y - 0.25 * h;
            redraw = true;
        } else if (y >= yMax) {
            yMax = y + 0.25 * h;
            redraw = true;
        }
    }
    // redraw stays set until PAINT clears it, so the bars are also recomputed for a frame change
    // that has not been painted yet.
    if (redraw && toMetric) {
        double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
        if (toMetric(xMin, yMin, e1, n1, 0)) {
            // The easting carries the zone in its millions, e.g. 32512345 gives 32. Converting the
            // opposite corner in that same zone keeps both eastings on one grid, so their
            // difference is a span in metres. Otherwise the old bars stay.
            const double zone = std::trunc(e1 / 1000000.0);
            if (std::isfinite(zone) && std::fabs(zone) < 1000 &&
                toMetric(xMax, yMax, e2, n2, static_cast<int>(zone))) {
                scaleBar(xMin, xMax, e2 - e1, scaleXMetres, scaleX1, scaleX2);
                scaleBar(yMin, yMax, n2 - n1, scaleYMetres, scaleY1, scaleY2);
            }
        }
    }
    // Keeps at most GPS_PLOT_POINTS by dropping the oldest; the frame does not shrink when points
    // leave.
    if (points.size() >= GPS_PLOT_POINTS)
        points.erase(points.begin());
    points.emplace_back(x, y);
}

void GpsPlotTrack::reset() {
    // Zeroing the frame makes empty() true and lets the next add build a new initial frame; the
    // bar values and redraw are left as they are.
    xMin = xMax = yMin = yMax = 0.0;
    points.clear();
}

std::string gpsScaleLabel(double metres) {
    const auto text = [](double v) { return text::trimmedLeft(FORMNUM(v, 3, 0)); };
    // Below 1000 the label is in metres, from 1000 on in kilometres, e.g. 10000 gives the text of
    // 10 with " km".
    if (metres < 1000.0)
        return text(metres) + " m";
    return text(metres / 1000.0) + " km";
}

// ---------------------------------------------------------------- window

DTAGPSPOS::DTAGPSPOS(WINDOW* oOwner) : GpsToolWindow(oOwner, kRow) {
    // Distances from the right edge: 62 and 124 leave 2-pixel gaps beside the 60-pixel buttons.
    addButton("BUTBEENDEN", 62);
    addButton("BUTHILFE", 124);
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    TOOLTIPNEU();
    SPRACHE();
    _LHINTERGRUND = true;
    // The first add sets redraw, so the first paint with points is a full one.
    track_.redraw = false;
}

DTAGPSPOS::~DTAGPSPOS() {
    if (!isDestroyed())
        DESTROY();
}

bool DTAGPSPOS::UMRECHNENWERTGEO(double nX, double nY, double& nXOut, double& nYOut) {
    double x = 0, y = 0;
    // On failure the conversion's error text is shown through goMsg, "-" when there is none, and
    // false is returned.
    if (coordtrans4(nX, nY, 32, 10, &x, &y, 6, 10, 0)) {
        nXOut = x;
        nYOut = y;
        return true;
    }
    const char* text = nullptr;
    geterrorcode(&text);
    if (goMsg)
        goMsg->MELDUNGFEHLER(text ? text : "-");
    return false;
}

bool DTAGPSPOS::UMRECHNENWERTMET(double nX, double nY, double& nXOut, double& nYOut, int nZone) {
    double x = 0, y = 0;
    // A negative zone is raised to 0; add passes 0 for the first corner and then the zone read
    // from that result.
    if (!coordtrans4(nX, nY, 6, 10, &x, &y, 3, 10, static_cast<uint16_t>(std::max(0, nZone))))
        return false;
    nXOut = x;
    nYOut = y;
    return true;
}

DTAGPSPOS& DTAGPSPOS::NEWPOINT(double nLaenge, double nBreite) {
    double x = 0, y = 0;
    // A position that cannot be converted is dropped, leaving the track and the plot unchanged.
    if (!UMRECHNENWERTGEO(nLaenge, nBreite, x, y))
        return *this;
    track_.add(x, y, [](double a, double b, double& e, double& n, int zone) {
        return UMRECHNENWERTMET(a, b, e, n, zone);
    });
    // During a resize only the paint is skipped; the point is kept and appears with the next full
    // redraw.
    if (!_LRESIZEAKTIV)
        PAINTNEW();
    return *this;
}

void DTAGPSPOS::RESET() {
    _LHINTERGRUND = true;
    track_.reset();
    PAINTNEW();
}

void DTAGPSPOS::PAINT(GRAPHICS* oGraphics) {
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    // A surface passed in holds nothing drawn before, so it always gets a full drawing.
    if (oGraphics)
        track_.redraw = true;
    if (!g)
        return;
    if (_LHINTERGRUND || track_.redraw)
        paintBackground(*g);
    _LHINTERGRUND = false;
    // The window's own surface is drawn only while visible; an empty or extentless track stops
    // after the background.
    if ((!oGraphics && !ISVISIBLE()) || track_.empty() || !track_.drawable())
        return;
    const double x0 = track_.xMin, y0 = track_.yMin;
    const auto& pts = track_.points;
    if (track_.redraw) {
        ++fullDraws_;
        const double nW = static_cast<double>(g->GETDEVICEWIDTH());
        const double nH = static_cast<double>(g->GETDEVICEHEIGHT());
        // Device pixels over frame extent make the frame fill the device, e.g. 500 pixels over
        // 0.01 degree gives 50000 per degree; the offsets −x0 and −y0 put the frame's minimum
        // corner at the world origin.
        g->SETWORLDSYSTEM(nW / (track_.xMax - x0), nH / (track_.yMax - y0));
        g->SETWORLDORIGIN(0.0, 0.0);
        g->SETSTRINGFONT("Arial", 6, 10, 0, 5, 0, 0);
        g->SETSTRINGCOLOR(16);
        g->SETLINECOLOR(321);
        g->SETMARKERSIZE(7);
        g->SETMARKERSURFACE(5);
        ARRAY points = makeArray();
        for (const auto& [x, y] : pts) points->push_back(USUAL(makeArrayOf({x, y})));
        g->PAINTMARKERGROUP(points, -x0, -y0);
        g->PAINTLINEGROUP(points, -x0, -y0);
        const double wx = g->GETWORLDCOORDX(static_cast<double>(g->GETDEVICEWIDTH()));
        const double wy = g->GETWORLDCOORDY(static_cast<double>(g->GETDEVICEHEIGHT()));
        // The minimum edges are labelled near the world origin, with the yMin text turned by 90;
        // the maximum edges are labelled near the device's far corner, with yMax turned by 270.
        g->PAINTSTRING(g->GETWORLDPOINTX(20), g->GETWORLDPOINTY(5), fixed5(track_.xMin), 0);
        g->SETSTRINGFONT({}, {}, {}, {}, {}, 90);
        g->PAINTSTRING(g->GETWORLDPOINTX(5), g->GETWORLDPOINTY(20), fixed5(track_.yMin), 6);
        g->SETSTRINGFONT({}, {}, {}, {}, {}, 0);
        g->PAINTSTRING(wx - g->GETWORLDPOINTX(20), wy - g->GETWORLDPOINTY(5), fixed5(track_.xMax), 4);
        g->SETSTRINGFONT({}, {}, {}, {}, {}, 270);
        g->PAINTSTRING(wx - g->GETWORLDPOINTX(5), wy - g->GETWORLDPOINTY(20), fixed5(track_.yMax), 6);
        // Equal ends mean scaleBar found no usable span, so that bar and its label are left out;
        // the label sits at the middle of the frame's extent.
        if (track_.scaleX1 != track_.scaleX2) {
            const double y = g->GETWORLDPOINTY(5);
            g->SETLINECOLOR(37);
            g->PAINTLINE(track_.scaleX1 - x0, y, track_.scaleX2 - x0, y);
            g->SETMARKERSIZE(4);
            g->SETMARKERSURFACE(10);
            g->PAINTMARKER(track_.scaleX1 - x0, y);
            g->PAINTMARKER(track_.scaleX2 - x0, y);
            g->SETSTRINGFONT({}, {}, {}, {}, {}, 0);
            g->PAINTSTRING((track_.xMax - x0) / 2.0, y, gpsScaleLabel(track_.scaleXMetres), 7);
        }
        if (track_.scaleY1 != track_.scaleY2) {
            const double x = g->GETWORLDPOINTX(5);
            g->SETLINECOLOR(37);
            g->PAINTLINE(x, track_.scaleY1 - y0, x, track_.scaleY2 - y0);
            g->SETMARKERSIZE(4);
            g->SETMARKERSURFACE(9);
            g->PAINTMARKER(x, track_.scaleY1 - y0);
            g->PAINTMARKER(x, track_.scaleY2 - y0);
            g->SETSTRINGFONT({}, {}, {}, {}, {}, 90);
            g->PAINTSTRING(x, (track_.yMax - y0) / 2.0, gpsScaleLabel(track_.scaleYMetres), 7);
        }
        track_.redraw = false;
        return;
    }
    // Colours and marker settings are set again because the bars of a full redraw change them.
    g->SETLINECOLOR(321);
    g->SETMARKERSIZE(7);
    g->SETMARKERSURFACE(5);
    const std::size_t n = pts.size();
    g->PAINTMARKER(pts[n - 1].first - x0, pts[n - 1].second - y0);
    if (n > 1)
        g->PAINTLINE(pts[n - 2].first - x0, pts[n - 2].second - y0, pts[n - 1].first - x0, pts[n - 1].second - y0);
}

void DTAGPSPOS::EXPOSE(const BOUNDINGBOX& oExposedArea) {
    GCHILDAPPWINDOW::EXPOSE(oExposedArea);
    if (isDestroyed() || !ISVISIBLE())
        return;
    if (!_LRESIZEAKTIV)
        placeButtons();
    // An exposure can wipe the drawing, so the next paint redraws everything.
    track_.redraw = true;
}

void DTAGPSPOS::FARBENNEU() {
    // New colours need the whole plot repainted, not only the newest point.
    track_.redraw = true;
    PAINTNEW();
}

void DTAGPSPOS::DESTROY() {
    if (isDestroyed())
        return;
    // The points are released before the base's teardown.
    track_.points.clear();
    GpsToolWindow::DESTROY();
}

DTAGPSPOS* openGpsPlot() { return openGpsToolWindow<DTAGPSPOS>(); }
