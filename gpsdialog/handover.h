// Handing GPS data to the main transformation window: the record file as
// the CSV source of a file transformation (with the target type the user
// picked), the main window prepared for live single values, and the
// transformation of one measured position in the main window.
#pragma once

#include <string>

#include "gps/measurement.h"

class DTAKOORDTRANS;

namespace gpsdialog {

// The system settings string of the GPS source: continent 8, country 1,
// system 32 (NMEA degrees and minutes), reference system 10 (WGS84).
constexpr const char* GPS_SOURCE_SETTING = "000800010032001000000000F000000000000000000000000X";

// A target type code of the chooser: the target extension (the code's first
// three characters, lower case) and whether the target is one line object
// (a fourth character "t").
struct GpsTargetType {
    std::string extension;
    bool track = false;
};
GpsTargetType gpsTargetType(const std::string& code);

// The target file beside the record file: the file name's extension
// replaced by ext, or ext appended when the file name has none. Dots in
// folder names are left alone.
std::string gpsTargetName(const std::string& recordFile, const std::string& ext);

// TRUE while a file transformation runs (or is being cancelled): the
// hand-over must not touch the main window's file settings then.
bool fileRunActive(const DTAKOORDTRANS& mainWindow);

// The main window's reset and file-mode exit, then the GPS source system
// when the source side is not already system 32 on reference 10. Runs with
// glGpsTransfer set.
void prepareMainWindow(DTAKOORDTRANS& mainWindow);

// The source settings of a record file on top of the default file settings,
// then the target settings of the type code, then the derived flags.
void applyRecordFileSettings(DTAKOORDTRANS& mainWindow, const std::string& code);

// The whole file hand-over after the user's confirmation: preparation,
// both file names, the settings, and the file settings window (opened
// through the shell when it is not open) takes them over. FALSE, and
// nothing touched, while a file run is going.
bool handOverRecordFile(DTAKOORDTRANS& mainWindow, const std::string& recordFile, const std::string& code);

// The measurement's transformation: the main window's BERECHNENWERTGPS
// with glGpsTransfer set around it. The main window shows its own error;
// a failure gives empty texts.
gps::GpsTransform mainWindowTransform();

}  // namespace gpsdialog
