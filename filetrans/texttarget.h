// The text target (SCHREIBEKOORDTEXT): one line per transformed record, in
// the separator or the fixed-width layout, with the source coordinate in
// front when wanted and the write-through texts of the source line around
// the values; CR LF after every line. The width and decimals rule of the
// number texts (textNumberWidth / textNumber) is shared with the CSV target.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"

// Width and decimals of one numeric value: automatic decimals give width 17
// and the decimals m that fit the system; otherwise d decimals (12 for the
// maximum) in width 17 + d - m, one less without decimals.
void textNumberWidth(const RUNSETTINGS& settings, uint16_t m, uint16_t& width, uint16_t& decimals);
// The value's text for the layout: separator layout FORMNUM (or FORMNUMZERO
// with leading zeros), fixed width FORMNUMBLANK (or FORMNUMZERO); a decimal
// comma with _LDEZIKOMMAZ.
std::string textNumber(const RUNSETTINGS& settings, double value, uint16_t width, uint16_t decimals);
// The same for the layout given: separatorLayout true as for a CSV target.
std::string textNumber(const RUNSETTINGS& settings, double value, uint16_t width, uint16_t decimals,
                       bool separatorLayout);

// The line (without CR LF) the text target writes for a record, with the
// run's texts.
std::string textTargetLine(const RUNSETTINGS& settings, RUNTEXTS& texts, const RECORD& source, const RECORD& target);
// The same into line, with the systems of source and target and the texts
// given; reads nothing else but the run's settings. The write-through
// texts are cleaned for the separator layout in place.
void textTargetLine(const RUNSETTINGS& settings, const RECORD& source, const RECORD& target, uint16_t systemSource,
                    uint16_t systemTarget, const RECORDTEXTS& texts, std::string& line);

class TEXTTARGETWRITER : public LINEWRITER {
public:
    bool takesErrorLines() const override { return true; }

private:
    void FORMAT(const RECORD& source, const RECORD& target, const RECORDTEXTS& texts, std::string& out) const override;
};

// The writer's row of the dispatch table: text targets.
void registerTextTarget();
