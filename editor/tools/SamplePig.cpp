// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/SamplePig.h"

#include "common/AtomicFile.h"
#include "common/IoError.h"
#include "editor/tools/SampleArt.h"
#include "formats/pig/PigLayout.h"

namespace quorvel::tools {

namespace {

class SampleBuilder {
public:
    // A single picture (frame 0) or one frame of an animation (frame byte 64 on).
    void AddBitmap(const std::string& name, const Picture& picture, bool compress,
                   std::uint8_t frame = 0, std::uint8_t flags = 0) {
        BitmapHeader header;
        header.Name = NameFieldOf(name);
        header.Frame = frame;
        if (picture.Width == WideWidth) {
            header.Frame = FrameWide;
            header.WidthByte = WideWidthByte;
        } else {
            header.WidthByte = static_cast<std::uint8_t>(picture.Width);
        }
        header.HeightByte = static_cast<std::uint8_t>(picture.Height);
        header.Flags = flags;
        header.AverageColor = picture.Pixels[picture.Pixels.size() / 2];
        auto coded = compress ? CompressedBody(picture) : std::nullopt;
        if (coded) {
            header.Flags |= FlagCompressed;
        }
        contents_.Bitmaps.push_back(header);
        contents_.BitmapBodies.push_back(coded ? std::move(*coded) : picture.Pixels);
    }

    void AddAnimation(const std::string& name, int frames, int size, int hue, bool compress) {
        for (int i = 0; i < frames; ++i) {
            AddBitmap(name, MakeSprite(size, i, hue), compress,
                      static_cast<std::uint8_t>(FrameFirst + i), FlagTransparent);
        }
    }

    void AddSound(const std::string& name, std::vector<std::uint8_t> samples) {
        SoundHeader header;
        header.Name = NameFieldOf(name);
        header.Length = header.DataLength = static_cast<std::int32_t>(samples.size());
        contents_.Sounds.push_back(header);
        contents_.SoundBodies.push_back(std::move(samples));
    }

    std::vector<std::uint8_t> Build() const { return EncodePigFile(contents_); }

private:
    PigFileContents contents_;
};

} // namespace

std::vector<std::uint8_t> BuildSamplePig() {
    SampleBuilder pig;
    // Items
    pig.AddBitmap("hostage", MakeSprite(32, 0, 1), false, 0, FlagTransparent);
    pig.AddAnimation("pwr01", 6, 24, 2, true);
    // Weapons and ammunition
    pig.AddBitmap("cmissil1", MakeSeeThroughSprite(32, 0), true, 0,
                  FlagTransparent | FlagSeeThrough);
    pig.AddBitmap("vulcan", MakePattern(Pattern::Gradient, 32, 3), false);
    // Cockpit
    pig.AddBitmap("cockpit", MakeCockpit(), true, 0, FlagSeeThrough);
    pig.AddBitmap("gauge01", MakePattern(Pattern::Rings, 32, 4), true);
    // Floors and ceilings
    pig.AddBitmap("ceil001", MakePattern(Pattern::Checker, 64, 5), false);
    pig.AddBitmap("lava02", MakePattern(Pattern::Rings, 64, 0), true, FrameFirst);
    pig.AddBitmap("lava02", MakePattern(Pattern::Gradient, 64, 0), true, FrameFirst + 1);
    pig.AddBitmap("lava02", MakePattern(Pattern::Rings, 64, 3), true, FrameFirst + 2);
    // Walls and doors
    pig.AddBitmap("rock001", MakePattern(Pattern::Bricks, 64, 3), false);
    pig.AddBitmap("metl001", MakePattern(Pattern::Panel, 64, 4), true);
    for (int i = 0; i < 4; ++i) {
        Picture door = MakePattern(Pattern::Panel, 64, 2);
        // The door slides open: its middle turns transparent column by column.
        for (int y = 0; y < 64; ++y) {
            for (int x = 32 - 8 * i; x < 32 + 8 * i; ++x) {
                door.Pixels[std::size_t(y * 64 + x)] = TransparentIndex;
            }
        }
        pig.AddBitmap("door01", door, true, static_cast<std::uint8_t>(FrameFirst + i),
                      FlagTransparent);
    }
    // Robots
    pig.AddBitmap("rbot010", MakePattern(Pattern::Panel, 64, 1), false);
    pig.AddAnimation("eye01", 3, 16, 0, false);
    // Effects
    pig.AddAnimation("exp01", 8, 48, 3, true);
    pig.AddBitmap("spark01", MakeSprite(16, 2, 3), false, 0, FlagTransparent);
    // Other: one with a record of its own, one without
    pig.AddBitmap("empty", MakePattern(Pattern::Checker, 16, 5), false);
    pig.AddBitmap("sample", MakePattern(Pattern::Gradient, 40, 2), true);

    pig.AddSound("laser01", MakeSound(Tone::FallingSweep, 0.3));
    pig.AddSound("vulcan", MakeSound(Tone::Noise, 0.2));
    pig.AddSound("robot01", MakeSound(Tone::Warble, 0.6));
    pig.AddSound("count01", MakeSound(Tone::TwoTone, 0.4));
    pig.AddSound("explode1", MakeSound(Tone::Noise, 0.9));
    pig.AddSound("door1o", MakeSound(Tone::Rumble, 0.7));
    pig.AddSound("beep02", MakeSound(Tone::Beep, 0.15));
    return pig.Build();
}

int RunSampleGenerator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << "usage: quorvel-mksample OUTPUT\n";
        return 2;
    }
    try {
        const std::vector<std::uint8_t> pig = BuildSamplePig();
        AtomicFile output(args[0]);
        output.File().Write(pig);
        output.Commit();
        out << "quorvel-mksample: wrote " << args[0] << " (" << pig.size() << " bytes)\n";
        return 0;
    } catch (const IoError& e) {
        err << "quorvel-mksample: " << e.Path() << ": " << e.what() << "\n";
        return 1;
    }
}

} // namespace quorvel::tools
