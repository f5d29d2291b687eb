// The library's error texts: one code per failure, one table that gives each
// code its German and English text, and one lookup by language. A text that
// takes values names them "%1" to "%9"; the values are filled in when the
// text is looked up, so the table holds each sentence once.
#pragma once

#include "geodesy/registry.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace geodesy {

enum class ErrorCode : uint16_t {
    // The library and its numbers
    NotStarted,
    UnknownSystem,
    SystemNotDefined,
    UnknownRef,
    UnknownEllipsoid,
    UnknownUnit,
    // Ellipsoids and datum steps
    UserEllipsoidMissingSource,
    UserEllipsoidMissingTarget,
    StdRefHasNoEllipsoid,
    RefOnBothSides,
    UserDatumNotSet,
    GridNoPlace,
    GridNotInFolder,
    GridNotAsFile,
    GridNotInFolderNorFile,
    // A grid file's name pattern in words (the file named in the four above)
    GridNameLike,
    GridNameBegins,
    GridNameContains,
    GridNameEnds,
    GridNameAnd,
    // The two sides
    UserSystemNotSet,
    UnitPrescribed,
    ZonePrefixUnit,
    OutsideDomain,
    OutsideSystemArea,
    OutsideRefArea,
    OutsideZone,
    SourceNotNumber,
    SourceBadPackedAngle,
    SourceGeographicRange,
    GeocentricNeeds3D,
    BadMgrs,
    EastingNeedsZone,
    EastingNoValidZone,
    EastingWrongZone,
    NoSuchZone,
    ResultNotFinite,
    HeightImplausible,
    // User coordinate system types
    NoUserType,
    ParameterNotNumber,
    ParameterOutOfRange,
    DefinitionInvalid,
    // The pipeline
    CannotBuild,
    OutsideGrid,
    OutsideProjection,
    ProjRejectsDefinition,
    // The front functions
    NumericOnly,
    NoExtras,
    CoordinateNotNumber,
    GeographicOutOfRange,
    EllipsoidAxes,
    DatumParameterNotNumber,
    DatumParametersImplausible,
    NotNtvRef,
    NoGridInFolder,
    NoSuchFolder,
    NoNtvFile,
    NoSubGrid,
    EpsgNoCounterpart,
    EpsgNoCounterpartNamed,
    ProjNoEpsg,
    // NTv2 grid files
    NtvMissing,
    NtvBinaryInvalid,
    NtvTextInvalid,
    NtvHeaderMissing,
    NtvHeaderCount,
    NtvRecordMissing,
    NtvGridCount,
    NtvTooShort,
    NtvSubRecordMissing,
    NtvExtentOfAGrid,
    NtvExtentOfTheGrid,
    NtvBadNumber,
    NtvBadCount,
    NtvBadNodeCount,
    NtvNodesMissing,
    NtvNodeValues,
    NtvSameFile,
    NtvCannotWrite,
    // The registry's data files
    DataFileError,
    DataFileMissing,
    DataRowFieldCount,
    DataHeaderMissing,
    DataColumnMissing,
    DataColumnUnknown,
    DataFieldEmpty,
    DataFieldInvalid,
    DataEllipsoidNeedsRfOrB,
    DataEllipsoidAxes,
    DataDefinitionNeedsZone,
    DataNotationMismatch,
    DataNumberTwice,
    DataUnitsGap,
    DataUnknownEllipsoid,
    DataPartnerMismatch,
    DataEquivalentMismatch,
    DataUnknownRef,
    DataUnknownUnit,
    DataEpsgTwice,
    DataEpsgRowUnknown,
    DataEpsgZones,

    Count  // the number of codes, not a code
};

struct ErrorText {
    ErrorCode code;
    const char* de;
    const char* en;
};

// The whole table, one row per code in the order of the codes.
const ErrorText* errorTable(size_t& rows);

// A value of a text: the same in both languages (a number, a file name) or
// a German and an English text (a name, a reason).
struct ErrorArg {
    std::string de, en;
    ErrorArg(std::string s) : de(s), en(std::move(s)) {}
    ErrorArg(const char* s) : ErrorArg(std::string(s)) {}
    ErrorArg(std::string g, std::string e) : de(std::move(g)), en(std::move(e)) {}
    ErrorArg(const Text2& t) : de(t.de), en(t.en) {}
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    ErrorArg(T n) : ErrorArg(integerText(static_cast<long long>(n))) {}

private:
    static std::string integerText(long long n);
};

// The text of a code in one language with its values filled in.
std::string errorText(ErrorCode code, bool german, std::initializer_list<ErrorArg> args = {});
// Both languages at once (for readers that hand back a reason).
Text2 errorTexts(ErrorCode code, std::initializer_list<ErrorArg> args = {});

// Sets the thread's last error in the current language; returns 0 (FALSE).
int32_t fail(ErrorCode code, std::initializer_list<ErrorArg> args = {});

}  // namespace geodesy
