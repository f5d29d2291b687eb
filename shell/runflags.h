// The program-wide switches that a file run reads and sets. They stand
// apart from the shell's window headers, so that the file engine, which
// needs only them, compiles without the window toolkit.
#pragma once

// TRUE while a file transformation runs; set and cleared by the run
// (defined with the batch command file, which waits for it).
extern bool glFileRunning;
// TRUE while a batch command file is being processed.
extern bool glBatchRunning;
// The main window transforms in 3D; set only by its PROSET3DMODUS.
extern bool gl3DMode;
