// scripts/install-deps.sh chooses what to install from what the machine holds
// (dpkg-query) and what an install would do there (apt-get's simulation): for
// run.sh the packages of the build and the program alone, for test.sh those of the
// tests too, where an office suite installed with its windows is taken instead of
// its headless twin (the two conflict); and it installs nothing that would remove
// a package.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(ONDRAVA_SOURCE_DIR) / "scripts" / "install-deps.sh";

// apt-get's simulation of installing the headless Writer on a desktop whose
// LibreOffice has its windows, and of the headless Calc where only its Impress is.
const char* const kWriterOverDesktop = R"(Reading package lists...
Building dependency tree...
Reading state information...
The following additional packages will be installed:
  libreoffice-core-nogui
The following packages will be REMOVED:
  libreoffice-calc libreoffice-core libreoffice-writer
The following NEW packages will be installed:
  libreoffice-core-nogui libreoffice-writer-nogui
0 upgraded, 2 newly installed, 3 to remove and 0 not upgraded.
Remv libreoffice-writer [4:7.4.7-1+deb12u14]
Remv libreoffice-calc [4:7.4.7-1+deb12u14]
Remv libreoffice-core [4:7.4.7-1+deb12u14] [libreoffice-base-core:amd64 ]
Inst libreoffice-core-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
Inst libreoffice-writer-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
Conf libreoffice-core-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
Conf libreoffice-writer-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
)";
const char* const kCalcOverImpress = R"(Reading package lists...
Building dependency tree...
Reading state information...
The following packages will be REMOVED:
  libreoffice-core libreoffice-impress
The following NEW packages will be installed:
  libreoffice-calc-nogui libreoffice-core-nogui
0 upgraded, 2 newly installed, 2 to remove and 0 not upgraded.
Remv libreoffice-impress [4:7.4.7-1+deb12u14]
Remv libreoffice-core [4:7.4.7-1+deb12u14] [libreoffice-base-core:amd64 ]
Inst libreoffice-core-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
Inst libreoffice-calc-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
Conf libreoffice-core-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
Conf libreoffice-calc-nogui (4:7.4.7-1+deb12u14 Debian:12.15/oldstable [amd64])
)";
// A library whose new version takes the place of another package.
const char* const kReplacing = R"(Reading package lists...
Building dependency tree...
Reading state information...
The following packages will be REMOVED:
  libwxgtk3.0-gtk3-dev
0 upgraded, 1 newly installed, 1 to remove and 0 not upgraded.
Remv libwxgtk3.0-gtk3-dev [3.0.5.1+dfsg-4]
Inst libwxgtk3.2-dev (3.2.2+dfsg-2 Debian:12.15/oldstable [amd64])
Conf libwxgtk3.2-dev (3.2.2+dfsg-2 Debian:12.15/oldstable [amd64])
)";

struct Simulation {
    const char* package;
    const char* output;
};

// A machine where every package is installed but the absent ones, whose apt-get
// simulates installs as given (a package without a simulation installs alone) and
// notes every call.
class Machine {
public:
    Machine(const std::vector<std::string>& absent, const std::vector<Simulation>& simulations) {
        std::string absentList;
        for (const std::string& name : absent) {
            absentList += name + "\n";
        }
        m_dir.Write("absent", absentList);
        for (const Simulation& simulation : simulations) {
            m_dir.Write(std::string("simulate/") + simulation.package, simulation.output);
        }
        const std::string dir = m_dir.Path().string();
        // dpkg-query -W -f=FORMAT NAME...
        m_dir.Write("dpkg-query", "#!/bin/sh\nshift 2\nfor name; do\n"
                                  "  if grep -qxF \"$name\" '" + dir + "/absent'; then\n"
                                  "    printf '%s\\tnot-installed\\n' \"$name\"\n"
                                  "  else\n    printf '%s\\tinstalled\\n' \"$name\"\n  fi\ndone\n");
        m_dir.Write("apt-get", "#!/bin/sh\necho \"$*\" >> '" + dir + "/calls'\n"
                               "[ \"$1\" = -s ] || exit 0\nfor name; do\n"
                               "  case $name in -*|install) continue ;; esac\n"
                               "  if [ -f '" + dir + "/simulate/'\"$name\" ]; then cat '" + dir +
                               "/simulate/'\"$name\"; else echo \"Inst $name (1 Debian:12 [amd64])\"; fi\ndone\n");
        // sudo notes what it runs as root, then runs it.
        m_dir.Write("sudo", "#!/bin/sh\necho \"sudo $*\" >> '" + dir + "/calls'\nexec \"$@\"\n");
        fs::permissions(m_dir / "dpkg-query", fs::perms::owner_all);
        fs::permissions(m_dir / "apt-get", fs::perms::owner_all);
        fs::permissions(m_dir / "sudo", fs::perms::owner_all);
    }

