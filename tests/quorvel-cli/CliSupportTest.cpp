// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/CliSupport.h"

#include "common/DataError.h"
#include "common/IoError.h"

#include <functional>
#include <gtest/gtest.h>

namespace quorvel::cli {
namespace {

// A save reads the loaded resource file while it writes the output: a failure of the source is
// reported on the source, whose path the error carries; one without a path (data handed in as
// bytes) on the file the action is about.
TEST(CliOnFile, ErrorsNameTheirFileAndOthersTheSubject) {
    struct Case {
        std::function<void()> action;
        std::string subject;
    };
    const std::vector<Case> cases = {
        {[] { throw IoError("Read beyond end of file", "in.pig"); }, "in.pig"},
        {[] { throw IoError("Read beyond end of file", ""); }, "out.pig"},
        {[] { throw DataError("Read beyond end of file", "in.pig"); }, "in.pig"},
        {[] { throw DataError("Read beyond end of file"); }, "out.pig"},
    };
    for (const Case& c : cases) {
        try {
            OnFile("out.pig", c.action);
            ADD_FAILURE() << "no failure";
        } catch (const CliFailure& failure) {
            EXPECT_EQ(failure.Subject(), c.subject);
            EXPECT_EQ(std::string(failure.what()), "Read beyond end of file");
        }
    }
}

} // namespace
} // namespace quorvel::cli
