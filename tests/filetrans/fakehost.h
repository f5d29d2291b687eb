// A run host without a window: it records what a run asks of it (the
// control lock, the run timer, the status text, the values shown, the
// question) in order, answers the KML/GPX question as told (Yes describes the
// run anew with geographic WGS84 as its target) and names every text
// "Text n".
#pragma once

#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "shell/runhost.h"

namespace filetranstest {

class FakeHost : public RUNHOST {
public:
    FakeHost() {
        sides[0].system = "source system";
        sides[0].zone = "zone 3 (east)";
        sides[0].reference = "source datum";
        sides[1].system = "target system";
        sides[1].noZones = true;
        sides[1].reference = "target datum";
    }

    std::string text(int n) const override { return "Text " + std::to_string(n); }
    RUNSTATE& runState() override { return state; }
    void controlAccess(bool enable) override { events.push_back(enable ? "unlock" : "lock"); }
    void runTimer(bool on) override { events.push_back(on ? "timer on" : "timer off"); }
    std::string statusText() const override { return status; }
    void setStatusText(const std::string& text) override {
        status = text;
        ++statusChanges;
    }
    void showValues(const TRANSPOINT& source, const TRANSPOINT& target) override {
        shown.push_back(std::to_string(source.x) + " -> " + std::to_string(target.x));
    }
    bool targetIsWgs84Geographic() const override { return wgs84; }
    int askQuestion(const std::string& question) override {
        events.push_back("ask: " + question);
        return answer;
    }
    RUNDESCRIPTION switchTargetToWgs84(const RUNDESCRIPTION& run) override {
        events.push_back("switch");
        TRANSREQUEST request = run.request();
        request.target.system = 6;
        request.target.reference = 10;
        wgs84 = true;
        return RUNDESCRIPTION(run.settings(), run.settings(), request);
    }
    PROTOCOLSIDE protocolSide(bool source) const override { return sides[source ? 0 : 1]; }
    bool extraValuesOpen() const override { return extraOpen; }
    void refreshExtraValues(bool recalculate) override {
        if (extraOpen)
            extraRefreshes.push_back(recalculate);
    }

    RUNSTATE state;
    std::string status = "ready";
    int statusChanges = 0;
    std::vector<std::string> events;
    std::vector<std::string> shown;
    bool wgs84 = false;
    int answer = platform::IDYES;
    PROTOCOLSIDE sides[2];
    // The extra-values window is open; each refresh it got (true: with a
    // recalculation).
    bool extraOpen = false;
    std::vector<bool> extraRefreshes;
};

}  // namespace filetranstest
