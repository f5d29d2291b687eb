#include "controls/opensavedialog.h"

OPENSAVEDIALOG* goOpenSaveDialog = nullptr;

OPENSAVEDIALOG::OPENSAVEDIALOG(WINDOW* oOwner, const std::string& cFile, const USUAL& lOpen)
    : STANDARDFILEDIALOG(oOwner, cFile) {
    using namespace platform;
    flags_ = OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING;
    open_ = lOpen.isLogic() ? lOpen.asLogic() : true;
    flags_ |= open_ ? OFN_FILEMUSTEXIST : OFN_HIDEREADONLY;
}

OPENSAVEDIALOG::~OPENSAVEDIALOG() {
    // The global names only a dialog that exists.
    if (goOpenSaveDialog == this)
        goOpenSaveDialog = nullptr;
}

bool OPENSAVEDIALOG::SHOW() {
    using namespace platform;
    FileDialogRequest request = makeRequest();
    request.flags |= OFN_ENABLEHOOK;
    goOpenSaveDialog = this;

    const FileDialogResult res = runFileDialog(request);
    bool ok = false;
    if (!res.accepted || res.files.empty()) {
        fileName_ = std::string();
    } else if (open_ && (request.flags & OFN_ALLOWMULTISELECT) && res.files.size() > 1) {
        ARRAY names = makeArray();
        for (const std::string& f : res.files) names->push_back(f);
        fileName_ = names;
        ok = true;
    } else {
        fileName_ = res.files.front();
        ok = true;
    }
    if (res.filterIndex > 0)
        filterIndex_ = res.filterIndex;
    flags_ = request.flags;
    if (res.readOnly)
        flags_ |= OFN_READONLY;
    else
        flags_ &= ~OFN_READONLY;
    return ok;
}
