// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Image Manager window tests share: a resource file of test bitmaps with their
// descriptions and an exact palette, the scripted dialogs, BMP files to import, and helpers that
// drive modal windows.

#include "editor/core/PaletteInUse.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/ui/images/QtPictures.h"
#include "formats/bmp/RgbPicture.h"
#include "testkit/ManagerFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"
#include "tests/editor/ui/QtScriptedDialogs.h"
#include "tests/editor/ui/WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace quorvel::testing {

// Category items of the "Show:" group.
inline constexpr int ItemsCategory = 0;
inline constexpr int CockpitCategory = 2;
inline constexpr int FloorsCategory = 3;
inline constexpr int WallsCategory = 4;
inline constexpr int EffectsCategory = 6;
inline constexpr int OtherCategory = 7;

// A high-resolution picture as version 1.4 files hold them: Frame 0x80 with WidthByte 128 is 640
// pixels wide; a plain body of 640 x 112, in bands of colour that change across and down.
inline testing::PigBitmap WidePicture(std::string name) {
    constexpr int Width = 640;
    constexpr int Height = 112;
    std::vector<std::uint8_t> body;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            body.push_back(static_cast<std::uint8_t>((x / 40) * 8 + y / 16));
        }
    }
    return testing::Bitmap(std::move(name), HighResWidthByte, Height, std::move(body), 0,
                           FrameWide);
}

// 256 colours whose 6-bit components differ pairwise in (red, green): every colour of the table
// is its own nearest colour, so a picture made of table colours maps back exactly.
inline Palette ExactPalette() {
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[std::size_t(3 * i)] = static_cast<std::uint8_t>(i % 64);
        palette[std::size_t(3 * i + 1)] = static_cast<std::uint8_t>(i / 4);
        palette[std::size_t(3 * i + 2)] = static_cast<std::uint8_t>((i * 7) % 64);
    }
    return palette;
}

// The game's two special indices in a 16 x 8 picture, described as "Marked pixels" in Other:
// columns 0 to 5 transparent (255), 6 to 9 see-through (254), the rest plain colours but for one
// lone transparent pixel at 12, 3.
inline testing::PigBitmap MarkedPicture(std::string name) {
    std::vector<std::uint8_t> body;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool lone = x == 12 && y == 3;
            body.push_back(static_cast<std::uint8_t>(x < 6 || lone ? 255 : x < 10 ? 254 : x + y));
        }
    }
    return testing::Bitmap(std::move(name), 16, 8, std::move(body));
}

// Items: "Blue key" (4 x 3), "Duplicate" (twice under one name and frame byte: 2 x 2, then
// 3 x 3), "Energy boost" (3 frames). Walls: "Door" (30 frames), "Wall". Effects: a compressed
// body whose run passes the row's edge. Cockpit: nothing. `extra` bitmaps follow them; "wide"
// (WidePicture) is described as "Wide picture" in Floors, "marks" (MarkedPicture) as "Marked
// pixels" in Other.
struct ManagerWorld {
    testing::TempDir dir;
    std::string pig = dir.File("test.pig");
    ProgramData data;
    PaletteInUse palette; // the data file's palette, as the editor takes it without game files
    ResourceSet resources;
    ScriptedDialogs dialogs;

    explicit ManagerWorld(std::vector<testing::PigBitmap> extra = {}) {
        data = DescData({{"key", 'I', "Blue key"},
                         {"dup", 'I', "Duplicate"},
                         {"boost", 'I', "Energy boost"},
                         {"door", 'T', "Door"},
                         {"wall", 'T', "Wall"},
                         {"broken", 'E', "Broken spark"},
                         {"wide", 'F', "Wide picture"},
                         {"marks", '?', "Marked pixels"}});
        data.PaletteBytes = ExactPalette();
        palette = DataFilePalette(data, dir.File("quorvel.dat"));

        testing::PigBuilder builder;
        builder.bitmaps.push_back(testing::Bitmap("key", 4, 3, testing::PatternBody(12, 1)));
        builder.bitmaps.push_back(testing::Bitmap("dup", 2, 2, testing::PatternBody(4, 2)));
        for (int i = 0; i < 3; ++i) {
            builder.bitmaps.push_back(testing::Bitmap("boost", 2, 2,
                                                      testing::PatternBody(4, std::uint8_t(10 + i)),
                                                      0, std::uint8_t(FrameFirst + i)));
        }
        builder.bitmaps.push_back(testing::Bitmap("dup", 3, 3, testing::PatternBody(9, 3)));
        for (int i = 0; i < 30; ++i) {
            builder.bitmaps.push_back(
                testing::Bitmap("door", 2, 2, testing::PatternBody(4, std::uint8_t(40 + i)),
                                FlagTransparent, std::uint8_t(FrameFirst + i)));
        }
        builder.bitmaps.push_back(testing::Bitmap("wall", 8, 8, testing::PatternBody(64, 5)));
        // 2 x 1, a run of 5 in a row of 2.
        builder.bitmaps.push_back(testing::Bitmap(
            "broken", 2, 1, {9, 0, 0, 0, 4, 0xE5, 0x07, 0x07, 0xE0}, FlagCompressed));
        builder.bitmaps.insert(builder.bitmaps.end(), extra.begin(), extra.end());
        testing::WriteFile(pig, builder.Build());
        Load();
    }

    void Load() { QVERIFY(LoadPIG(resources, pig)); }

    TTexture& Named(const std::string& name, std::uint8_t frame = 0) {
        for (TTexture& t : resources.TextureList) {
            if (t.EntryName == name && t.Header.Frame == frame) {
                return t;
            }
        }
        throw std::runtime_error("no texture " + name);
    }

    // What the window shows for a texture.
    QImage Decoded(const TTexture& texture) {
        return Rgb(DibToImage(BuildTextureDIB(resources.PigFile(), resources.DataAreaStart, texture,
                                              palette.Colors, {})));
    }

    static QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
};

// A 24-bit BMP file whose pixels are colours of the palette: pixel (x, y) has entry
// (x + 3 y) mod 250.
std::vector<std::uint8_t> PaletteColourBmp(const ColorTable& colors, int width, int height);

// The picture of the file at `path` as Replace... reads it for the import dialog.
RgbPicture ImportPictureOf(const std::string& path);

template <typename T> T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        QTest::qFail((std::string("no control ") + name).c_str(), __FILE__, __LINE__);
    }
    return child;
}

// The names of texts that do not fit their controls or their window.
QStringList ClippedTexts(QWidget* window);

} // namespace quorvel::testing
