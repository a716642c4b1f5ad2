// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound Manager window, offscreen, with scripted dialogs and a recording sound output: the
// categories and their rows, the buttons, Play, Save..., Replace..., and the way from a
// replacement through Save resource file As... to a new load.

#include "editor/ui/sounds/SoundManager.h"

#include "editor/core/BodyAccess.h"
#include "editor/core/DataFileLocation.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/Workspace.h"
#include "formats/wav/SoundImport.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavCheck.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"
#include "tests/editor/ui/MainWindowOnFiles.h"
#include "tests/editor/ui/QtScriptedDialogs.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/WhenModal.h"
#include "tests/editor/ui/sounds/RecordingSoundOutput.h"
#include "tests/editor/ui/sounds/SoundWindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>

using namespace quorvel;
using quorvel::testing::RecordingSoundOutput;
using quorvel::testing::ScriptedDialogs;

namespace {

// Record 0, the one with the empty name, is the fallback for a sound whose name has no record of
// its own. mystery1 and mystery2 in the test file have none on purpose. The letters decide the
// category: W rows show under button 0, E under button 1 and ? under button 5.
ProgramData Descriptions() {
    ProgramData data;
    data.SoundDescs = {
        DescriptionRecord::Make("", '?', "Sound without description"),
        DescriptionRecord::Make("laser01", 'W', "Laser bolt"),
        DescriptionRecord::Make("vulcan", 'W', "Vulcan cannon"),
        DescriptionRecord::Make("fusion", 'W', "Fusion cannon"),
        DescriptionRecord::Make("robot01", 'E', "Robot growl"),
        DescriptionRecord::Make("beep02", '?', "Beep"),
    };
    data.BitmapDescs = {DescriptionRecord::Make("", '?', "Bitmap without description")};
    return data;
}

// File order differs from the list order on purpose. Voices, Effects and Doors stay empty.
// `laserPacked`: laser01 is stored packed, as the free version stores its sounds.
std::vector<std::uint8_t> TestPig(bool laserPacked = false) {
    // Each sound gets its own length and its own second pattern argument, so a test that compares
    // bodies fails when the wrong sound is read. The lengths are picked to show in the Length
    // column at 11,025 samples a second: 11025 gives 1.00, 1323 gives 0.12, 551 gives 0.05 and 10
    // gives 0.00.
    testing::PigBuilder b;
    b.bitmaps = {testing::Bitmap("rock", 2, 2, testing::PatternBody(4, 9))};
    b.sounds = {testing::Sound("vulcan", testing::PatternBody(11025, 1)),
                laserPacked ? testing::PackedSound("laser01", 1323, 2)
                            : testing::Sound("laser01", testing::PatternBody(1323, 2)),
                testing::Sound("robot01", testing::PatternBody(551, 3)),
                testing::Sound("mystery2", testing::PatternBody(22050, 4)),
                testing::Sound("fusion", testing::PatternBody(3001, 5)),
                testing::Sound("beep02", testing::PatternBody(10, 6)),
                testing::Sound("mystery1", testing::PatternBody(551, 7))};
    return b.Build();
}

// An 8-bit mono file at 11,025 per second.
std::vector<std::uint8_t> Wave8Bit(std::size_t samples) {
    testing::WavFile file;
    file.data = testing::Pattern(samples);
    return file.Bytes();
}

// A 16-bit stereo file at 44,100 per second whose left high bytes tell the frames apart.
testing::WavFile Wave44kStereo(std::size_t frames) {
    // The fields have to agree with each other: 2 channels of 16 bits make a blockAlign of 4
    // bytes, so the data takes 4 bytes a frame. As 44,100 is four times 11,025, callers pass 4 * n
    // frames to get n samples after the conversion.
    testing::WavFile file;
    file.channels = 2;
    file.rate = 44100;
    file.blockAlign = 4;
    file.bits = 16;
    file.data = testing::Pattern(frames * 4);
    return file;
}

// What the import makes of a file: the editor stores that, whatever the conversion does.
std::vector<std::uint8_t> Converted(const testing::WavFile& file) {
    // The result is dereferenced without a test, so the file passed in must be one that converts.
    // Expected bytes come from the same function the editor relies on, which keeps these tests
    // from pinning the resampling itself.
    return *ConvertSoundFile(file.Bytes());
}

// One window on a test resource file.
struct Window : testing::SoundWindow {
    // The default file has every sound as plain samples; tests about packed sounds pass
    // TestPig(true) instead.
    explicit Window(const std::vector<std::uint8_t>& pigBytes = TestPig())
        : SoundWindow(Descriptions(), pigBytes) {}

    // Goes through a real mouse click on the radio button, so the signal connection is tested
    // along with the list it fills. Valid indexes are 0 to 5.
    void ShowCategory(int index) const {
        QTest::mouseClick(
            form->findChild<QRadioButton*>(QStringLiteral("grpShowItem%1").arg(index)),
            Qt::LeftButton);
    }
    // Gives the raw item texts with their tabs. The columns are description, length, name and the
    // replacement mark; a fifth one appears only on packed rows. An unreplaced plain row therefore
    // ends in a tab with nothing after it.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i) {
            rows << List()->item(i)->text();
        }
        return rows;
    }
    // Builds the expected WAV image from the open resource file through the sound's header. The
    // tests use it for sounds that are not replaced; for a replaced one they build the image from
    // the replacement bytes.
    std::vector<std::uint8_t> ImageOf(const std::string& name) {
        return BuildSoundWAV(set.PigFile(), set.DataAreaStart, Sound(name));
    }
    bool ListHasFocus() const { return QApplication::focusWidget() == List(); }
};

} // namespace

