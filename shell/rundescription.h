// The description of one file run (RUNDESCRIPTION): what the run knows of
// the program's settings (RUNSETTINGS: the file settings, the notation kinds
// and decimals of both sides, the selected systems, 2D or 3D) and the
// transformation request it transforms with, as one value.
//
// The main window builds it once when a run starts, from its parts as they
// stand (mainwin/runsettings_build.h). It cannot be changed afterwards: a
// run whose target system is switched (the KML/GPX question) takes a new
// description that the window built after the switch, so that no fact of
// the target side can stay behind. The system numbers and the 3D switch of
// the settings are taken from the request, so the two halves never tell
// apart.
//
// It lies here, beside the run host, because the main window builds it and
// the file engine, above the main window, reads it.
#pragma once

#include "foundation/runsettings.h"
#include "geodesy/transrequest.h"

class RUNDESCRIPTION {
public:
    // A run of nothing: default settings, an empty request.
    RUNDESCRIPTION() = default;
    // The file settings and the notation kinds and decimals of both sides,
    // with the request.
    RUNDESCRIPTION(const FILESETTINGS& files, const SIDENOTATION& notation, const TRANSREQUEST& request)
        : request_(request) {
        static_cast<FILESETTINGS&>(settings_) = files;
        static_cast<SIDENOTATION&>(settings_) = notation;
        settings_.systemSource = request.source.system;
        settings_.systemTarget = request.target.system;
        settings_.referenceSource = request.source.reference;
        settings_.referenceTarget = request.target.reference;
        settings_.threeD = request.threeD;
    }

    const RUNSETTINGS& settings() const { return settings_; }
    const TRANSREQUEST& request() const { return request_; }

private:
    RUNSETTINGS settings_;
    TRANSREQUEST request_;
};
