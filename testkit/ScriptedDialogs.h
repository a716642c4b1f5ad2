// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Dialogs layer for tests: records every request and answers from a script. A message that
// offers no choice (OK, perhaps with Help) is answered OK by itself; every other question and every
// file dialog needs an answer in the script, else the test fails: `Fail` reports that in the test
// framework at hand (GoogleTest's or Qt Test's), as a functor taking the text.

#include "editor/core/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace quorvel::testing {

template <typename Fail> class BasicScriptedDialogs : public Dialogs {
public:
    std::deque<MsgButton> answers;
    std::deque<std::optional<std::string>> files; // nothing = the user cancels

    std::vector<MessageRequest> messages;
    std::vector<BoxRequest> boxes;
    std::vector<FileDialogRequest> fileDialogs;

    MsgButton MessageDlg(const MessageRequest& request) override {
        messages.push_back(request);
        if (request.buttons == std::vector<MsgButton>{MsgButton::OK} ||
            request.buttons == std::vector<MsgButton>{MsgButton::OK, MsgButton::Help}) {
            return MsgButton::OK;
        }
        if (answers.empty()) {
            Fail{}("unanswered question: " + request.text);
            return MsgButton::Cancel;
        }
        const MsgButton answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void MessageBox(const BoxRequest& request) override { boxes.push_back(request); }

    std::optional<std::string> RunFileDialog(const FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        if (files.empty()) {
            Fail{}("unanswered file dialog: " + request.title);
            return std::nullopt;
        }
        auto answer = files.front();
        files.pop_front();
        return answer;
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages) {
            texts.push_back(m.text);
        }
        return texts;
    }
};

} // namespace quorvel::testing