// Every slot builds its own window, temporary folder and scripted dialogs, so the slots do not
// depend on each other or on their order. Most drive the panel alone through Window; two run it
// inside a MainWindow on files, and the last uses the bundled sample. Answers are queued in
// dialogs.files and dialogs.answers before the action that asks for them, and the recorded
// requests are checked afterwards.
class SoundManagerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so all
    // windows share one loaded audio cursor.
    void initTestCase() { LoadAudioCursor(); }
    void cleanupTestCase() { ReleaseAudioCursor(); }

    void categoriesListTheirSoundsSortedByDescription() {
        Window w;
        QCOMPARE(w.form->objectName(), QStringLiteral("soundManager"));
        QCOMPARE(w.form->ItemIndex(), 0);
        QCOMPARE(w.Rows(),
                 (QStringList{"Fusion cannon\t  0.27\tfusion\t", "Laser bolt\t  0.12\tlaser01\t",
                              "Vulcan cannon\t  1.00\tvulcan\t"}));
        // A freshly filled list has its first row current and holds the keyboard focus, so Enter
        // and Esc work without a click first.
        QCOMPARE(w.List()->currentRow(), 0);
        QVERIFY(w.ListHasFocus());

        w.ShowCategory(1);
        QCOMPARE(w.form->ItemIndex(), 1);
        QCOMPARE(w.Rows(), (QStringList{"Robot growl\t  0.05\trobot01\t"}));
        // Names without a record of their own take record 0's category and text.
        w.ShowCategory(5);
        // mystery2 stands before mystery1 in the file, yet the list turns them round. With equal
        // descriptions the file order does not decide; both the shorter length and the lower name
        // put mystery1 first here.
        QCOMPARE(w.Rows(), (QStringList{"Beep\t  0.00\tbeep02\t",
                                        "Sound without description\t  0.05\tmystery1\t",
                                        "Sound without description\t  2.00\tmystery2\t"}));
        QCOMPARE(w.List()->currentRow(), 0);
    }

    void anEmptyCategoryDisablesTheButtons() {
        Window w;
        // No record has the letter of these three categories. Going through them in a row also
        // checks that the buttons stay off from one empty list to the next.
        for (const int empty : {2, 3, 4}) {
            w.ShowCategory(empty);
            QCOMPARE(w.List()->count(), 0);
            for (const char* name : {"BtnPlay", "BtnSave", "BtnReplace"}) {
                QVERIFY2(!w.Button(name)->isEnabled(), name);
            }
        }
        // A disabled button swallows mouse clicks, so the handlers are called directly as well.
        // Each must cope with having no current row: nothing reaches the output and no file dialog
        // is asked for. The double click lands on the empty viewport for the same reason.
        QTest::mouseDClick(w.List()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        w.form->SoundListDblClick();
        w.form->BtnPlayClick();
        w.form->BtnSaveClick();
        w.form->BtnReplaceClick();
        QVERIFY(w.output.played.empty());
        QVERIFY(w.dialogs.fileDialogs.empty());

        // The buttons must come back with the first category that has rows, or a visit to an empty
        // one would leave the window unusable.
        w.ShowCategory(0);
        for (const char* name : {"BtnPlay", "BtnSave", "BtnReplace"}) {
            QVERIFY2(w.Button(name)->isEnabled(), name);
        }
    }

    void playHandsTheOutputTheImageOfTheSelectedSound() {
        Window w;
        w.List()->setCurrentRow(2);
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        QCOMPARE(w.output.played.size(), std::size_t{1});
        QVERIFY(w.output.played[0] == w.ImageOf("vulcan"));
        // The image is a 44-byte header, the 11025 samples and one pad byte, because RIFF chunks
        // are padded to an even length: 11070 bytes in all.
        QCOMPARE(w.output.played[0].size(), std::size_t{44 + 11025 + 1});
        // The audio cursor has to be up while the output is handed the sound and gone once the
        // click is handled. The first is recorded inside the output, the second is read from the
        // application here.
        QVERIFY(w.output.audioCursorShown[0]);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(w.ListHasFocus());

        // A double click on a row and Enter in the list play the row, once each.
        const QRect row1 = w.List()->visualItemRect(w.List()->item(1));
        // The single click only selects the row. The count of 2 after the double click shows that
        // neither the first click nor the presses within the double click start a sound of their
        // own.
        QTest::mouseClick(w.List()->viewport(), Qt::LeftButton, {}, row1.center());
        QTest::mouseDClick(w.List()->viewport(), Qt::LeftButton, {}, row1.center());
        QCOMPARE(w.output.played.size(), std::size_t{2});
        QVERIFY(w.output.played[1] == w.ImageOf("laser01"));
        w.List()->setCurrentRow(0);
        QTest::keyClick(w.List(), Qt::Key_Return);
        QCOMPARE(w.output.played.size(), std::size_t{3});
        QVERIFY(w.output.played[2] == w.ImageOf("fusion"));
        // Enter in the list is used up by playing and must not close the window.
        QVERIFY(w.form->isVisible());
    }

    void playTurnsIntoStopWhileTheSoundPlays() {
        Window w;
        // With this set the output stays busy after a play until it is stopped or End is called,
        // which makes the Stop state observable.
        w.output.keepsPlaying = true;
        QPushButton* play = w.Button("BtnPlay");
        w.List()->setCurrentRow(2);
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(play->text(), QStringLiteral("&Stop"));
        QVERIFY(w.form->Playing());
        // Stop ends the sound; the button plays again.
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(w.output.stops, 1);
        QCOMPARE(play->text(), QStringLiteral("&Play"));
        // The second click only stopped: the count of plays is still 1, so the one button never
        // does both in a click.
        QCOMPARE(w.output.played.size(), std::size_t{1});

        // Esc in the list ends it too, and only then: a second Esc changes nothing.
        QTest::keyClick(w.List(), Qt::Key_Return);
        QCOMPARE(play->text(), QStringLiteral("&Stop"));
        QTest::keyClick(w.List(), Qt::Key_Escape);
        QCOMPARE(w.output.stops, 2);
        QCOMPARE(play->text(), QStringLiteral("&Play"));

        // A double click on another row while one plays ends it and plays that row.
        QTest::keyClick(w.List(), Qt::Key_Return);
        const QRect row1 = w.List()->visualItemRect(w.List()->item(1));
        QTest::mouseClick(w.List()->viewport(), Qt::LeftButton, {}, row1.center());
        QTest::mouseDClick(w.List()->viewport(), Qt::LeftButton, {}, row1.center());
        // Stops so far: the button, Esc and this double click, which makes 3. Plays so far: the
        // button, Enter twice and the double click, which makes 4. A switch to another row thus
        // costs one stop and one play.
        QCOMPARE(w.output.stops, 3);
        QCOMPARE(w.output.played.size(), std::size_t{4});
        QVERIFY(w.output.played[3] == w.ImageOf("laser01"));
        QCOMPARE(play->text(), QStringLiteral("&Stop"));

        // The sound heard to its end gives the button back; Stop stays at hand over an empty list.
        w.output.End();
        QCOMPARE(play->text(), QStringLiteral("&Play"));
        QTest::keyClick(w.List(), Qt::Key_Return);
        // Switching to an empty category does not end the sound. The button has to stay enabled as
        // Stop, or the user could not silence it; once stopped it falls back to the disabled state
        // an empty list calls for.
        w.ShowCategory(2);
        QVERIFY(play->isEnabled());
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!w.form->Playing());
        QVERIFY(!play->isEnabled());
    }

    void playWithoutAnAudioOutputSaysSoOnce() {
        Window w;
        w.output.noOutput = true;
        w.List()->setCurrentRow(2);
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        // Both clicks reach the output, so the panel keeps trying even after a failure, but only
        // the first failure shows a message.
        QCOMPARE(w.output.played.size(), std::size_t{2});
        QCOMPARE(w.dialogs.MessageTexts(), std::vector<std::string>{NoSoundOutputText});
        QVERIFY(w.ListHasFocus());
    }

    void saveWritesTheImage() {
        Window w;
        w.List()->setCurrentRow(1);
        const std::string path = w.dir.File("out.wav");
        // One queued path answers the one file dialog the click opens.
        w.dialogs.files = {path};
        QTest::mouseClick(w.Button("BtnSave"), Qt::LeftButton);
        QCOMPARE(w.dialogs.fileDialogs.size(), std::size_t{1});
        const FileDialogRequest& dlg = w.dialogs.fileDialogs[0];
        QCOMPARE(dlg.kind, FileDialogKind::Save);
        QCOMPARE(dlg.title, std::string("Save sound"));
        QCOMPARE(dlg.filter, std::string("Sound (*.wav)|*.wav"));
        QCOMPARE(dlg.fileName, std::string("laser01.wav"));
        // The save dialog asks before overwriting and needs an existing folder, but not an
        // existing file, since the target is usually new.
        QVERIFY(dlg.overwritePrompt && dlg.pathMustExist && !dlg.fileMustExist);
        QVERIFY(testing::ReadFile(path) == w.ImageOf("laser01"));
        QVERIFY(w.ListHasFocus());

        // Cancelled: nothing is written.
        w.dialogs.files = {std::nullopt};
        w.List()->setCurrentRow(0);
        QTest::mouseClick(w.Button("BtnSave"), Qt::LeftButton);
        // The folder holds the test resource file and the out.wav saved above; a third entry would
        // mean the cancelled save wrote something.
        QCOMPARE(w.dir.Entries().size(), std::size_t{2});
        QVERIFY(w.ListHasFocus());

        // A file that cannot be created: the error box, and the window stays.
        w.dialogs.files = {w.dir.File("no/such/folder/x.wav")};
        QTest::mouseClick(w.Button("BtnSave"), Qt::LeftButton);
        QCOMPARE(w.dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(w.dialogs.boxes[0].title, std::string("Quorvel"));
        QCOMPARE(w.dialogs.boxes[0].icon, BoxIcon::Stop);
        QVERIFY(w.form->isVisible());
        QVERIFY(w.ListHasFocus());
    }

    void replaceConvertsAndMarksTheRowInPlace() {
        Window w;
        w.ShowCategory(5);
        // mystery1 is row 1; three seconds of sound would sort it behind mystery2, but the row
        // stays where it is.
        const std::string wav = w.dir.File("three.wav");
        // 3 * 11025 = 33075 samples last 3.00 seconds, longer than the 2.00 of mystery2.
        testing::WriteFile(wav, Wave8Bit(3 * 11025));
        w.List()->setCurrentRow(1);
        w.dialogs.files = {wav};
        QTest::mouseClick(w.Button("BtnReplace"), Qt::LeftButton);

        const FileDialogRequest& dlg = w.dialogs.fileDialogs.at(0);
        QCOMPARE(dlg.kind, FileDialogKind::Open);
        QCOMPARE(dlg.title, std::string("Replace sound with:"));
        QCOMPARE(dlg.filter,
                 std::string("Sound files (*.wav;*.aif;*.aiff;*.flac;*.ogg)|*.wav;*.aif;"
                             "*.aiff;*.flac;*.ogg|Sound (*.wav)|*.wav"));
        QVERIFY(dlg.fileMustExist && dlg.pathMustExist);

        // This is a reference into the set, not a copy, so the checks after the second replacement
        // further down see the new contents through it.
        const TSound& sound = w.Sound("mystery1");
        // An 8-bit mono file at 11,025 already has the stored format, so its samples are taken
        // over byte for byte. Length and DataLength are equal because each plain sample takes one
        // byte, and Offset is 0 as the body no longer comes from the resource file.
        QVERIFY(sound.ReplacementData == testing::Pattern(3 * 11025));
        QCOMPARE(sound.Header.Length, 3 * 11025);
        QCOMPARE(sound.Header.DataLength, 3 * 11025);
        QCOMPARE(sound.Header.Offset, 0);
        QCOMPARE(w.Rows(), (QStringList{"Beep\t  0.00\tbeep02\t",
                                        "Sound without description\t  3.00\tmystery1\tR",
                                        "Sound without description\t  2.00\tmystery2\t"}));
        QCOMPARE(w.List()->currentRow(), 1);
        QVERIFY(w.set.ResourcesChanged);
        QVERIFY(w.ListHasFocus());
        QVERIFY(w.dialogs.messages.empty() && w.dialogs.boxes.empty());

        // It plays and saves from memory.
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        // The header now has Offset 0, so reading the body from the resource file would give the
        // wrong bytes; the image must be built from ReplacementData.
        QVERIFY(w.output.played.at(0) == BuildSoundWAV(*sound.ReplacementData));

        // A second replacement takes the place of the first.
        const testing::WavFile stereo = Wave44kStereo(4 * 3000);
        const std::string wav44 = w.dir.File("stereo.wav");
        testing::WriteFile(wav44, stereo.Bytes());
        w.dialogs.files = {wav44};
        // A stereo file makes the editor ask first, so an answer must be queued; the 8-bit mono
        // file above was taken without a question.
        w.dialogs.answers = {MsgButton::OK}; // only its first channel is used
        QTest::mouseClick(w.Button("BtnReplace"), Qt::LeftButton);
        QCOMPARE(w.dialogs.MessageTexts(),
                 std::vector<std::string>{wav44 + " is in stereo; only its first (left) channel is "
                                                  "used.\rReplace Sound mystery1 with it?"});
        QVERIFY(sound.ReplacementData == Converted(stereo));
        QCOMPARE(sound.Header.Length, 3000);
        QCOMPARE(w.List()->item(1)->text(),
                 QStringLiteral("Sound without description\t  0.27\tmystery1\tR"));
        QCOMPARE(w.List()->currentRow(), 1);

        // Back in the category after another: the row has its new text in sorted place.
        w.ShowCategory(0);
        w.ShowCategory(5);
        QCOMPARE(w.Rows().at(1), QStringLiteral("Sound without description\t  0.27\tmystery1\tR"));
    }

    void exportingSeveralRowsNamesThePackedSoundsItLeavesOut() {
        Window w(TestPig(true));
        QSignalSpy status(w.form.get(), &SoundManager::StatusText);
        const std::string out = w.dir.File("out");
        std::filesystem::create_directory(out);
        // When just one sound is exported, the status names the file itself instead of a count and
        // the folder, so the second case needs the full path of fusion.wav.
        const std::string inOut = (std::filesystem::path(out) / "fusion.wav").string();
        // Rows: fusion, laser01 (packed), vulcan.
        const struct {
            std::vector<int> rows;
            std::string status;
        } cases[] = {
            {{0, 1, 2}, "Exported 2 entries to " + out + "; 1 packed sound left out: laser01"},
            {{0, 1}, "Exported " + inOut + "; 1 packed sound left out: laser01"},
            {{0, 2}, "Exported 2 entries to " + out},
        };
        // The folder is not emptied between the cases, so the second and third meet files the
        // first has already written. Selection, folder and answer are set afresh each time, since
        // an export uses up what is queued.
        for (const auto& c : cases) {
            w.List()->clearSelection();
            for (const int row : c.rows) {
                w.List()->item(row)->setSelected(true);
            }
            w.dialogs.files = {out};
            w.dialogs.answers = {MsgButton::Yes};
            w.form->ExportSelected();
            // takeLast removes the signal it returns, so a case that reports nothing cannot pass
            // on the text of the case before.
            QCOMPARE(status.takeLast().at(0).toString().toStdString(), c.status);
        }
        QVERIFY(std::filesystem::exists(inOut));
        QVERIFY(std::filesystem::exists(std::filesystem::path(out) / "vulcan.wav"));
        QVERIFY(!std::filesystem::exists(std::filesystem::path(out) / "laser01.wav"));
    }

    void aPackedSoundIsMarkedRefusedForPlayAndSaveAndReplaceable() {
        Window w(TestPig(true));
        // The packed row has an empty replacement column before its P, hence the two tabs. Its
        // length still reads 0.12: it follows from the 1323 samples, not from the smaller number
        // of stored bytes.
        QCOMPARE(w.Rows(),
                 (QStringList{"Fusion cannon\t  0.27\tfusion\t", "Laser bolt\t  0.12\tlaser01\t\tP",
                              "Vulcan cannon\t  1.00\tvulcan\t"}));
        // The fields are text, type, buttons and help context. This refusal has no Help button and
        // so context 0, unlike the import refusals.
        const MessageRequest refusal{
            "Sound laser01 is stored packed (4 bits a sample) and cannot be played or converted",
            MsgType::Information,
            {MsgButton::OK},
            0};

        // Play by button, double click and Enter, then Save...: each says why, none plays,
        // opens a file dialog or writes a file.
        const QPoint row1 = w.List()->visualItemRect(w.List()->item(1)).center();
        QTest::mouseClick(w.List()->viewport(), Qt::LeftButton, {}, row1);
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        QTest::mouseDClick(w.List()->viewport(), Qt::LeftButton, {}, row1);
        QTest::keyClick(w.List(), Qt::Key_Return);
        QTest::mouseClick(w.Button("BtnSave"), Qt::LeftButton);
        // Four messages for the Play button, the double click, Enter and Save. The plain click
        // that selects the row adds none.
        QCOMPARE(w.dialogs.messages, std::vector<MessageRequest>(4, refusal));
        QVERIFY(w.output.played.empty());
        QVERIFY(w.dialogs.fileDialogs.empty());
        QVERIFY(w.dialogs.boxes.empty());
        // The one entry is the test resource file, so no WAV was written.
        QCOMPARE(w.dir.Entries().size(), std::size_t{1});
        QVERIFY(w.ListHasFocus());
        QCOMPARE(w.List()->currentRow(), 1);

        // Replaced, it is plain samples: "R" and no "P", and it plays.
        const std::string wav = w.dir.File("new.wav");
        testing::WriteFile(wav, Wave8Bit(5000));
        w.dialogs.files = {wav};
        QTest::mouseClick(w.Button("BtnReplace"), Qt::LeftButton);
        QCOMPARE(w.List()->item(1)->text(), QStringLiteral("Laser bolt\t  0.45\tlaser01\tR"));
        // DataLength equal to the 5000 samples is what makes the sound plain again. 5000 / 11025
        // gives the 0.45 in the row.
        QCOMPARE(w.Sound("laser01").Header.DataLength, 5000);
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        QCOMPARE(w.output.played.size(), std::size_t{1});
        QVERIFY(w.output.played[0] == BuildSoundWAV(testing::Pattern(5000)));
        // Still the four from before: neither the replacement nor playing the new samples brought
        // up a message.
        QCOMPARE(w.dialogs.messages.size(), std::size_t{4});
    }

    void refusedAndBrokenFilesLeaveTheSoundAsItWas() {
        Window w;
        w.List()->setCurrentRow(1);
        // A copy, taken before the attempts, because a reference would change along with the sound
        // and the comparison at the end would prove nothing.
        const TSound before = w.Sound("laser01");
        const QString row = w.List()->item(1)->text();

        // Three different ways to fail: a format tag other than 1, the one for PCM; a header that
        // promises 5000 bytes with only 100 following; and a first byte that spoils the RIFF mark.
        testing::WavFile notPcm;
        notPcm.formatTag = 2;
        notPcm.data = testing::Pattern(100);
        testing::WavFile truncated;
        truncated.data = testing::Pattern(100);
        truncated.dataSize = 5000;
        std::vector<std::uint8_t> notRiff = Wave8Bit(100);
        notRiff[0] = 'X';
        const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
            {"notpcm.wav", notPcm.Bytes()},
            {"truncated.wav", truncated.Bytes()},
            {"notriff.wav", notRiff},
        };
        for (const auto& [name, bytes] : files) {
            testing::WriteFile(w.dir.File(name), bytes);
            w.dialogs.files.push_back(w.dir.File(name));
        }
        w.dialogs.files.push_back(std::nullopt); // cancelled
        // One click for each file and one more for the cancelled dialog. The queue is used from
        // the front, so the messages come in the order of the files.
        for (std::size_t i = 0; i < files.size() + 1; ++i) {
            QTest::mouseClick(w.Button("BtnReplace"), Qt::LeftButton);
            QVERIFY(w.ListHasFocus());
        }

        // Each refusal names the file; the one of no sound file at all is quorvel-cli's.
        const std::vector<std::string> refusals{
            w.dir.File("notpcm.wav") + ": " + NotPCMWaveText,
            w.dir.File("truncated.wav") +
                " is damaged: it ends before the samples its header promises",
            w.dir.File("notriff.wav") +
                ": This file is not a RIFF WAVE file with its format chunk first"};
        // Three texts for four clicks: cancelling is silent.
        QCOMPARE(w.dialogs.MessageTexts(), refusals);
        for (const MessageRequest& message : w.dialogs.messages) {
            QCOMPARE(message.type, MsgType::Information);
            QCOMPARE(message.buttons, (std::vector<MsgButton>{MsgButton::OK, MsgButton::Help}));
            QCOMPARE(message.helpContext, 901);
        }
        QVERIFY(w.dialogs.boxes.empty());
        const TSound& after = w.Sound("laser01");
        QVERIFY(!after.ReplacementData);
        QCOMPARE(after.Header.Length, before.Header.Length);
        QCOMPARE(after.Header.Offset, before.Header.Offset);
        QCOMPARE(w.List()->item(1)->text(), row);
        // The flag must stay off too, or a failed import would count as an unsaved change.
        QVERIFY(!w.set.ResourcesChanged);
    }

    void floatAndChunkedFilesConvertAndAnUnreadableOneGivesItsReason() {
        Window w;
        w.List()->setCurrentRow(1);
        // 32-bit float at 22,050 behind "fact" and "LIST", read through the audio library.
        std::vector<std::uint8_t> floats;
        // Stores the bits of each float as a 32-bit number, four bytes a sample, so the 4000
        // samples make 16000 bytes of data.
        for (int i = 0; i < 4000; ++i) {
            const float value = i % 2 == 0 ? 0.5f : -1.0f;
            testing::AppendU32(floats, std::bit_cast<std::uint32_t>(value));
        }
        testing::WavFile wide{.formatTag = 3,
                              .rate = 22050,
                              .blockAlign = 4,
                              .bits = 32,
                              .chunkBeforeData = "fact",
                              .chunkBody = {0xA0, 0x0F, 0, 0},
                              .moreChunks = {{"LIST", {'I', 'N', 'F', 'O'}}},
                              .data = floats};
        // 24-bit PCM passes the format check, but without a data chunk the library refuses it.
        testing::WavFile noData = wide;
        noData.formatTag = 1;
        noData.blockAlign = 3;
        noData.bits = 24;
        std::vector<std::uint8_t> broken = noData.Bytes();
        // The data chunk comes last: 8 bytes of chunk id and size, then the 16000 bytes of
        // samples. Counting 16008 back from the end lands on its id, and renaming that hides the
        // chunk while all sizes stay right. This holds only while nothing follows the data.
        std::copy_n("junk", 4, broken.end() - static_cast<std::ptrdiff_t>(floats.size() + 8));
        testing::WriteFile(w.dir.File("float.wav"), wide.Bytes());
        testing::WriteFile(w.dir.File("broken.wav"), broken);
        w.dialogs.files = {w.dir.File("float.wav"), w.dir.File("broken.wav")};

        QTest::mouseClick(w.Button("BtnReplace"), Qt::LeftButton);
        QVERIFY(w.dialogs.messages.empty());
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        QVERIFY(w.output.played.at(0) == BuildSoundWAV(Converted(wide)));

        QTest::mouseClick(w.Button("BtnReplace"), Qt::LeftButton);
        QCOMPARE(w.dialogs.messages.size(), std::size_t{1});
        const MessageRequest& message = w.dialogs.messages[0];
        // The reason in the brackets is the library's own wording, so only the text around it is
        // compared.
        QVERIFY2(message.text.starts_with(w.dir.File("broken.wav") +
                                          ": This sound file cannot be read ("),
                 message.text.c_str());
        QVERIFY(message.text.size() > 60); // the library's reason
        QVERIFY(message.text.ends_with(") and cannot be imported."));
        QCOMPARE(message.helpContext, 901);
        // Still the float file's samples: 4000 at 22,050 make 2000 at 11,025. The failed second
        // import left the earlier replacement in place.
        QCOMPARE(w.Sound("laser01").Header.DataLength, 2000);
    }

    void replacementsSurviveSaveAsAndANewLoad() {
        testing::TempDir dir;
        const std::string pig = dir.File("test.pig");
        const std::string data = dir.File("quorvel.dat");
        testing::WriteFile(pig, TestPig());
        const ProgramData descriptions = Descriptions();
        testing::WriteFile(
            data, EncodeProgramData(descriptions.SoundDescs, descriptions.BitmapDescs, Palette{}));
        const std::string wav8 = dir.File("eight.wav");
        testing::WriteFile(wav8, Wave8Bit(5000));
        // 10000 frames come down to 2500 samples, shown as 0.23.
        const testing::WavFile stereo = Wave44kStereo(4 * 2500);
        const std::string wav44 = dir.File("stereo.wav");
        testing::WriteFile(wav44, stereo.Bytes());

        ScriptedDialogs dialogs;
        RecordingSoundOutput output;
        MainWindowSetup setup =
            testing::MainWindowOnFiles(dialogs, dir.File("quorvel.ini"), data, pig);
        setup.soundOutput = &output;
        MainWindow main(setup);
        QAction* sounds = main.findChild<QAction*>(QStringLiteral("soundsItem"));
        QVERIFY(sounds->isEnabled());

        // Weapons: laser01 (row 1) from the 8-bit file, vulcan (row 2) from the stereo one.
        dialogs.files = {wav8, wav44};
        dialogs.answers = {MsgButton::OK}; // the stereo file's first channel is taken
        QStringList rows;
        sounds->trigger();
        // The panel opens within the main window; a modal window here would block the steps that
        // follow.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        {
            auto* form = main.WorkspaceView()->Sounds();
            // isVisibleTo asks whether the panel would show along with the main window, so the
            // check does not depend on that window being on the screen.
            QVERIFY(form && form->isVisibleTo(&main));
            auto* list = form->findChild<TabbedListBox*>(QStringLiteral("soundList"));
            // The current row decides which sound is replaced. Row 1 uses up the 8-bit file and
            // row 2 the stereo file and the queued OK, so the order must match the two queues.
            list->setCurrentRow(1);
            form->BtnReplaceClick();
            list->setCurrentRow(2);
            form->BtnReplaceClick();
            for (int i = 0; i < list->count(); ++i) {
                rows << list->item(i)->text();
            }
        }
        QCOMPARE(rows,
                 (QStringList{"Fusion cannon\t  0.27\tfusion\t", "Laser bolt\t  0.45\tlaser01\tR",
                              "Vulcan cannon\t  0.23\tvulcan\tR"}));
        QVERIFY(main.Resources().ResourcesChanged);

        const std::string saved = dir.File("saved.pig");
        dialogs.files = {saved};
        main.SaveResourceFileAs();
        QVERIFY(dialogs.boxes.empty());
        // Saving has written the replacements out, so the set no longer counts as changed.
        QVERIFY(!main.Resources().ResourcesChanged);

        main.LoadPIG(saved);
        // The saved file is opened separately, and the bodies are found through the headers the
        // new load has read. Wrong offsets or lengths in the written file would show up here.
        BinaryFile file = BinaryFile::OpenRead(saved);
        const ResourceSet& set = main.Resources();
        QCOMPARE(set.MainPIG, saved);
        const auto body = [&](const std::string& name) {
            for (const TSound& s : set.SoundList) {
                if (s.EntryName == name) {
                    return SoundBody(file, set.DataAreaStart, s);
                }
            }
            // A missing name gives an empty body, which fails the comparisons below.
            return std::vector<std::uint8_t>{};
        };
        QVERIFY(body("laser01") == testing::Pattern(5000));
        QVERIFY(body("vulcan") == Converted(stereo));
        // fusion was not touched, but vulcan and laser01 stand before it in the file and both
        // changed their size. Its bytes come out right only if its offset was worked out anew.
        QVERIFY(body("fusion") == testing::PatternBody(3001, 5));
    }

    void aResourceFileThatCannotBeReadShowsTheErrorOnPlay() {
        testing::TempDir dir;
        const std::string pig = dir.File("test.pig");
        const std::string data = dir.File("quorvel.dat");
        testing::WriteFile(pig, TestPig());
        const ProgramData descriptions = Descriptions();
        testing::WriteFile(
            data, EncodeProgramData(descriptions.SoundDescs, descriptions.BitmapDescs, Palette{}));
        ScriptedDialogs dialogs;
        MainWindowSetup setup =
            testing::MainWindowOnFiles(dialogs, dir.File("quorvel.ini"), data, pig);
        MainWindow main(setup);
        main.Resources().OpenFile.reset(); // the set holds no file to read from

        // The panel shows without reading a body; Play needs the file, which is gone: the command
        // ends with the error box, and no window of its own opens.
        const testing::ModalProbe probe;
        main.findChild<QAction*>(QStringLiteral("soundsItem"))->trigger();
        main.WorkspaceView()->Sounds()->BtnPlayClick();
        QVERIFY(!probe.Shown());
        QCOMPARE(dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(dialogs.boxes[0],
                 (BoxRequest{"Quorvel",
                             pig + ": File not found.\rNo file or folder has that name (any more).",
                             BoxIcon::Stop}));
        // The error path must take down any busy cursor as well, or it would stay over the whole
        // application.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // The window on the bundled sample and data file, as a user sees it.
    void screenshotOnTheSample() {
        const std::string bin = QUORVEL_BIN_DIR;
        const std::string pig = bin + "/sample.pig";
        ProgramData data = ReadProgramData(bin + "/quorvel.dat");
        ScriptedDialogs dialogs;
        RecordingSoundOutput output;
        // The set, the data, the dialogs and the output are passed on by pointer, so they are
        // declared before the form and outlive it.
        ResourceSet set = *ReadPIG(pig);
        SoundManager form(SoundManagerSetup{{&set, &data, nullptr, &dialogs}, &output});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        auto* list = form.findChild<TabbedListBox*>(QStringLiteral("soundList"));
        // Every text of the panel fits its control, and every control the panel.
        for (QWidget* child : form.findChildren<QWidget*>()) {
            // Hidden children have no layout worth checking, and the waveform is left out by name.
            if (!child->isVisibleTo(&form) || child->objectName() == QStringLiteral("waveform")) {
                continue;
            }
            // Children may sit inside other widgets, so the position is mapped to the form before
            // it is compared.
            QVERIFY2(form.rect().contains(QRect(child->mapTo(&form, QPoint(0, 0)), child->size())),
                     qPrintable(child->objectName()));
            const auto* label = qobject_cast<QLabel*>(child);
            // A label that wraps its words may be narrower than its size hint, so only labels on
            // one line and push buttons are held to it.
            if ((label && !label->wordWrap()) || qobject_cast<QPushButton*>(child)) {
                QVERIFY2(child->width() >= child->sizeHint().width() &&
                             child->height() >= child->sizeHint().height(),
                         qPrintable(child->objectName()));
            }
        }

        // One sound of the sample shows as a packed one would: its header says so.
        for (TSound& sound : set.SoundList) {
            if (sound.EntryName == "laser01") {
                // Two 4-bit samples fit in a byte and an odd last one takes a byte of its own:
                // 1323 samples would need 662 bytes. Only the header changes, so the list is
                // filled again below to show the mark.
                sound.Header.DataLength = (sound.Header.Length + 1) / 2;
            }
        }
        form.GrpShowClick();

        // The titles stand over the columns, and every row fits the list.
        const std::vector<int> stops = list->TabStopPixels();
        const QStringList titles = {"Description", "Length", "Name", "Rep", "Packed"};
        const int textLeft = list->TextLeft();
        for (int i = 0; i < titles.size(); ++i) {
            auto* title = form.findChild<QLabel*>("title" + titles[i]);
            QCOMPARE(title->text(), titles[i]);
            // The first column starts at the left edge and has no tab stop, so title i stands at
            // stop i - 1: Length at stops[0], Packed at stops[3].
            QCOMPARE(title->x(), (i == 0 ? 0 : textLeft + stops[std::size_t(i - 1)]));
            QVERIFY(title->mapTo(&form, QPoint(0, title->height())).y() <=
                    list->mapTo(&form, QPoint(0, 0)).y());
        }
        int shown = 0;
        int packed = 0;
        for (int category = 0; category < 6; ++category) {
            form.findChild<QRadioButton*>(QStringLiteral("grpShowItem%1").arg(category))->click();
            shown += list->count();
            for (int r = 0; r < list->count(); ++r) {
                const QString text = list->item(r)->text();
                const QStringList parts = text.split('\t');
                // Adds 1 for a row with a fifth part that is P. An unpacked row splits into four
                // parts, the last of them empty or R.
                packed += parts.size() == 5 && parts[4] == QStringLiteral("P");
                const std::vector<int> columns = list->ColumnPositionsOf(text);
                // A text too wide for its column would push the next one past its stop. A row of 4
                // parts is checked against the first 3 stops, a packed row of 5 against all 4.
                QCOMPARE(std::vector<int>(columns.begin() + 1, columns.end()),
                         std::vector<int>(stops.begin(), stops.begin() + parts.size() - 1));
                QVERIFY2(list->TextLeft() + columns.back() +
                                 list->fontMetrics().horizontalAdvance(parts.back()) <=
                             list->viewport()->width(),
                         qPrintable(text));
            }
        }
        // The six lists together hold as many rows as there are sounds, so none is lost for want
        // of a category and none is listed twice.
        QCOMPARE(shown, int(set.SoundList.size()));
        QCOMPARE(packed, 1);
        // Both marks fit their columns, whichever row shows them.
        QVERIFY(list->TextLeft() + stops[3] +
                    list->fontMetrics().horizontalAdvance(QStringLiteral("P")) <=
                list->viewport()->width());
        QVERIFY(stops[2] + list->fontMetrics().horizontalAdvance(QStringLiteral("R")) <= stops[3]);

        form.findChild<QRadioButton*>(QStringLiteral("grpShowItem0"))->click();
        list->setCurrentRow(1);
        // The list is sorted, so a row number is no index into the set. The item's user data
        // carries that index. Setting the replacement bytes directly is enough to get the R into
        // the picture.
        set.SoundList[list->item(1)->data(Qt::UserRole).toULongLong()].ReplacementData =
            std::vector<std::uint8_t>(100, 0x80);
        form.GrpShowClick();
        // Filling the list again makes its first row current, so the row with the mark is selected
        // once more before the picture is taken.
        list->setCurrentRow(1);
        const QString shot = testing::SaveSettledScreenshot(&form, QStringLiteral("sound-manager"));
        qInfo("screenshot: %s", qPrintable(shot));
    }
};

// Makes the main function with the application object that widgets need. The moc output is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SoundManagerTest)
#include "SoundManagerTest.moc"
