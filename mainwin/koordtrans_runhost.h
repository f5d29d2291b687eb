// The main window's side of a file run: the host through which the file
// engine and the shapefile run reach the window (its texts, the control
// lock, the run timer, the status text, the value fields, the KML/GPX
// question and the run state that the window owns). A host is a thin view
// of one window and may be made wherever a run or a protocol entry starts.
#pragma once

#include "shell/runhost.h"

class DTAKOORDTRANS;

class KOORDTRANSRUNHOST : public RUNHOST {
public:
    explicit KOORDTRANSRUNHOST(DTAKOORDTRANS& w) : w_(w) {}

    std::string text(int n) const override;
    RUNSTATE& runState() override;
    void controlAccess(bool enable) override;
    void runTimer(bool on) override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    void showValues(const TRANSPOINT& source, const TRANSPOINT& target) override;
    bool targetIsWgs84Geographic() const override;
    int askQuestion(const std::string& question) override;
    RUNDESCRIPTION switchTargetToWgs84(const RUNDESCRIPTION& run) override;
    PROTOCOLSIDE protocolSide(bool source) const override;
    bool extraValuesOpen() const override;
    void refreshExtraValues(bool recalculate) override;

private:
    DTAKOORDTRANS& w_;
};
