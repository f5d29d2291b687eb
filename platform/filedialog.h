// The standard file dialog: open and save, with filters, a preselected
// filter, a start folder and the flag word of the other platform's common
// dialog (OFN_*). Tests put a handler in place of the real, modal dialog.
//
// File names are exchanged as the file functions (fileio.h) open them: the
// bytes of the file system's names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/usual.h"

class WINDOW;

namespace platform {

constexpr uint32_t OFN_READONLY = 0x1;
constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr uint32_t OFN_HIDEREADONLY = 0x4;
constexpr uint32_t OFN_NOCHANGEDIR = 0x8;
constexpr uint32_t OFN_SHOWHELP = 0x10;
constexpr uint32_t OFN_ENABLEHOOK = 0x20;
constexpr uint32_t OFN_ALLOWMULTISELECT = 0x200;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr uint32_t OFN_EXPLORER = 0x80000;
constexpr uint32_t OFN_ENABLESIZING = 0x800000;

// One filter: its description and its patterns ("*.gsb;*.gsa").
struct FileFilter {
    std::string description;  // ANSI
    std::string patterns;
};

struct FileDialogRequest {
    WINDOW* owner = nullptr;
    bool open = true;     // false: a save dialog
    std::string caption;  // ANSI
    // The folder to start in when fileName names none.
    std::string initialDirectory;
    // The initial name: a file name, or a folder and a name, whose name may
    // be a wildcard pattern ("/data/*.knk").
    std::string fileName;
    std::vector<FileFilter> filters;
    int filterIndex = 0;  // 1-based; 0: the first
    uint32_t flags = 0;
    std::string defaultExtension;  // without dot; "" for none
};

struct FileDialogResult {
    bool accepted = false;
    std::vector<std::string> files;  // full paths, in the order chosen
    int filterIndex = 0;             // 1-based filter shown at the end
    bool readOnly = false;           // state of the read-only box
};

using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest&)>;
// Puts a handler in place of the real dialog; empty: the real one.
void setFileDialogHandler(FileDialogHandler handler);
// Runs the modal dialog (or the handler in its place). A save dialog's name
// typed without an extension gets the chosen filter's (withSaveExtension);
// the real dialog adds it before it asks whether to replace a file, so the
// question is about the file that will be written.
FileDialogResult runFileDialog(const FileDialogRequest& request);

// The start folder and the name to preselect for an initial name: a folder
// in the name wins over the initial directory; a wildcard name preselects
// nothing.
struct InitialPlace {
    std::string folder;
    std::string name;
};
InitialPlace initialPlace(const std::string& fileName, const std::string& initialDirectory);

// The extension a save dialog gives a name typed without one: that of the
// filter's first pattern ("*.kna" gives "kna"), or, for a filter without a
// fixed extension ("*.*", "*"), the default extension. filterIndex is
// 1-based; 0 counts as the first filter.
std::string saveExtension(const FileDialogRequest& request, int filterIndex);
// The name a save dialog hands back for a chosen path: a name without a dot
// gets saveExtension; every other path stays as it is.
std::string withSaveExtension(const std::string& path, const FileDialogRequest& request, int filterIndex);

// The desktop's folder dialog over the owner, starting in startFolder
// (file-system bytes); the chosen folder, or none when the user cancels.
// builtIn: Qt's own dialog even where the desktop offers a native one.
std::optional<std::string> chooseFolder(WINDOW* owner, const std::string& title, const std::string& startFolder,
                                        bool builtIn = false);

}  // namespace platform

// The runtime's file dialog object: configure, SHOW, read FILENAME.
class STANDARDFILEDIALOG {
public:
    STANDARDFILEDIALOG(WINDOW* owner, const std::string& file);
    virtual ~STANDARDFILEDIALOG() = default;
    STANDARDFILEDIALOG(const STANDARDFILEDIALOG&) = delete;
    STANDARDFILEDIALOG& operator=(const STANDARDFILEDIALOG&) = delete;

    WINDOW* OWNER() const { return owner_; }
    // Before SHOW the initial name; after it the result: a string, an array
    // of strings (several files chosen), or "".
    const USUAL& FILENAME() const { return fileName_; }
    void FILENAME(const USUAL& name) { fileName_ = name; }
    // FILENAME as a string; "" when it holds an array.
    std::string fileNameText() const { return fileName_.isString() ? fileName_.asString() : std::string(); }

    const std::string& DEFEXT() const { return defExt_; }
    void DEFEXT(const std::string& ext) { defExt_ = ext; }
    const std::string& INITIALDIRECTORY() const { return initialDirectory_; }
    void INITIALDIRECTORY(const std::string& folder) { initialDirectory_ = folder; }
    const std::string& CAPTION() const { return caption_; }
    void CAPTION(const std::string& caption) { caption_ = caption; }
    // Filters as pairs of pattern and description, and the filter to
    // preselect (1-based).
    void SETFILTER(const std::vector<std::string>& patterns, const std::vector<std::string>& descriptions,
                   int index = 1);
    const std::vector<platform::FileFilter>& filters() const { return filters_; }
    int FILTERINDEX() const { return filterIndex_; }
    void FILTERINDEX(int index) { filterIndex_ = index; }
    // Sets (on) or clears bits of the flag word.
    void SETSTYLE(uint32_t flags, bool on = true);
    uint32_t flags() const { return flags_; }
    bool isOpenDialog() const { return open_; }

    // Runs the dialog; true when a name was confirmed.
    virtual bool SHOW();
    void DESTROY() {}

protected:
    // The request that SHOW hands to the dialog.
    platform::FileDialogRequest makeRequest() const;

    WINDOW* owner_;
    USUAL fileName_;
    std::string defExt_;
    std::string initialDirectory_;
    std::string caption_;
    std::vector<platform::FileFilter> filters_;
    int filterIndex_ = 1;
    uint32_t flags_ = platform::OFN_HIDEREADONLY | platform::OFN_EXPLORER;
    bool open_ = true;
};
