// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests of the Image Manager, one test class after the other.

#include <QApplication>

int RunImageManagerTest(int argc, char** argv);
int RunImportDialogTest(int argc, char** argv);
int RunImageManagerScreenshotTest(int argc, char** argv);
int RunPictureViewTest(int argc, char** argv);
int RunImageManagerFindTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    failed += RunImageManagerTest(argc, argv);
    failed += RunImportDialogTest(argc, argv);
    failed += RunImageManagerScreenshotTest(argc, argv);
    failed += RunPictureViewTest(argc, argv);
    failed += RunImageManagerFindTest(argc, argv);
    return failed == 0 ? 0 : 1;
}
