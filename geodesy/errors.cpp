/*
 * Turns an error code and its arguments into a message in German or English. The codes index a
 * constant table of text pairs, whose order and completeness are checked at compile time. Numbered
 * placeholders are filled in one pass, with each argument supplying its form in the same language
 * as the template. fail() is the usual way in: it stores the text in the calling thread's error
 * and returns 0, so a bool or integer function can write `return fail(...)` and report failure in
 * one step. errorTable hands out the raw rows, and errorTexts builds both languages at once.
 */
#include "geodesy/errors.h"

#include "geodesy/state.h"
#include "geodesy/util.h"

namespace geodesy {

namespace {

using E = ErrorCode;

// German texts in code page 1252, written as escapes; a literal that goes on
// with a letter a-f or a digit after an escape is split ("\xDF" "erhalb").
constexpr ErrorText kTable[] = {
    {E::NotStarted, "Die Geod\xE4sie-Bibliothek ist nicht gestartet.", "The geodetic library has not been started."},
    {E::UnknownSystem, "Das Koordinatensystem %1 ist unbekannt.", "The coordinate system %1 is unknown."},
    {E::SystemNotDefined, "Das Koordinatensystem %1 (%2) ist nicht definiert: %3",
     "The coordinate system %1 (%2) is not defined: %3"},
    {E::UnknownRef, "Das Bezugssystem %1 ist unbekannt.", "The reference system %1 is unknown."},
    {E::UnknownEllipsoid, "Das Ellipsoid %1 ist unbekannt.", "The ellipsoid %1 is unknown."},
    {E::UnknownUnit, "Die Einheit %1 ist unbekannt.", "The unit %1 is unknown."},

    {E::UserEllipsoidMissingSource, "F\xFCr die Quellseite ist kein benutzerdefiniertes Ellipsoid festgelegt.",
     "No user-defined ellipsoid is set for the source side."},
    {E::UserEllipsoidMissingTarget, "F\xFCr die Zielseite ist kein benutzerdefiniertes Ellipsoid festgelegt.",
     "No user-defined ellipsoid is set for the target side."},
    {E::StdRefHasNoEllipsoid, "Das Standard-Bezugssystem von System %1 hat kein Ellipsoid.",
     "The standard reference system of system %1 has no ellipsoid."},
    {E::RefOnBothSides, "Das Bezugssystem %1 (%2) muss auf beiden Seiten gew\xE4hlt sein.",
     "The reference system %1 (%2) must be chosen on both sides."},
    {E::UserDatumNotSet, "Der benutzerdefinierte Datums\xFC" "bergang ist nicht festgelegt.",
     "The user-defined datum shift is not set."},
    {E::GridNoPlace,
     "Das Bezugssystem %1 (%2) braucht die NTv2-Gitterdatei %3, aber es ist weder ein Ordner f\xFCr die "
     "automatische Gitterwahl noch eine Gitterdatei festgelegt.",
     "Reference system %1 (%2) needs the NTv2 grid file %3, but neither a folder for the automatic grid choice "
     "nor a grid file is set."},
    {E::GridNotInFolder,
     "Die NTv2-Gitterdatei %1 f\xFCr das Bezugssystem %2 (%3) wurde nicht gefunden: gesucht im Ordner %4.",
     "The NTv2 grid file %1 for reference system %2 (%3) was not found: looked for in the folder %4."},
    {E::GridNotAsFile,
     "Die NTv2-Gitterdatei %1 f\xFCr das Bezugssystem %2 (%3) wurde nicht gefunden: gesucht als gew\xE4hlte "
     "Datei (%4 geh\xF6rt zu einem anderen Gitter).",
     "The NTv2 grid file %1 for reference system %2 (%3) was not found: looked for as the chosen file (%4 "
     "belongs to another grid)."},
    {E::GridNotInFolderNorFile,
     "Die NTv2-Gitterdatei %1 f\xFCr das Bezugssystem %2 (%3) wurde nicht gefunden: gesucht im Ordner %4 und "
     "als gew\xE4hlte Datei (%5 geh\xF6rt zu einem anderen Gitter).",
     "The NTv2 grid file %1 for reference system %2 (%3) was not found: looked for in the folder %4 and as the "
     "chosen file (%5 belongs to another grid)."},
    {E::GridNameLike, "(ihr Name %1)", "(its name %1)"},
    {E::GridNameBegins, "beginnt mit \"%1\"", "begins with \"%1\""},
    {E::GridNameContains, "enth\xE4lt \"%1\"", "contains \"%1\""},
    {E::GridNameEnds, "endet auf \"%1\"", "ends in \"%1\""},
    {E::GridNameAnd, "%1 und %2", "%1 and %2"},

    {E::UserSystemNotSet, "Das benutzerdefinierte Koordinatensystem %1 ist nicht festgelegt.",
     "The user-defined coordinate system %1 is not set."},
    {E::UnitPrescribed, "Das Koordinatensystem %1 schreibt die Einheit %2 vor.",
     "The coordinate system %1 prescribes unit %2."},
    {E::ZonePrefixUnit,
     "Ein Ostwert in der Einheit %1 kann die Zonennummer nicht vorangestellt tragen: in dieser Einheit erreicht "
     "der Ostwert innerhalb der Zone 1 000 000, die Zone w\xFCrde falsch gelesen. Bitte den Ostwert ohne "
     "Zonennummer angeben und die Zone w\xE4hlen, oder in Metern rechnen.",
     "An easting in %1 cannot carry the zone number in front: in this unit the easting within the zone reaches "
     "1,000,000, so the zone would be misread. Give the easting without zone number and choose the zone, or use "
     "metres."},
    {E::OutsideDomain,
     "Die Koordinate (%1, %2) liegt au\xDF" "erhalb des Definitionsbereichs von Koordinatensystem %3: sie "
     "entspricht keinem Punkt der Erde.",
     "The coordinate (%1, %2) lies outside the domain of coordinate system %3: it does not stand for any point of "
     "the earth."},
    {E::OutsideSystemArea,
     "Der Punkt (%1\xB0, %2\xB0) liegt au\xDF" "erhalb des G\xFCltigkeitsbereichs von Koordinatensystem %3.",
     "The point (%1\xB0, %2\xB0) lies outside the area of use of coordinate system %3."},
    {E::OutsideRefArea,
     "Der Punkt (%1\xB0, %2\xB0) liegt au\xDF" "erhalb des G\xFCltigkeitsbereichs von Bezugssystem %3.",
     "The point (%1\xB0, %2\xB0) lies outside the area of use of reference system %3."},
    {E::OutsideZone, "Der Punkt (%1\xB0, %2\xB0) liegt au\xDF" "erhalb der Zone %3.",
     "The point (%1\xB0, %2\xB0) lies outside zone %3."},
    {E::SourceNotNumber, "Die Quellkoordinate ist keine g\xFCltige Zahl.",
     "The source coordinate is not a valid number."},
    {E::SourceBadPackedAngle,
     "Die Quellkoordinate ist keine g\xFCltige gepackte Winkelangabe (Minuten oder Sekunden ab 60).",
     "The source coordinate is not a valid packed angle (minutes or seconds of 60 or more)."},
    {E::SourceGeographicRange,
     "Die geographische Quellkoordinate liegt au\xDF" "erhalb von \xB1" "180\xB0 L\xE4nge / \xB1" "90\xB0 Breite.",
     "The geographic source coordinate lies outside \xB1" "180\xB0 longitude / \xB1" "90\xB0 latitude."},
    {E::GeocentricNeeds3D, "Geozentrische Koordinaten brauchen die dritte Koordinate Z: bitte im 3D-Modus rechnen.",
     "Geocentric coordinates need the third coordinate Z: please transform in 3D mode."},
    {E::BadMgrs, "\"%1\" ist keine g\xFCltige MGRS-Koordinate.", "\"%1\" is not a valid MGRS coordinate."},
    {E::EastingNeedsZone, "F\xFCr einen Ostwert ohne Zonennummer muss die Zone gew\xE4hlt sein.",
     "An easting without zone number needs the zone to be chosen."},
    {E::EastingNoValidZone, "Der Ostwert %1 tr\xE4gt keine g\xFCltige Zonennummer (Zonen %2 bis %3).",
     "The easting %1 carries no valid zone number (zones %2 to %3)."},
    {E::EastingWrongZone, "Der Ostwert %1 tr\xE4gt nicht die Zonennummer %2.",
     "The easting %1 does not carry the zone number %2."},
    {E::NoSuchZone, "Die Zone %1 gibt es im Koordinatensystem %2 nicht (Zonen %3 bis %4).",
     "Zone %1 does not exist in coordinate system %2 (zones %3 to %4)."},
    {E::ResultNotFinite, "Das Ergebnis ist keine endliche Zahl.", "The result is not a finite number."},
    {E::HeightImplausible,
     "Die ellipsoidische H\xF6he %1 m ist nicht plausibel: sie muss \xFC" "ber dem Erdmittelpunkt (%2 m) und "
     "h\xF6" "chstens 10 000 km \xFC" "ber dem Ellipsoid liegen.",
     "The ellipsoidal height %1 m is not plausible: it must lie above the earth's centre (%2 m) and at most "
     "10,000 km above the ellipsoid."},

    {E::NoUserType, "Den Typ %1 f\xFCr benutzerdefinierte Koordinatensysteme gibt es nicht (1 bis 16).",
     "There is no user coordinate system type %1 (1 to 16)."},
    {E::ParameterNotNumber, "Parameter %1 ist keine g\xFCltige Zahl.", "Parameter %1 is not a valid number."},
    {E::ParameterOutOfRange, "Parameter %1 (%2) liegt au\xDF" "erhalb des zul\xE4ssigen Bereichs.",
     "Parameter %1 (%2) is out of range."},
    {E::DefinitionInvalid, "Die Definition ist ung\xFCltig: %1", "The definition is not valid: %1"},

    {E::CannotBuild, "Die Transformation kann nicht aufgebaut werden: %1", "The transformation cannot be built: %1"},
    {E::OutsideGrid, "Der Punkt liegt au\xDF" "erhalb des NTv2-Gitters.", "The point lies outside the NTv2 grid."},
    {E::OutsideProjection,
     "Der Punkt kann nicht transformiert werden, er liegt au\xDF" "erhalb des Definitionsbereichs (%1).",
     "The point cannot be transformed: it lies outside the domain of the projection (%1)."},
    {E::ProjRejectsDefinition, "PROJ kann die Definition nicht verwenden (%1).", "PROJ cannot use the definition (%1)."},

    {E::NumericOnly, "Diese Umrechnung gilt nur f\xFCr numerische Koordinaten.",
     "This conversion handles numeric coordinates only."},
    {E::NoExtras, "F\xFCr die letzte Transformation wurden keine Zusatzwerte berechnet.",
     "No extra values were computed for the last transformation."},
    {E::CoordinateNotNumber, "Eine Koordinate ist keine g\xFCltige Zahl.", "A coordinate is not a valid number."},
    {E::GeographicOutOfRange, "Eine geographische Koordinate liegt au\xDF" "erhalb des g\xFCltigen Bereichs.",
     "A geographic coordinate is out of range."},
    {E::EllipsoidAxes,
     "Die Achsen des Ellipsoids sind nicht plausibel (a = %1 m, b = %2 m; verlangt: b <= a, Abplattung unter "
     "0,1).",
     "The axes of the ellipsoid are not plausible (a = %1 m, b = %2 m; required: b <= a, flattening below 0.1)."},
    {E::DatumParameterNotNumber, "Ein Parameter des Datums\xFC" "bergangs ist keine g\xFCltige Zahl.",
     "A parameter of the datum shift is not a valid number."},
    {E::DatumParametersImplausible,
     "Die Parameter des Datums\xFC" "bergangs sind nicht plausibel (Verschiebungen bis 10 km, Drehungen bis "
     "3600\", Ma\xDF" "stab bis 10000 ppm).",
     "The parameters of the datum shift are not plausible (translations up to 10 km, rotations up to 3600\", "
     "scale up to 10000 ppm)."},
    {E::NotNtvRef, "Das Bezugssystem %1 ist kein NTv2-Bezugssystem.",
     "The reference system %1 is not an NTv2 reference system."},
    {E::NoGridInFolder, "Im Verzeichnis %1 liegt keine NTv2-Datei f\xFCr das Bezugssystem %2 (%3).",
     "The folder %1 holds no NTv2 file for reference system %2 (%3)."},
    {E::NoSuchFolder, "Das Verzeichnis %1 gibt es nicht.", "The folder %1 does not exist."},
    {E::NoNtvFile, "Es ist keine NTv2-Datei angegeben.", "No NTv2 file is given."},
    {E::NoSubGrid, "Das Teilgitter %1 gibt es in der Datei nicht.", "The file has no sub-grid %1."},
    {E::EpsgNoCounterpart, "Der EPSG-Code %1 hat in dieser Bibliothek keine Entsprechung.",
     "The EPSG code %1 has no counterpart in this library."},
    {E::EpsgNoCounterpartNamed, "Der EPSG-Code %1 (%2) hat in dieser Bibliothek keine Entsprechung.",
     "The EPSG code %1 (%2) has no counterpart in this library."},
    {E::ProjNoEpsg, "PROJ kennt kein Koordinatenreferenzsystem EPSG %1.",
     "PROJ knows no coordinate reference system EPSG %1."},

    {E::NtvMissing, "Die NTv2-Datei %1 fehlt oder ist nicht lesbar.", "The NTv2 file %1 is missing or cannot be read."},
    {E::NtvBinaryInvalid, "Die Datei %1 ist keine g\xFCltige bin\xE4re NTv2-Datei: %2",
     "The file %1 is not a valid binary NTv2 file: %2"},
    {E::NtvTextInvalid, "Die Datei %1 ist keine g\xFCltige NTv2-Textdatei (Zeile %2): %3",
     "The file %1 is not a valid NTv2 text file (line %2): %3"},
    {E::NtvHeaderMissing, "der Dateikopf fehlt.", "the file header is missing."},
    {E::NtvHeaderCount, "die Anzahl der Kopfs\xE4tze ist nicht 11.", "the header record count is not 11."},
    {E::NtvRecordMissing, "der Kopfsatz %1 fehlt.", "the header record %1 is missing."},
    {E::NtvGridCount, "die Anzahl der Teilgitter ist ung\xFCltig.", "the number of sub-grids is not valid."},
    {E::NtvTooShort, "die Datei ist zu kurz.", "the file is too short."},
    {E::NtvSubRecordMissing, "der Teilgitter-Kopfsatz %1 fehlt.", "the sub-grid record %1 is missing."},
    {E::NtvExtentOfAGrid, "die Ausdehnung eines Teilgitters passt nicht zu seiner Punktanzahl.",
     "the extent of a sub-grid does not fit its node count."},
    {E::NtvExtentOfTheGrid, "die Ausdehnung des Teilgitters passt nicht zu seiner Punktanzahl.",
     "the extent of the sub-grid does not fit its node count."},
    {E::NtvBadNumber, "ung\xFCltige Zahl.", "invalid number."},
    {E::NtvBadCount, "ung\xFCltige Satz- oder Gitteranzahl.", "invalid record or grid count."},
    {E::NtvBadNodeCount, "ung\xFCltige Punktanzahl.", "invalid node count."},
    {E::NtvNodesMissing, "es fehlen Gitterpunkte.", "grid nodes are missing."},
    {E::NtvNodeValues, "ein Gitterpunkt braucht vier Werte.", "a grid node needs four values."},
    {E::NtvSameFile, "Text- und Bin\xE4rdatei d\xFCrfen nicht dieselbe Datei sein.",
     "The text file and the binary file must not be the same file."},
    {E::NtvCannotWrite, "Die Datei %1 kann nicht geschrieben werden.", "The file %1 cannot be written."},

    {E::DataFileError, "Fehler in der Datei %1, Zeile %2: %3", "Error in file %1, line %2: %3"},
    {E::DataFileMissing, "Die Datendatei %1 der Geod\xE4sie-Bibliothek fehlt oder ist nicht lesbar.",
     "The data file %1 of the geodetic library is missing or cannot be read."},
    {E::DataRowFieldCount, "die Zeile hat %1 Felder statt %2.", "the row has %1 fields instead of %2."},
    {E::DataHeaderMissing, "die Kopfzeile mit den Spaltennamen fehlt.",
     "the header line with the column names is missing."},
    {E::DataColumnMissing, "die Spalte \"%1\" fehlt.", "the column \"%1\" is missing."},
    {E::DataColumnUnknown, "unbekannte Spalte \"%1\".", "unknown column \"%1\"."},
    {E::DataFieldEmpty, "das Feld \"%1\" ist leer.", "the field \"%1\" is empty."},
    {E::DataFieldInvalid, "der Wert \"%1\" im Feld \"%2\" ist ung\xFCltig.",
     "the value \"%1\" in the field \"%2\" is not valid."},
    {E::DataEllipsoidNeedsRfOrB, "rf oder b muss angegeben sein.", "rf or b must be given."},
    {E::DataEllipsoidAxes, "die Achsen des Ellipsoids sind nicht plausibel.",
     "the axes of the ellipsoid are not plausible."},
    {E::DataDefinitionNeedsZone, "die Definition braucht eine Zone, das System hat aber keine Zonen.",
     "the definition needs a zone but the system has no zones."},
    {E::DataNotationMismatch, "der Notationstyp passt nicht zur Art des Systems.",
     "the notation type does not fit the kind of system."},
    {E::DataNumberTwice, "die Nummer %1 ist doppelt vergeben (schon in der Datei %2, Zeile %3).",
     "the number %1 occurs twice (already in file %2, line %3)."},
    {E::DataUnitsGap, "die Einheiten m\xFCssen l\xFC" "ckenlos ab 1 nummeriert sein.",
     "units must be numbered 1, 2, 3 ... without gaps."},
    {E::DataUnknownEllipsoid, "das Ellipsoid %1 ist unbekannt.", "the ellipsoid %1 is unknown."},
    {E::DataPartnerMismatch, "der Partner %1 ist kein passendes NTv2-Bezugssystem.",
     "the partner %1 is not a matching NTv2 reference system."},
    {E::DataEquivalentMismatch, "das \xC4quivalent %1 ist kein Helmert-Bezugssystem.",
     "the equivalent %1 is not a Helmert reference system."},
    {E::DataUnknownRef, "das Bezugssystem %1 ist unbekannt.", "the reference system %1 is unknown."},
    {E::DataUnknownUnit, "die Einheit %1 ist unbekannt.", "the unit %1 is unknown."},
    {E::DataEpsgTwice, "der EPSG-Code %1 ist doppelt vergeben (schon in der Datei %2, Zeile %3).",
     "the EPSG code %1 occurs twice (already in file %2, line %3)."},
    {E::DataEpsgRowUnknown, "System, Bezugssystem oder Einheit ist unbekannt.",
     "system, reference system or unit is unknown."},
    {E::DataEpsgZones, "die Zonen passen nicht zum Koordinatensystem %1.",
     "the zones do not fit coordinate system %1."},
};

// The count follows the array, so a row added or removed changes it without any other edit. The
// compile-time check below then compares it with the number of codes.
constexpr size_t kRows = sizeof kTable / sizeof kTable[0];

// Evaluated at compile time. It holds only if row i carries code i for every row and the rows
// number exactly ErrorCode::Count. This is what lets errorText use a code directly as an index
// into the table.
constexpr bool inCodeOrder() {
    // For example, a new row inserted at index 3 that holds code 4 makes this comparison fail at
    // row 3, and the build stops.
    for (size_t i = 0; i < kRows; ++i)
        if (size_t(kTable[i].code) != i) return false;
    // The loop only walks existing rows, so it cannot notice a code missing from the end of the
    // table. Comparing with Count catches that case, and it also catches a surplus row.
    return kRows == size_t(ErrorCode::Count);
}
// Because this is a static_assert, a table out of step with the codes never builds, rather than
// printing the wrong message at run time.
static_assert(inCodeOrder(), "the error table has one row per code, in the order of the codes");

// Fills "%1" to "%9" in one pass, so that a value holding "%2" (a file name)
// stays as it is.
std::string fill(const char* text, bool german, std::initializer_list<ErrorArg> args) {
    // The output is built character by character. Text copied from an argument is never scanned
    // again, which is what keeps a "%2" inside a file name as it is.
    std::string out;
    for (const char* p = text; *p; ++p) {
        // A placeholder is taken only when a digit 1 to 9 follows the percent sign and that many
        // arguments were passed. Otherwise the percent sign is copied as an ordinary character.
        // For example, "%3" with two arguments stays "%3" in the output, and "%1" with no
        // arguments stays "%1". Only one digit is read, so "%12" is argument 1 followed by the
        // character 2.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' && size_t(p[1] - '1') < args.size()) {
            // Digit 1 maps to index 0, digit 2 to index 1, and so on. The check above has already
            // ensured the index is below args.size().
            const ErrorArg& a = args.begin()[p[1] - '1'];
            // Each argument carries a German and an English form, chosen by the same flag that
            // chose the template. A number or name therefore appears in the same language as the
            // surrounding text.
            out += german ? a.de : a.en;
            // This skips the digit. The loop's own increment then moves past it to the next
            // character of the template.
            ++p;
        } else {
            // Every other character, including the escaped bytes of the German texts, is copied
            // unchanged.
            out += *p;
        }
    }
    return out;
}

}  // namespace

