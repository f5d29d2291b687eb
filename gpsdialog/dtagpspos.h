// DTAGPSPOS: the GPS position plot. A tool window that draws the track of
// the measured positions (the last 2500, in decimal degrees), lets the
// plotted frame grow as the track leaves it, stretches the frame over the
// whole drawing area, labels its edges and draws a horizontal and a
// vertical scale bar whose length is a power of ten metres.
//
// The track and its frame are kept by GpsPlotTrack, which needs no window.
// A frame or a metric span that is not a positive finite number (a
// conversion that gave nonsense) leaves the plot without scale bars, and a
// frame without positive extent is not drawn at all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gpsdialog/gpstoolwindow.h"

constexpr std::size_t GPS_PLOT_POINTS = 2500;

struct GpsPlotTrack {
    std::vector<std::pair<double, double>> points;  // {longitude, latitude}, oldest first
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double scaleX1 = 0, scaleX2 = 0, scaleY1 = 0, scaleY2 = 0;
    double scaleXMetres = 0, scaleYMetres = 0;
    bool redraw = false;  // the next paint redraws everything

    // Decimal degrees to the metric grid (easting with the zone in its
    // millions); FALSE when it cannot.
    using ToMetric = std::function<bool(double x, double y, double& e, double& n, int zone)>;

    // Adds one point in decimal degrees: grows the frame, recomputes the
    // bars when the frame changed, drops the oldest point beyond 2500.
    void add(double x, double y, const ToMetric& toMetric);
    void reset();
    bool empty() const { return xMax == xMin; }
    // TRUE when the frame can be mapped onto a drawing area.
    bool drawable() const;
};

// A bar length as its label: "10 m", "1 km".
std::string gpsScaleLabel(double metres);

class DTAGPSPOS : public GpsToolWindow {
public:
    explicit DTAGPSPOS(WINDOW* oOwner = nullptr);
    ~DTAGPSPOS() override;

    // One measured position in the NMEA form (dddmm.mmmm, ddmm.mmmm).
    DTAGPSPOS& NEWPOINT(double nLaenge, double nBreite);
    void RESET();
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void EXPOSE(const BOUNDINGBOX& oExposedArea) override;
    static bool UMRECHNENWERTGEO(double nX, double nY, double& nXOut, double& nYOut);
    static bool UMRECHNENWERTMET(double nX, double nY, double& nXOut, double& nYOut, int nZone);

    void FARBENNEU() override;
    void DESTROY() override;

    const GpsPlotTrack& track() const { return track_; }
    // Full redraws made (tests).
    int fullDraws() const { return fullDraws_; }

private:
    GpsPlotTrack track_;
    bool _LHINTERGRUND = true;
    int fullDraws_ = 0;
};

// Opens the plot (kept by the shell) and shows it.
DTAGPSPOS* openGpsPlot();
