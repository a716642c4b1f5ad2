// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Sound Manager window on a resource file of the test's own, shown and active, with scripted
// dialogs and a recording sound output. Tests derive their window from it and add what they look
// at.

#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/sounds/SoundManager.h"
#include "testkit/TempDir.h"
#include "tests/editor/ui/QtScriptedDialogs.h"
#include "tests/editor/ui/sounds/RecordingSoundOutput.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::testing {

struct SoundWindow {
    TempDir dir;
    std::string pig = dir.File("test.pig");
    ProgramData data;
    ScriptedDialogs dialogs;
    RecordingSoundOutput output;
    ResourceSet set;
    std::unique_ptr<SoundManager> form;

    // Without a history the window keeps one of its own.
    SoundWindow(ProgramData descriptions, const std::vector<std::uint8_t>& pigBytes,
                ReplacementHistory* history = nullptr)
        : data(std::move(descriptions)) {
        WriteFile(pig, pigBytes);
        set = *ReadPIG(pig);
        form = std::make_unique<SoundManager>(
            SoundManagerSetup{{&set, &data, nullptr, &dialogs, history}, &output}, nullptr);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    TabbedListBox* List() const { return form->findChild<TabbedListBox*>("soundList"); }
    QPushButton* Button(const char* name) const {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    TSound& Sound(const std::string& name) {
        for (TSound& s : set.SoundList) {
            if (s.EntryName == name) {
                return s;
            }
        }
        throw std::runtime_error("no sound " + name);
    }
};

} // namespace quorvel::testing
