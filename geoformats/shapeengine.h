// The shapefile in the file engine: the source reader and the target
// writer of its dispatch table (through the intermediate record file), and
// the one-pass shapefile-to-shapefile run BERECHNENSHAPE in the frame that
// the file engine's run has too (protocol, progress tick, cancel, summary
// and sound).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "filetrans/formats.h"
#include "geoformats/binfile.h"
#include "geoformats/runhooks.h"
#include "geoformats/tempsatz.h"
#include "shell/runhost.h"

namespace geoformats {

// The hooks of a file run as it offers them to its readers and writers: its
// texts, its protocol, the notices, the cancel request, the tick, the
// progress line and the message pump; 3D mode from the run's settings.
RunHooks hooksOf(RUNCONTEXT& run);

// The intermediate record file of one run, shared by its reader and writer
// and removed when both are done with it. Made on first asking, in the
// user data folder, under a name of its own.
std::shared_ptr<TempRecordFile> intermediateOf(RUNCONTEXT& run);

// A reader's answer to a failed read of the intermediate file: the error
// line goes to the run (error, protocol), the reader lets the file go so
// its next READ ends the data, and the run counts ERROR.
LESESTATUS intermediateReadError(RUNCONTEXT& run, std::shared_ptr<TempRecordFile>& temp, std::string& error);

// A target writer that collects the transformed points in the run's
// intermediate record file; its FINISH writes the target from that file.
class INTERMEDIATEWRITER : public COORDWRITER {
public:
    // The writer's own checks, then the intermediate file (refused when it
    // cannot be made).
    bool OPEN(RUNCONTEXT& run) override;
    bool WRITE(RUNCONTEXT& run, const RECORD& source, const RECORD& target, int64_t nRecord) override;
    bool COPYLINE(RUNCONTEXT& run) override { return true; }
    void DISCARD(RUNCONTEXT& run) override;

protected:
    // Takes the run's intermediate file; false (the run refused) without one.
    bool openIntermediate(RUNCONTEXT& run);

    std::shared_ptr<TempRecordFile> temp_;
};

// A source reader over the run's intermediate record file: PREPARE imports
// the source file into it, READ hands out its records one by one (a text
// target line carries which feature, part and shape the vertex belongs to,
// and nothing else of a source line).
class INTERMEDIATEREADER : public COORDREADER {
public:
    bool PREPARE(RUNCONTEXT& run) override;
    LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) override;
    void CLOSE(RUNCONTEXT& run) override;
    bool countsLines() const override { return false; }

protected:
    // Reads the source file into temp; false when the source could not be
    // read whole (shown and written to the protocol).
    virtual bool importSource(const std::string& path, TempRecordFile& temp, const RunHooks& hooks) = 0;
    // Errors of single records that the import left out: READ answers each
    // as an error record, in order, before the first record.
    std::vector<std::string> recordErrors_;
    // Records of the source that the import found missing (missingText
    // says so): READ answers them as error records after the last record,
    // the text with the first of them.
    uint64_t missingRecords_ = 0;
    std::string missingText_;

private:
    // After the last record: the next missing record as an error, or END.
    LESESTATUS afterLast(RUNCONTEXT& run, std::string& error);

    std::shared_ptr<TempRecordFile> temp_;
    std::size_t recordErrorsTold_ = 0;
    uint64_t missingTold_ = 0;
    bool lastRead_ = false;
};

class SHAPEREADER : public INTERMEDIATEREADER {
public:
    bool OPEN(RUNCONTEXT& run) override;

protected:
    bool importSource(const std::string& path, TempRecordFile& temp, const RunHooks& hooks) override;
};

class SHAPEWRITER : public INTERMEDIATEWRITER {
public:
    bool OPEN(RUNCONTEXT& run) override;
    bool FINISH(RUNCONTEXT& run, bool cancelled) override;
    bool COMMIT(RUNCONTEXT& run) override;
    void DISCARD(RUNCONTEXT& run) override;

private:
    TargetFiles files_;
};

// Adds the shapefile rows to the engine's dispatch table.
void registerShapeFormats();

// BERECHNENSHAPE: transforms the settings' source shapefile into their
// target shapefile in one pass (shapeformats.h, transformShapefile), in the
// frame of a file run (filetrans/runframe.h) around it.
void BERECHNENSHAPE(RUNHOST& host, const RUNDESCRIPTION& run);

}  // namespace geoformats
