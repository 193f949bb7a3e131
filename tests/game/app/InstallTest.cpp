/*
 * Checks what a user receives from the build: an installed tree that still works after being
 * moved, and Debian packages with the right contents. The first test installs into a scratch
 * folder, renames it, and runs the programs there under the environment from Outside, so that a
 * leftover path to the build would show. It goes on to start the server and ask for its health
 * over TLS. The second test builds the packages and inspects them with the Debian tools, without
 * installing them.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/game/app/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace PawmarkAppTest {
namespace {

namespace fs = std::filesystem;

// The build folder is the parent of the folder holding the programs: for "/b/bin" it is "/b". Both
// cmake --install and the CPack configuration file need that parent.
std::string BuildDir() {
    return fs::path(PawmarkTest::TestPaths::BinaryDir()).parent_path().string();
}

// A clean environment for installed programs: nothing that points back into the source or build tree.
ProgramEnvironment Outside(const ScratchDir& home) {
    ProgramEnvironment environment;
    environment.set = {{"HOME", home.path()},
                       {"XDG_DATA_HOME", home.path() + "/data"},
                       {"XDG_CONFIG_HOME", home.path() + "/config"},
                       {"SDL_AUDIODRIVER", "dummy"}};
    // LD_LIBRARY_PATH and the two PAWMARK variables could lead a program back to the build's
    // library or resources and hide a broken install.
    environment.unset = {"PAWMARK_RESOURCE_ROOT", "PAWMARK_BINARY_DIR", "LD_LIBRARY_PATH", "DISPLAY",
                         "WAYLAND_DISPLAY"};
    return environment;
}

TEST(InstallTest, AnInstalledTreeRunsFromWhereverItIsMoved) {
    ScratchDir scratch;
    const std::string staged = scratch.path() + "/staged";
    const ProgramResult install =
        RunProgram({"/usr/bin/cmake", "--install", BuildDir(), "--prefix", staged}, {}, 120);
    ASSERT_EQ(install.status, 0) << install.output;
    // Moved after installing: the programs must find their library and resources from where they are.
    const std::string prefix = scratch.path() + "/moved";
    // Both names lie in the same scratch folder, so this is a plain rename and no copy. After it
    // the path given to the installer no longer exists.
    fs::rename(staged, prefix);
    for (const char* file :
         {"bin/pawmark", "bin/pawmark-server", "bin/pawmark-bot", "bin/pawmark-storekey",
          "lib/libtabbyvale.so.1", "share/pawmark/Resources/Contents/language_data.json",
          "share/pawmark/Resources/Scenes/TitleScene.scene.json", "share/pawmark/pawmark.png",
          "share/applications/pawmark.desktop", "share/icons/hicolor/128x128/apps/pawmark.png",
          "lib/systemd/system/pawmark-server.service", "share/pawmark-server/settings.example.json"}) {
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    }

    const ProgramEnvironment environment = Outside(scratch);
    for (const std::string program :
         {"pawmark", "pawmark-server", "pawmark-bot", "pawmark-storekey", "pawmark-loadgen"}) {
        const ProgramResult version = RunProgram({prefix + "/bin/" + program, "--version"}, environment);
        EXPECT_EQ(version.status, 0) << program << ": " << version.output;
        // The output is compared whole, so each program must give its own name, the version and
        // nothing else.
        EXPECT_EQ(version.output, program + " 1.0.0\n");
    }

    const ProgramResult game =
        RunProgram({prefix + "/bin/pawmark", "--headless", "--frames", "5", "--verbose"}, environment, 60);
    ASSERT_EQ(game.status, 0) << game.output;
    // The path is expected unresolved, with "/bin/../" in it, because the game works it out from
    // its own location. For a prefix "/t/moved" it reads
    // "/t/moved/bin/../share/pawmark/Resources".
    EXPECT_NE(game.output.find("resources from " + prefix + "/bin/../share/pawmark/Resources"),
              std::string::npos)
        << game.output;

    // The server links the installed signing library, not the build's.
    const ProgramResult libraries = RunProgram({"/usr/bin/ldd", prefix + "/bin/pawmark-server"}, environment);
    // The library is likewise found relative to the program's folder, so it follows the tree when
    // that is moved.
    EXPECT_NE(libraries.output.find("libtabbyvale.so.1 => " + prefix + "/bin/../lib/libtabbyvale.so.1"),
              std::string::npos)
        << libraries.output;
    const std::string portFile = scratch.path() + "/port";
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The server
    // reports its choice through the port file.
    BackgroundProgram server({prefix + "/bin/pawmark-server", "--listen", "127.0.0.1:0", "--port-file",
                              portFile, "--data", scratch.path() + "/server", "--log-file", "none"},
                             environment, scratch.path() + "/server.out");
    std::string port;
    // Waits up to 200 * 50 ms = 10 seconds for the port, but gives up at once if the server has
    // ended.
    for (int i = 0; i < 200 && port.empty() && server.Running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port = ReadFile(portFile);
    }
    ASSERT_FALSE(port.empty()) << ReadFile(scratch.path() + "/server.out");
    while (!port.empty() && (port.back() == '\n' || port.back() == ' ')) port.pop_back();
    // The -f flag turns an HTTP error into a non-zero status. The authority file comes from the
    // server's own data folder, and the address says localhost because curl checks the certificate
    // against the host name it was given.
    const ProgramResult health =
        RunProgram({"/usr/bin/curl", "-fsS", "--cacert", scratch.path() + "/server/tls/ca.pem",
                    "https://localhost:" + port + "/healthz"},
                   environment, 20);
    EXPECT_EQ(health.status, 0) << health.output;
    EXPECT_EQ(health.output, "ok");
    EXPECT_EQ(server.Stop(SIGTERM), 0) << ReadFile(scratch.path() + "/server.out");
}

// A `dpkg-deb -c` listing names the file (a plain file, or a link: "name -> target").
bool Lists(const std::string& listing, const std::string& file) {
    // The space in front and the check of the character behind make this a match on the whole
    // name. Looking for "./usr/lib/libtabbyvale.so.1" passes over "./usr/lib/libtabbyvale.so.1.0",
    // since a dot follows, and goes on from the next position. A name at the very end of the
    // listing is tested before the character behind it is read.
    for (size_t at = listing.find(" " + file); at != std::string::npos;
         at = listing.find(" " + file, at + 1)) {
        const size_t end = at + 1 + file.size();
        if (end == listing.size() || listing[end] == '\n' || listing[end] == ' ') return true;
    }
    return false;
}

// The Debian packages: each file where a Debian system expects it, and the server's unit hardened.
TEST(InstallTest, DebianPackagesHoldTheirFilesWhereTheyBelong) {
    ScratchDir scratch;
    const ProgramResult cpack = RunProgram(
        {"/usr/bin/cpack", "-G", "DEB", "--config", BuildDir() + "/CPackConfig.cmake", "-B", scratch.path()},
        {}, 300);
    ASSERT_EQ(cpack.status, 0) << cpack.output;
    // Package names are fixed to this version and to amd64, as in
    // "pawmark-server_1.0.0_amd64.deb", so a version change must be made here too.
    auto deb = [&](const std::string& name) { return scratch.path() + "/" + name + "_1.0.0_amd64.deb"; };
    struct Package {
        std::string name;
        std::vector<std::string> files;
    };
    const Package packages[] = {
        {"pawmark",
         {"./usr/bin/pawmark", "./usr/bin/pawmark-bot", "./usr/bin/pawmark-storekey",
          "./usr/share/applications/pawmark.desktop", "./usr/share/icons/hicolor/128x128/apps/pawmark.png"}},
        {"pawmark-server",
         {"./usr/bin/pawmark-server", "./usr/lib/systemd/system/pawmark-server.service",
          "./usr/share/pawmark-server/settings.example.json"}},
        {"pawmark-common",
         {"./usr/lib/libtabbyvale.so.1", "./usr/share/pawmark/Resources/Contents/language_data.json"}},
    };
    for (const Package& package : packages) {
        const ProgramResult listing = RunProgram({"/usr/bin/dpkg-deb", "-c", deb(package.name)});
        ASSERT_EQ(listing.status, 0) << package.name << ": " << listing.output << cpack.output;
        for (const std::string& file : package.files) {
            EXPECT_TRUE(Lists(listing.output, file)) << package.name << " " << file;
        }
        // No package carries what belongs to another.
        if (package.name != "pawmark-common") {
            // The signing library belongs to pawmark-common alone. Two packages owning the same
            // path would conflict when installed together.
            EXPECT_EQ(listing.output.find("libtabbyvale"), std::string::npos) << package.name;
        }
    }
    const ProgramResult depends = RunProgram({"/usr/bin/dpkg-deb", "-f", deb("pawmark-server"), "Depends"});
    // The server needs the library shipped in pawmark-common, and the exact version keeps the two
    // in step on an upgrade.
    EXPECT_NE(depends.output.find("pawmark-common (= 1.0.0)"), std::string::npos) << depends.output;

    // Prints the unit straight from the package's file archive to standard output, so nothing is
    // unpacked to disk. If any stage of the pipe fails, the lines below are not found and the test
    // fails.
    const ProgramResult unit =
        RunProgram({"/bin/sh", "-c",
                    "/usr/bin/dpkg-deb --fsys-tarfile '" + deb("pawmark-server") +
                        "' | tar -xO ./usr/lib/systemd/system/pawmark-server.service"});
    for (const char* line :
         {"ExecStart=/usr/bin/pawmark-server ", "DynamicUser=yes", "User=pawmark-server",
          "StateDirectory=pawmark-server", "PrivateTmp=yes", "ProtectSystem=strict", "NoNewPrivileges=yes"}) {
        EXPECT_NE(unit.output.find(line), std::string::npos) << line << "\n" << unit.output;
    }
}

}  // namespace
}  // namespace PawmarkAppTest