// Integer arguments take their text from intText, the same helper for both languages.
std::string ErrorArg::integerText(long long n) { return intText(n); }

// The table has static storage, so the returned pointer stays valid for the whole program. The row
// count is returned through the reference so callers can walk all rows.
const ErrorText* errorTable(size_t& rows) {
    rows = kRows;
    return kTable;
}

// The bounds check turns any value beyond the last row into an empty string instead of a read past
// the array. ErrorCode::Count itself is such a value.
std::string errorText(ErrorCode code, bool g, std::initializer_list<ErrorArg> args) {
    size_t i = size_t(code);
    if (i >= kRows) return {};
    // With g true, the German template and the German argument forms are used. With g false, both
    // are English.
    return fill(g ? kTable[i].de : kTable[i].en, g, args);
}

// Both languages are built from the same arguments, German first and English second. The template
// is looked up once per language.
Text2 errorTexts(ErrorCode code, std::initializer_list<ErrorArg> args) {
    // Each call formats independently, so an empty result for an out-of-range code appears in both
    // halves alike.
    return {errorText(code, true, args), errorText(code, false, args)};
}

// The language comes from german() at the time of the failure. The text replaces whatever error
// the thread held before.
int32_t fail(ErrorCode code, std::initializer_list<ErrorArg> args) {
    ts().error = errorText(code, german(), args);
    // The 0 return converts to false in bool functions such as transformOnce, which is why
    // failures there are written as `return fail(...)`.
    return 0;
}

}  // namespace geodesy
