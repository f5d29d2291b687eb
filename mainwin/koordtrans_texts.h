// Numbers of the main window's texts in the language file, named once for
// every part of the window that shows them.
#pragma once

namespace koordtexts {

// Shown as the only zone entry, with value 1000, when a system has no zones.
constexpr int kNoZones = 4;
constexpr int kCancelFileRun = 11;
constexpr int kMapServiceReference = 12;
constexpr int kIsNoNumber = 17;
constexpr int kHoldsNoValue = 18;
constexpr int kNoCoordinateFound = 23;
constexpr int kCannotOpen = 27;
constexpr int kGoogleEarthFails = 33;
constexpr int kResetQuestion = 34;
constexpr int kProtocolNotShown = 35;
constexpr int kFileNotShown = 36;
constexpr int kNoSourceFile = 37;
constexpr int kNoTargetFile = 39;
constexpr int kDefaultComment = 47;
constexpr int kLoadCaption = 48;
constexpr int kFilterKna = 49;
constexpr int kFilterAll = 50;
constexpr int kNoSettingsFile = 52;
constexpr int kSaveCaption = 53;
constexpr int kStartFileRunQuestion = 57;
// Searched for in the upper-cased ellipsoid name, so the language file must hold it in upper case.
constexpr int kWgs84 = 58;
constexpr int kNoEllipsoidChangeWgs84 = 59;
// Followed by the ellipsoid's name in brackets.
constexpr int kNoEllipsoidChange = 60;
// Followed by ": source --> target".
constexpr int kEllipsoidChange = 61;
constexpr int kLeaveFileModeQuestion = 62;
constexpr int kFileMissing = 68;
// Searched for in the upper-cased ellipsoid name like kWgs84.
constexpr int kGrs80 = 69;
constexpr int kNoEllipsoidChangeGrs80 = 70;
constexpr int kOpenFractalQuestion = 72;
constexpr int kMapTermsText = 73;
constexpr int kMapTermsCaption = 74;
constexpr int kMapServicesCaption = 75;
constexpr int kTooManyFractals = 76;
constexpr int kNoEpsgSystem = 79;
constexpr int kNtv2Assigned = 80;
constexpr int kNoNtv2Found = 81;
// Shown as the unit entry with value 1000.
constexpr int kNoUnit = 82;
// Set as a side's EPSG caption when a hand-picked list resets the EPSG code.
constexpr int kNoEpsgActive = 83;
constexpr int kTestWebMaps = 84;
constexpr int kTestGoogleEarth = 85;
constexpr int kCalculationCaption = 86;
constexpr int kCalculationText = 87;

}  // namespace koordtexts
