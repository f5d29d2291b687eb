#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/instinfo.h"
#include "tests/support/testutil.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void makeProgram(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFileBytes(path, "#!/bin/sh\n");
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(InstInfo, UserNameAndMemory) {
    EXPECT_FALSE(GETNETUSERNAME().empty());
    const double load = MEMORYEX(100);
    EXPECT_GE(load, 0.0);
    EXPECT_LE(load, 100.0);
    EXPECT_EQ(load, std::floor(load));
    EXPECT_GT(MEMORYEX(0), 0.0);
    EXPECT_GE(MEMORYEX(0), MEMORYEX(1));
    EXPECT_EQ(MEMORYEX(7), 0.0);
    EXPECT_TRUE(GETINSTPATH().empty());  // no registry here
}

TEST(InstInfo, ProgramsAreFoundOnPathAndThroughDesktopEntries) {
    TempDir dir;
    EnvGuard env;
    env.set("PATH", dir.file("bin") + ":" + dir.file("nothere"));
    env.set("XDG_DATA_HOME", dir.file("home"));
    env.set("XDG_DATA_DIRS", dir.file("share"));

    makeProgram(dir.file("bin/editor"));
    EXPECT_EQ(GETAPPPATH("Editor.exe"), dir.file("bin/"));
    EXPECT_EQ(GETAPPPATH("  editor  ", "whatever"), dir.file("bin/"));
    EXPECT_EQ(GETAPPPATH(""), "");
    EXPECT_EQ(GETAPPPATH("googleearth.exe", "Google Earth"), "");

    // An application entry whose program has another name, found by the
    // entry's name.
    makeProgram(dir.file("opt/google/earth/pro/google-earth-pro"));
    std::filesystem::create_directories(dir.file("share/applications"));
    writeFileBytes(dir.file("share/applications/google-earth-pro.desktop"),
                   "[Desktop Entry]\nName=Google Earth Pro\nExec=" + dir.file("opt/google/earth/pro/google-earth-pro") +
                       " %f\nType=Application\n");
    EXPECT_EQ(GETAPPPATH("googleearth.exe", "Google Earth"), dir.file("opt/google/earth/pro/"));
    EXPECT_EQ(findInstalledProgram("googleearth.exe", "Google Earth"),
              dir.file("opt/google/earth/pro/google-earth-pro"));
    // Found by the program's name as well, without the folder name.
    EXPECT_EQ(GETAPPPATH("google-earth-pro.exe"), dir.file("opt/google/earth/pro/"));
    // An entry whose program is missing does not count.
    std::filesystem::remove(dir.file("opt/google/earth/pro/google-earth-pro"));
    EXPECT_EQ(GETAPPPATH("googleearth.exe", "Google Earth"), "");
    // A file that cannot be run is no program.
    writeFileBytes(dir.file("bin/notes"), "text");
    EXPECT_EQ(GETAPPPATH("notes"), "");
}
