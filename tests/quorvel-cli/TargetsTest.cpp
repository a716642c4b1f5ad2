// SPDX-License-Identifier: GPL-3.0-or-later
// Saves and exports whose output exists and is no regular file: refused, nothing written.

#include "testkit/Unprivileged.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <sys/stat.h>

namespace quorvel::cli::test {
namespace {

namespace fs = std::filesystem;

// Runs save and export against a FIFO, a directory and a link to a device, expecting the same
// refusal each time and an unchanged folder.
TEST(CliTargets, OutputThatIsNoRegularFileIsRefused) {
    const CliWorkspace ws;
    quorvel::testing::LetEveryoneIn(ws.dir.Path());
    const std::string fifo = ws.dir.File("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = ws.dir.File("null");
    fs::create_symlink("/dev/null", device);
    const std::string folder = ws.dir.File("folder.pig");
    fs::create_directory(folder);
    // Taken after the three targets exist, so the later comparison covers them as well.
    const auto before = Snapshot(ws.dir.Path());

    const std::vector<std::vector<std::string>> commands = {
        {"save", ws.pig, "-o", fifo},       {"export", ws.pig, "beep", fifo},
        {"save", ws.pig, "-o", folder},     {"save", ws.pig, "-o", device},
        {"export", ws.pig, "comp", device},
    };
    for (const auto& command : commands) {
        // Each command ends with its output path, which the error must name as given, even for the
        // link.
        const std::string& out = command.back();
        CliRun run;
        {
            // Lasts only for the run: the block ends before the checks, and `run` is declared
            // outside it to outlive it.
            const quorvel::testing::Unprivileged unprivileged;
            run = ws.Run(command);
        }
        EXPECT_EQ(run.err, "quorvel-cli: " + out + ": Not a regular file\n") << command[0];
        EXPECT_EQ(run.status, 1) << command[0] << " " << out;
    }
    EXPECT_EQ(Snapshot(ws.dir.Path()), before);
    // The three targets made above and two entries from the workspace.
    EXPECT_EQ(ws.dir.Entries().size(), 5u) << "no temporary file left";
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(device));
    // Writing through the link must not have replaced the device itself.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

} // namespace
} // namespace quorvel::cli::test
