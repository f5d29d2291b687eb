// NTv2 grid files: reading the headers of binary (.gsb) and text (.gsa)
// grids, converting text grids into binary ones, and finding the grid file
// of a reference system in a folder. The interpolation itself is PROJ's.
#pragma once

#include "geodesy/registry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace geodesy {

struct NtvSubGrid {
    std::string name, parent, created, updated;
    double sLat = 0, nLat = 0, eLong = 0, wLong = 0, latInc = 0, longInc = 0;  // seconds, longitude west positive
    int32_t count = 0;
};

struct NtvFile {
    int32_t numOrec = 0, numSrec = 0, numFile = 0;
    std::string gsType, version, systemF, systemT;
    double majorF = 0, minorF = 0, majorT = 0, minorT = 0;
    std::vector<NtvSubGrid> grids;
};

// Reads and checks a grid file (UTF-8 path). On failure errDe/errEn say why.
bool readNtvBinary(const std::string& path, NtvFile& f, std::string& errDe, std::string& errEn);
bool readNtvAscii(const std::string& path, NtvFile& f, std::string& errDe, std::string& errEn,
                  std::vector<float>* nodes = nullptr);
bool convertNtvAsciiToBinary(const std::string& asciiPath, const std::string& binaryPath, std::string& errDe,
                             std::string& errEn);

std::string ntvHeaderText(const NtvFile& f, bool german);
std::string ntvGridHeaderText(const NtvFile& f, size_t grid, bool german);

// The reference system whose grid a file is: its name matches the row's
// pattern or its header joins the row's two systems.
bool ntvFileServes(const std::string& path, const RefSystem& gridRow);
// The first grid file in folder that serves gridRow; full UTF-8 path.
bool ntvFindInFolder(const std::string& folder, const RefSystem& gridRow, std::string& path);

}  // namespace geodesy
