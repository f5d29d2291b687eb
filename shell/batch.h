// The batch command file: another program, a script or the user drives
// file transformations by writing gcUserDir + "planovex.$$$". The shell
// polls for it every 3 s (WINSHELL::BATCHWORK), and once as soon as the
// program has started. A file runs once it has been left unchanged (size and
// time of change) for a short quiet time (kBatchQuietMs); a file still being
// written waits for a later poll. Its lines run one after the other, then
// the file is erased, or renamed when it asks for that. Every refusal of a
// pair goes to the protocol; with "$APPCLOSE" a batch that met an error
// ends the program with exit status kExitBatchError (startup.h).
//
// Grammar of one line (bytes as ANSI characters, no conversion):
// 1. Blanks at both ends are trimmed.
// 2. A line with no "$" is ignored.
// 3. From the first "//" on the line is a comment; trailing blanks go. A
//    line that is empty then is ignored.
// 4. The value is the text after the first "=", blanks on its left trimmed;
//    a line without "=" has no value.
// 5. In the value, the first rule that applies:
//    - "$USERPATH" (any case, first occurrence) becomes gcUserDir + "UserData";
//    - "$APPPATH" (any case, first occurrence) becomes gcUserDir without its
//      trailing "/";
//    - a value without "/" is a name in gcUserDir + "UserData/".
// 6. The command: the whole line, upper-cased, is searched for the keywords
//    in this order, and the first one that occurs anywhere in it decides:
//    "$CONFIG", "$RANGEOFF", "$RANGEON", "$INPUT", "$OUTPUT", "$RUN",
//    "$MINIMIZE", "$MAXIMIZE", "$APPCLOSE", "$BATCHRENAME". So "now $run"
//    runs, and an output line whose path holds "$CONFIG" loads that path as
//    a configuration. A line with "$" but no keyword does nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The file's name in the user folder.
extern const char* const kBatchFileName;  // "planovex.$$$"
// How long the file must have stayed unchanged before it is read.
constexpr int kBatchQuietMs = 250;

enum class BATCHCOMMAND {
    none,
    CONFIG,
    RANGEOFF,
    RANGEON,
    INPUT,
    OUTPUT,
    RUN,
    MINIMIZE,
    MAXIMIZE,
    APPCLOSE,
    BATCHRENAME,
};

// One line after the grammar.
struct BATCHLINE {
    bool ignored = true;  // no "$", or empty once the comment was cut (steps 2 and 3)
    BATCHCOMMAND command = BATCHCOMMAND::none;
    std::optional<std::string> value;  // after step 5
};

// Steps 1 to 6 for one line (without its line end); userDir is gcUserDir,
// ending in "/".
BATCHLINE parseBatchLine(const std::string& line, const std::string& userDir);
// Step 5 alone.
std::string expandBatchValue(const std::string& value, const std::string& userDir);

// The input and output lists of one file: entry i of each forms a pair.
struct BATCHLISTS {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;

    // "$INPUT": a mask ("*" or "?") appends every normal file it matches to
    // the inputs, with its folder + name + ".out" to the outputs; any other
    // value is appended to the inputs.
    void addInput(const std::string& value);
    // "$OUTPUT": a value with "*." gives its folder and extension ("*.*":
    // the extension of the first input whose output it replaces) to every
    // output entry that contains ".out"; any other value is appended.
    void addOutput(const std::string& value);
    // What "$RUN" works through: the complete pairs, and how many entries of
    // either list had no partner.
    struct Pair {
        std::string input;
        std::string output;
    };
    std::vector<Pair> pairs(int* unpaired = nullptr) const;
    void clear() {
        inputs.clear();
        outputs.clear();
    }
};
