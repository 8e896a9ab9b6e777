/*
 * Checks the WAV and Ogg decoders, the WAV encoder and the resource loader that finds sounds by
 * name. WAV inputs are assembled byte by byte, so a single field can be spoiled at a known offset,
 * while the Ogg tests start from a shipped sound and damage copies of it. A failed decode must
 * return nothing and log a line naming the file. The later tests go through an installed audio
 * system, first over the shipped sounds and then over a temporary assets folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

// A growing byte buffer for writing file headers. The methods return the buffer itself, so a
// header can be written as one chain in file order.
struct Bytes {
    std::vector<uint8_t> v;
    // Copies exactly four characters without the terminator, so the text passed in must have at
    // least four.
    Bytes& Tag(const char* t) {
        v.insert(v.end(), t, t + 4);
        return *this;
    }
    // Low byte first, as RIFF files need: 0xFFFE is written as FE FF. Bits above the sixteenth are
    // dropped, which U32 relies on for its halves.
    Bytes& U16(uint32_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
        return *this;
    }
    Bytes& U32(uint32_t x) { return U16(x & 0xFFFF).U16(x >> 16); }
    Bytes& Raw(std::initializer_list<uint8_t> b) {
        v.insert(v.end(), b);
        return *this;
    }
};

// A WAV file with the given format chunk fields and raw sample bytes (plus an odd-sized chunk before the data).
std::vector<uint8_t> Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, std::vector<uint8_t> data,
                         bool extensible = false) {
    Bytes b;
    // The RIFF size stays 0, so files built here decode only as long as the decoder does not
    // depend on that field.
    b.Tag("RIFF").U32(0).Tag("WAVE");
    // Bytes for one sample across the channels: one channel of 16 bits gives 1 * 16 / 8 = 2.
    uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    // The extensible form puts 0xFFFE where the encoding tag normally stands and moves the real
    // tag to the start of the sub-format identifier. Its chunk size adds up as 16 basic bytes, 2
    // for the extension length and 22 of extension, 40 together.
    if (extensible) {
        b.Tag("fmt ").U32(40).U16(0xFFFE).U16(channels).U32(rate).U32(rate * block).U16(block).U16(bits);
        b.U16(22).U16(bits).U32(0).U16(tag).Raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                                                 0x38, 0x9B, 0x71});
    } else {
        b.Tag("fmt ").U32(16).U16(tag).U16(channels).U32(rate).U32(rate * block).U16(block).U16(bits);
    }
    // The size says 3 but 4 bytes follow, because RIFF chunks are padded to an even length. A
    // reader that ignores the padding looks for the data chunk one byte too early.
    b.Tag("LIST").U32(3).Raw({'a', 'b', 'c', 0});  // odd size, padded
    b.Tag("data").U32(static_cast<uint32_t>(data.size()));
    b.v.insert(b.v.end(), data.begin(), data.end());
    return b.v;
}

// A file that cannot be opened gives an empty vector rather than an error, so a caller has to
// check the size.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path ShippedSounds() { return fs::path(TL_SOURCE_DIR) / "assets" / "Sounds"; }

TEST(AudioFile, WavRoundTripKeepsSamplesChannelsAndRate) {
    // Includes both ends of the 16-bit range. Six values over two channels make three samples, the
    // unit that the length is computed from.
    std::vector<int16_t> pcm{0, 32767, -32768, 1234, -1, 77};
    AudioClip clip("Pair", pcm, 2, 11025);
    auto back = DecodeWav(EncodeWav(clip), "Pair");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 11025);
    EXPECT_EQ(back->samples(), 3);
    EXPECT_EQ(back->pcm16(), pcm);
    EXPECT_FLOAT_EQ(back->length(), 3.0f / 11025.0f);

    AudioClip loud("Loud", std::vector<float>{2.0f, -0.5f, -3.0f}, 1, 8000);  // out-of-range floats clamp
    auto clamped = DecodeWav(EncodeWav(loud), "Loud");
    ASSERT_TRUE(clamped);
    // Floats scale by 32767, so -3.0 clamps to -1.0 and becomes -32767, not -32768, while -0.5
    // gives -16383.5 and rounds to -16384.
    EXPECT_EQ(clamped->pcm16(), (std::vector<int16_t>{32767, -16384, -32767}));
}

// One encoding of the same two levels. The label becomes part of the test's name, so it may hold
// only letters and digits.
struct WavFormatCase {
    const char* label;
    uint16_t tag;
    uint16_t bits;
    std::vector<uint8_t> data;  // two samples: +0.5 then -0.5
    bool extensible;
};

class WavFormats : public ::testing::TestWithParam<WavFormatCase> {};

TEST_P(WavFormats, DecodeToTheSameLevels) {
    const auto& c = GetParam();
    auto clip = DecodeWav(Wav(c.tag, 1, 22050, c.bits, c.data, c.extensible), c.label);
    ASSERT_TRUE(clip) << c.label;
    ASSERT_EQ(clip->samples(), 2);
    EXPECT_NEAR(clip->Sample(0, 0), 0.5f, 1e-2f);
    EXPECT_NEAR(clip->Sample(1, 0), -0.5f, 1e-2f);
}

// The bytes spell +0.5 and -0.5 in different ways. Eight-bit samples are unsigned around 128, so
// 0xC0 is (192 - 128) / 128 = 0.5; 16-bit ones are signed with the low byte first, so 00 40 is
// 16384 / 32768 = 0.5; and 0x3F000000 is the float 0.5.
INSTANTIATE_TEST_SUITE_P(
    AudioFile, WavFormats,
    ::testing::Values(WavFormatCase{"pcm8", 1, 8, {0xC0, 0x40}, false},
                      WavFormatCase{"pcm16", 1, 16, {0x00, 0x40, 0x00, 0xC0}, false},
                      WavFormatCase{"pcm24", 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, false},
                      WavFormatCase{"pcm32", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}, false},
                      WavFormatCase{"float32", 3, 32, {0, 0, 0, 0x3F, 0, 0, 0, 0xBF}, false},
                      WavFormatCase{"extensible16", 1, 16, {0x00, 0x40, 0x00, 0xC0}, true}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(AudioFile, DamagedWavGivesNullAndSaysWhy) {
    const std::vector<uint8_t> good = Wav(1, 1, 22050, 16, {1, 0, 2, 0});
    ASSERT_TRUE(DecodeWav(good, "good"));
    // Returns a copy of the good file with bytes overwritten at a fixed offset. With the layout
    // built by Wav, the encoding tag is at 20, channels at 22, rate at 24, block size at 32, bits
    // at 34 and the data size at 52. Adding or resizing a chunk before the data moves that last
    // offset, and the patch must fit inside the file.
    auto with = [&](size_t at, std::vector<uint8_t> patch) {
        auto b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not wave", with(8, {'A', 'V', 'I', ' '}), "not a RIFF/WAVE file"},
        {"adpcm", with(20, {2, 0}), "unsupported encoding"},
        {"12 bits", with(34, {12, 0}), "unsupported encoding"},
        {"no channels", with(22, {0, 0}), "unsupported channel count 0"},
        {"six channels", with(22, {6, 0}), "unsupported channel count 6"},
        {"zero rate", with(24, {0, 0, 0, 0}), "implausible sample rate"},
        {"bad block size", with(32, {3, 0}), "block size"},
        {"data past the end", with(52, {0xFF, 0, 0, 0}), "runs past the end"},
        {"cut in the format chunk", std::vector<uint8_t>(good.begin(), good.begin() + 28), "format chunk is cut short"},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no sample data"},
        {"empty data", Wav(1, 1, 22050, 16, {}), "contains no samples"},
    };
    for (const auto& c : cases) {
        // A capture per case keeps a message logged for an earlier file from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(DecodeWav(c.bytes, "Sounds/Broken.wav")) << c.label;
        EXPECT_TRUE(log.Contains("audio file \"Sounds/Broken.wav\"")) << c.label;
        EXPECT_TRUE(log.Contains(c.reason)) << c.label << ": got " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST(AudioFile, OggDecodesAndDamagedOggGivesNull) {
    const auto bytes = ReadFile(ShippedSounds() / "Button.ogg");
    // Guards the fixed offsets used below, which would otherwise reach past the end of a missing
    // or tiny file.
    ASSERT_GT(bytes.size(), 200u);
    auto clip = DecodeOgg(bytes, "Button");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.07f, 0.005f);

    auto headerHit = bytes;
    // Offset 29 follows from the Ogg layout: a 27-byte page header, one segment length and the
    // packet type byte come first.
    std::memset(headerHit.data() + 29, 'x', 6);  // the "vorbis" signature of the identification header
    auto garbage = bytes;
    // The first four bytes stay intact so that the decoder gets past the page marker and has to
    // cope with nonsense behind it. The formula gives the same bytes on each run.
    for (size_t i = 4; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged{
        {"wav bytes", Wav(1, 1, 22050, 16, {1, 0})},
        {"cut after the first page", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60)},
        {"header signature", headerHit},
        {"garbage after the capture pattern", garbage},
    };
    for (const auto& [label, b] : damaged) {
        LogCapture log;
        EXPECT_FALSE(DecodeOgg(b, "Button.ogg")) << label;
        EXPECT_TRUE(log.Contains("audio file \"Button.ogg\"")) << label;
    }
}

TEST(AudioFile, EveryShippedSoundLoadsWithinTheBudget) {
    struct Expect {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // The length ranges are wide on purpose: a sound can be replaced by a similar one, but a
    // cut-off or wrongly decoded file still stands out.
    const Expect sounds[] = {
        {"Button", 0.02f, 0.3f},        {"MenuBGM", 20.0f, 40.0f},     {"TackleSplash", 0.2f, 2.0f},
        {"FallingSplash", 0.3f, 3.0f},  {"AmbientDay", 5.0f, 30.0f},   {"AmbientRain", 5.0f, 30.0f},
        {"AmbientStorm", 5.0f, 30.0f},  {"Thunder", 2.0f, 10.0f},      {"Reel", 0.3f, 3.0f},
        {"Strike", 0.2f, 2.0f},         {"RodSwish", 0.2f, 1.5f},      {"Walking", 0.5f, 5.0f},
        {"CoinsIn", 0.2f, 2.0f},        {"CoinsOut", 0.2f, 2.0f},      {"BoatHit", 0.2f, 2.0f},
    };
    testing::TestWorld world;
    Audio::Install(world.engine(), AudioOutput::Silent);
    for (const auto& s : sounds) {
        auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + s.name);
        ASSERT_TRUE(clip) << s.name;
        EXPECT_EQ(clip->name, s.name);
        EXPECT_GE(clip->length(), s.minSeconds) << s.name;
        EXPECT_LE(clip->length(), s.maxSeconds) << s.name;
        float peak = 0.0f;
        // Looks at the first channel only; the loudest sample has to exceed a tenth of full scale.
        for (int i = 0; i < clip->samples(); ++i) peak = std::max(peak, std::abs(clip->Sample(i, 0)));
        EXPECT_GT(peak, 0.1f) << s.name << " is (nearly) silent";
    }
    // Adds up the whole folder, including files not named in the table, against a limit of 5 *
    // 1024 * 1024 = 5242880 bytes.
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(ShippedSounds())) total += entry.file_size();
    EXPECT_LT(total, 5u * 1024u * 1024u);
}

TEST(AudioFile, ResourceLoaderFindsOggOrWavUnderTheAssetsFolder) {
    // The process id keeps test runs going on at the same time out of each other's folders; the
    // removal that follows clears leftovers from a run that had the same id.
    fs::path root = fs::temp_directory_path() / ("tl_audio_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // 441 samples at 44100 per second last 0.01 s. The clip is encoded under the name "x", so the
    // "Tone" expected below has to come from the resource path.
    WriteFile(root / "Sounds" / "Tone.wav", EncodeWav(AudioClip("x", std::vector<int16_t>(441, 1000), 1, 44100)));
    WriteFile(root / "Sounds" / "Broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    fs::copy_file(ShippedSounds() / "Button.ogg", root / "Sounds" / "Click.ogg");

    testing::TestWorld world;
    // Set before the first load, so the lookups go to the temporary folder and not to the shipped
    // assets.
    world.engine().settings.assetsPath = root.string();
    Audio::Install(world.engine(), AudioOutput::Silent);

    auto tone = Resources::Load<AudioClip>("Sounds/Tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->name, "Tone");
    EXPECT_FLOAT_EQ(tone->length(), 0.01f);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Tone"), tone);  // loaded once
    auto click = Resources::Load<AudioClip>("Sounds/Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name, "Click");

    LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Missing"));
    EXPECT_TRUE(log.Contains("Sounds/Missing"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Broken"));
    EXPECT_TRUE(log.Contains("Broken.wav\": not a RIFF/WAVE file"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace tl
