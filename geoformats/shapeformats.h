// The shapefile conversions of the file runs:
//
// - importShapefile: the whole source shapefile into intermediate records
//   (one per point or vertex), before the run's record loop;
// - exportShapefile: the intermediate records, one shape per feature group,
//   into a target shapefile with its index and RID table, after the loop;
// - transformShapefile: shapefile to shapefile in one pass, every vertex
//   transformed inside its record, the other companion files copied.
//
// Each reports a failure once through the hooks (notification and protocol
// line) and returns false. Targets are written under temporary names and
// take their final names only at the end, so an existing target stays as it
// was when a run fails.
#pragma once

#include <cstdint>
#include <string>

#include "geodesy/transrequest.h"
#include "geoformats/binfile.h"
#include "geoformats/runhooks.h"
#include "geoformats/tempsatz.h"

namespace geoformats {

// Reads shpPath (through its .shx when there is one) into temp, which must
// be open and empty. True when the whole source was converted (also when
// it holds no record). temp is left at its start either way. missing, when
// given, takes the number of records that the index lists but the main
// file lacks (the records there are converted).
bool importShapefile(const std::string& shpPath, TempRecordFile& temp, const RunHooks& hooks,
                     uint64_t* missing = nullptr);

struct ExportResult {
    uint64_t shapesWritten = 0;
    uint64_t featuresNotTransformed = 0;  // groups left out
    bool committed = false;               // the target files are in place
};

struct ExportOptions {
    // Where the target files go under temporary names. Null: the export
    // puts them in place itself at its end; otherwise the caller commits or
    // discards them (a run that decides at its end).
    TargetFiles* files = nullptr;
    // Features left out because they failed to transform make the export
    // fail with a message; false: only a protocol line names their count
    // (a run that has counted and reported each failure already).
    bool leftOutIsError = true;
};

// Writes the feature groups of temp into shpPath (.shp, .shx, RID table
// .dbf). A group with a record whose transformation failed is left out and
// counted, never written with source coordinates. The files are readable
// shapefiles of the groups written (also after a cancel or an unwritable
// type); without options.files they take the target's place only when the
// export ends without error, otherwise they are removed.
bool exportShapefile(TempRecordFile& temp, const std::string& shpPath, const RunHooks& hooks,
                     ExportResult* result = nullptr, const ExportOptions& options = ExportOptions());

struct DirectRunResult {
    bool ok = false;         // no error and no cancel
    bool cancelled = false;
    bool committed = false;  // the target files are in place
    uint64_t vertices = 0;   // coordinates transformed
    // Records that the source's index lists but its main file lacks: they
    // are errors of the run (the records there are transformed).
    uint64_t missingRecords = 0;
    std::string errorText;   // what ended the run
};

// Transforms source into target in one pass. A record whose coordinates do
// not all transform ends the run with the transformation's error text and
// no target at all (an existing one stays as it was); so does damage of the
// source, an unhandled shape type, a companion file that cannot be copied,
// a target that cannot be written, or a source that is cut short or
// replaced during the run (main-window text 89). A cancel keeps the
// records finished so far as a complete target when no target existed
// before; an existing target then stays as it was. Writes the protocol
// lines of the run (index used, index and RID table created, records
// missing, companion copies) at its end, the lines naming files created
// only when they were put in place, but neither the run header nor the
// summary: see directRunSummary.
//
// The source's ".prj" says the source's system and its spatial index
// (".sbn", ".sbx", ".fbn", ".fbx", ".qix") holds the source's
// coordinates, so neither is copied: the target gets targetPrj as its
// ".prj" (the target system's ESRI text, targetPrjText), or, when that is
// empty, no ".prj" and a protocol line that says so. Such files left at
// the target's name by an earlier run go with the old target.
DirectRunResult transformShapefile(const std::string& source, const std::string& target,
                                   const PointTransform& transform, const RunHooks& hooks,
                                   const std::string& targetPrj = std::string());

// The ".prj" text of the target side of a request: the ESRI form of the
// EPSG code that stands for the side's selection; empty when none does, or
// when constants, multipliers or an alphanumeric notation change what the
// target holds.
std::string targetPrjText(const TRANSSIDE& target);

// "n <text 9>", and ", <text 41>: <error>" after an error or a cancel.
std::string directRunSummary(const DirectRunResult& r, const RunHooks& hooks);

}  // namespace geoformats
