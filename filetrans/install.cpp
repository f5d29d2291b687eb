// The program's own file formats: one line per format, in the order the
// rows of the dispatch table are tried (formats.h).
#include "filetrans/csvfile.h"
#include "filetrans/dbasefile.h"
#include "filetrans/formats.h"
#include "filetrans/textalpha.h"
#include "filetrans/textnum.h"
#include "filetrans/textnumsep.h"
#include "filetrans/texttarget.h"

void addBuiltInFormats() {
    registerTextNumSepReader();
    registerTextNumReaders();
    registerTextAlphaReaders();
    registerTextTarget();
    registerCsvFormats();
    registerDbaseFormats();
}
