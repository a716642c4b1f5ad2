// SPDX-License-Identifier: GPL-3.0-or-later
// Leaks a block allocated by our own code, the size of the D-Bus library's leak: the sanitizer
// build's suppressions must not hide it (the test passes when LeakSanitizer reports it).

int main() {
    char* volatile lost = new char[1032];
    lost[0] = 1;
    lost = nullptr;
    return 0;
}
