// Temporary files that are being written, told apart from the leftovers of
// a program that was killed while it wrote them.
//
// A run writes its result under a temporary name beside the file it
// replaces and renames it at the end. A program that is killed (kill -9, a
// power cut) leaves that file behind. So the writer holds an advisory lock
// (flock) on its temporary file for as long as it uses it, and the next run
// to the same file removes only those files of the same name pattern whose
// lock nobody holds: a file that another running program (or this one) is
// still writing is never touched. The lock goes with the last descriptor
// of the file, so the kernel releases it when a program dies. The writer's
// lock is a shared one, so that a table driver that takes its own shared
// lock on the file (platform/dbf) can still open it; the clean-up asks for
// an exclusive one, which any holder denies.
//
// Names are prefix + `randomLength` letters and digits + suffix.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Creates a new file of a unique name in folder (mode 0600, the caller may
// change it) and locks it. Returns the descriptor that holds the lock
// (close-on-exec; keep it open while the file is in use, close it after
// the file has been renamed or removed), -1 on failure; path receives the
// file's path.
int createHeldFile(const std::string& folder, const std::string& prefix, std::size_t randomLength,
                   const std::string& suffix, std::string& path);

// Removes every file of folder whose name is prefix + randomLength letters
// and digits + suffix and whose lock nobody holds. Returns how many it
// removed.
std::size_t removeUnheldFiles(const std::string& folder, const std::string& prefix, std::size_t randomLength,
                              const std::string& suffix);

}  // namespace platform
