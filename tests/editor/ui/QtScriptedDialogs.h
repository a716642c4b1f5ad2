// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted Dialogs of the window tests: an unanswered request fails the Qt test.

#include "testkit/ScriptedDialogs.h"

#include <QTest>

namespace quorvel::testing {

struct QtTestFailure {
    void operator()(const std::string& text) const {
        QTest::qFail(text.c_str(), __FILE__, __LINE__);
    }
};

using ScriptedDialogs = BasicScriptedDialogs<QtTestFailure>;

} // namespace quorvel::testing
