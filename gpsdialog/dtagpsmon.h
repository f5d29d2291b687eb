// DTAGPSMON: the GPS raw data monitor. Shows the character stream from the
// receiver as it comes, control characters made visible ("[13][10]"), one
// display line per received line or per 80 counted positions. A line is
// shown when the first character after its end arrives. The display keeps
// a little over 16384 characters: beyond that the oldest lines go, at
// least 4096 characters at a time, cut at a line end.
//
// The GPS dialog's reception hands every received character to the open
// monitor (goGpsMonitor).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gpsdialog/gpstoolwindow.h"

// The line assembly and the bounded display text, without a window.
class GpsMonitorText {
public:
    // One received character.
    void add(unsigned char c);
    // Monitoring restarted: the display and the pending line emptied.
    void restart();
    const std::string& display() const { return display_; }
    const std::string& pending() const { return line_; }

    static constexpr std::size_t kDisplayLimit = 16384;
    static constexpr std::size_t kCutFrom = 4096;
    static constexpr int kLineWidth = 80;

private:
    std::string display_;
    std::string line_;
    int column_ = 0;
    bool crRead_ = false;
    bool lineDone_ = false;
};

class DTAGPSMON : public GpsToolWindow {
public:
    explicit DTAGPSMON(WINDOW* oOwner = nullptr);
    ~DTAGPSMON() override;

    // One received character (what WM_CHAR brings); dropped while stopped.
    void ADDCHARACTER(unsigned char c);
    void BUTSTART();
    void BUTSTOP();
    void EXPOSE(const BOUNDINGBOX& oExposedArea) override;
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void FARBENNEU() override;
    void DESTROY() override;

    bool active() const { return _LMONITORAKTIV; }
    std::string shownText() const;
    const GpsMonitorText& text() const { return text_; }

private:
    void layout();
    MULTILINEEDIT* _OMLESERIAL = nullptr;
    bool _LMONITORAKTIV = true;
    GpsMonitorText text_;
};

extern DTAGPSMON* goGpsMonitor;

// Opens the monitor (kept by the shell) and shows it.
DTAGPSMON* openGpsMonitor();