    // Runs the script as the user of that id, on a machine with sudo or without; its
    // exit code.
    int Run(const std::string& arguments, int uid = 0, bool sudo = true) {
        const std::string command = "ONDRAVA_DPKG_QUERY='" + (m_dir / "dpkg-query").string() +
                                    "' ONDRAVA_APT_GET='" + (m_dir / "apt-get").string() + "' ONDRAVA_SUDO='" +
                                    (m_dir / (sudo ? "sudo" : "no-sudo")).string() + "' ONDRAVA_UID=" +
                                    std::to_string(uid) + " bash '" + kScript.string() + "' " + arguments + " > '" +
                                    (m_dir / "output").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The packages of the install made, none when none was.
    std::set<std::string> Installed() const {
        std::set<std::string> packages;
        std::istringstream calls(Calls());
        for (std::string call; std::getline(calls, call);) {
            if (call.rfind("install ", 0) != 0) {
                continue;
            }
            EXPECT_NE(call.find(" --no-remove "), std::string::npos) << call;
            std::istringstream words(call.substr(8));
            for (std::string word; words >> word;) {
                if (word[0] != '-') {
                    packages.insert(word);
                }
            }
        }
        return packages;
    }
    std::string Calls() const { return fs::exists(m_dir / "calls") ? testsupport::ReadAll(m_dir / "calls") : ""; }
    std::string Output() const { return testsupport::ReadAll(m_dir / "output"); }

private:
    testsupport::TempDir m_dir;
};

const std::vector<std::string> kNoOffice = {"libreoffice-writer-nogui", "libreoffice-calc-nogui",
                                            "libreoffice-writer", "libreoffice-calc", "libreoffice-core"};

std::vector<std::string> With(std::vector<std::string> names, const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

TEST(InstallDeps, ChoosesWhatToInstallFromTheMachinesPackages) {
    struct Case {
        const char* name;
        const char* arguments;
        std::vector<std::string> absent;
        std::vector<Simulation> simulations;
        std::set<std::string> installed;
    };
    const Case cases[] = {
        {"everything there", "--tests", {}, {}, {}},
        {"run.sh leaves the tests' packages alone", "", With(kNoOffice, {"xvfb", "libgtest-dev", "libwxgtk3.2-dev"}),
         {}, {"libwxgtk3.2-dev"}},
        {"test.sh on a bare machine takes the headless office", "--tests", With(kNoOffice, {"xvfb"}), {},
         {"xvfb", "libreoffice-writer-nogui", "libreoffice-calc-nogui"}},
        {"test.sh keeps a desktop's LibreOffice",
         "--tests",
         {"libreoffice-writer-nogui", "libreoffice-calc-nogui", "xvfb"},
         {{"libreoffice-writer-nogui", kWriterOverDesktop}},
         {"xvfb"}},
        {"test.sh adds Writer and Calc to a desktop's LibreOffice core",
         "--tests",
         {"libreoffice-writer-nogui", "libreoffice-calc-nogui", "libreoffice-writer", "libreoffice-calc"},
         {{"libreoffice-writer-nogui", kWriterOverDesktop}, {"libreoffice-calc-nogui", kCalcOverImpress}},
         {"libreoffice-writer", "libreoffice-calc"}},
    };
    for (const Case& row : cases) {
        Machine machine(row.absent, row.simulations);
        EXPECT_EQ(machine.Run(row.arguments), 0) << row.name << "\n" << machine.Output();
        EXPECT_EQ(machine.Installed(), row.installed) << row.name << "\n" << machine.Output();
        if (row.absent.empty()) {
            EXPECT_EQ(machine.Calls(), "") << row.name << ": apt-get was asked";
        }
    }
}

TEST(InstallDeps, InstallsNothingThatWouldRemoveAPackage) {
    struct Case {
        const char* name;
        std::vector<std::string> absent;
        std::vector<Simulation> simulations;
        const char* named;  // a package the message names
    };
    const Case cases[] = {
        {"a package the build needs", {"libwxgtk3.2-dev", "xvfb"}, {{"libwxgtk3.2-dev", kReplacing}},
         "would remove libwxgtk3.0-gtk3-dev,"},
        {"no office installs alone",
         {"libreoffice-writer-nogui", "libreoffice-writer"},
         {{"libreoffice-writer-nogui", kWriterOverDesktop}, {"libreoffice-writer", kCalcOverImpress}},
         "none of libreoffice-writer-nogui libreoffice-writer"},
    };
    for (const Case& row : cases) {
        Machine machine(row.absent, row.simulations);
        EXPECT_EQ(machine.Run("--tests"), 1) << row.name;
        EXPECT_EQ(machine.Installed(), std::set<std::string>{}) << row.name << "\n" << machine.Calls();
        EXPECT_NE(machine.Output().find(row.named), std::string::npos) << row.name << "\n" << machine.Output();
    }
}

// Run as a user, the script asks sudo for apt-get's update and install and for
// nothing else (the simulations and the package query run as the user), and tells
// apt-get through sudo not to ask; as root it needs no sudo. Without sudo a user is
// told what to install as root, and nothing is installed.
TEST(InstallDeps, AsAUserOnlyTheInstallRunsThroughSudo) {
    struct Case {
        const char* name;
        int uid;
        bool sudo;
        int exitCode;
        std::vector<std::string> asRoot;  // what sudo ran, apt-get's arguments
    };
    const Case cases[] = {
        {"a user", 1000, true, 0, {"update -qq", "install -y -qq --no-install-recommends --no-remove libwxgtk3.2-dev"}},
        {"root", 0, true, 0, {}},
        {"a user without sudo", 1000, false, 1, {}},
    };
    for (const Case& row : cases) {
        Machine machine({"libwxgtk3.2-dev"}, {});
        EXPECT_EQ(machine.Run("", row.uid, row.sudo), row.exitCode) << row.name << "\n" << machine.Output();
        std::vector<std::string> asRoot;
        std::istringstream calls(machine.Calls());
        for (std::string call; std::getline(calls, call);) {
            if (call.rfind("sudo ", 0) == 0) {
                const std::string prefix = "sudo env DEBIAN_FRONTEND=noninteractive ";
                ASSERT_EQ(call.rfind(prefix, 0), 0u) << row.name << ": " << call;
                const std::string command = call.substr(prefix.size());
                asRoot.push_back(command.substr(command.find(' ') + 1));
            }
        }
        EXPECT_EQ(asRoot, row.asRoot) << row.name << "\n" << machine.Calls();
        EXPECT_EQ(machine.Installed(), row.exitCode == 0 ? std::set<std::string>{"libwxgtk3.2-dev"}
                                                         : std::set<std::string>{})
            << row.name;
        if (!row.sudo) {
            EXPECT_NE(machine.Output().find("apt-get install libwxgtk3.2-dev"), std::string::npos)
                << row.name << "\n" << machine.Output();
        }
    }
}

}  // namespace
