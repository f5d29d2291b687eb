// Shared set-up of the geodesy tests: a started library in a known state,
// and PROJ's own cs2cs run on the same points for comparison.
#pragma once

#include "geodesy/trevanto.h"

#include <QProcess>
#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Point3 = std::array<double, 3>;

// The library's last error text.
inline std::string lastError() {
    const char* t = nullptr;
    geterrorcode(&t);
    return t ? t : "";
}

class GeodesyTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            ASSERT_TRUE(setdllinit()) << lastError();
            setmultithreading(0);
            setstaticuse(1);
            setstringallocate(1);
            started = true;
        }
        setlanguage(2);
        setcoordarea(0);
        setcalcextra(0);
        setntvpolyvalid(1);
        setntvbinautofile("");
        setntvbinautodir("");
        setuserrefsys(0, 0, 0, 0, 0, 0, 0, 0);
        setusercoordsys1(0, 0, 0, 0, 0, 0, 0, 0, 0);
        setusercoordsys2(0, 0, 0, 0, 0, 0, 0, 0, 0);
        setuserellsource(0, 0, 0);
        setuserelltarget(0, 0, 0);
    }
};

// Runs cs2cs with an argument vector (no shell) on the points; returns the
// transformed points, one per input point (NaN where cs2cs gave "*").
inline std::vector<Point3> cs2cs(const std::string& from, const std::string& to, const std::vector<Point3>& pts,
                                 bool threeD) {
    QStringList args{"-f", "%.12f"};
    if (threeD) args << "--3d";
    for (const auto& part : QString::fromStdString(from).split(' ', Qt::SkipEmptyParts)) args << part;
    args << "+to";
    for (const auto& part : QString::fromStdString(to).split(' ', Qt::SkipEmptyParts)) args << part;
    QProcess p;
    p.start("cs2cs", args);
    if (!p.waitForStarted()) return {};
    QByteArray input;
    for (const auto& pt : pts) {
        input += QByteArray::number(pt[0], 'g', 17) + ' ' + QByteArray::number(pt[1], 'g', 17) + ' ' +
                 QByteArray::number(pt[2], 'g', 17) + '\n';
    }
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    std::vector<Point3> out;
    for (const auto& line : p.readAllStandardOutput().split('\n')) {
        QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2) continue;
        Point3 r{};
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            double v = i < f.size() ? f[i].toDouble(&ok) : 0;
            r[size_t(i)] = ok ? v : std::nan("");
        }
        out.push_back(r);
    }
    return out;
}
