/*
 * Turns sound file bytes into clips and a clip back into bytes. LoadAudioClip reads the whole file
 * and picks DecodeWav or DecodeOgg by extension; each checks the container and format before it
 * fills the sample vector that the new AudioClip takes over. WAV data of 8 or 16 bits and Ogg data
 * become int16, wider WAV data becomes float. A failed check leaves through Fail, which logs and
 * yields null. EncodeWav writes 16-bit PCM whatever the clip holds.
 */
#include "engine/audio/AudioFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace tl {

namespace {

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// Builds the value from single bytes, low byte first, so neither the alignment of `p` nor the byte
// order of the host matters. The caller makes sure the bytes exist.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
    Debug::LogError("audio file \"" + name + "\": " + why);
    return nullptr;
}

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name) {
    // The length test comes first so that both comparisons stay inside the buffer. The RIFF size
    // in bytes 4 to 7 is ignored; the span's own length is the limit.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    WavFormat fmt;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Walks the chunks until the first data chunk, and needs 8 bytes left for a chunk's tag and
    // size. That condition also keeps `available` from wrapping below zero.
    while (pos + 8 <= bytes.size() && !data) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Fail(name, "format chunk is cut short");
            const uint8_t* f = chunk + 8;
            fmt.tag = ReadU16(f);
            fmt.channels = ReadU16(f + 2);
            fmt.frequency = static_cast<int>(std::min<uint32_t>(ReadU32(f + 4), INT_MAX));
            fmt.blockAlign = ReadU16(f + 12);
            fmt.bits = ReadU16(f + 14);
            if (fmt.tag == kWaveExtensible) {
                if (size < 40) return Fail(name, "extensible format chunk is cut short");
                fmt.tag = ReadU16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(name, "sample data comes before the format chunk");
            if (size > available) return Fail(name, "sample data runs past the end of the file");
            data = chunk + 8;
            dataSize = size;
        }
        // An unknown chunk that claims more bytes than remain ends the walk, and the two tests
        // after the loop report what was not found.
        if (size > available) break;
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!haveFormat) return Fail(name, "no format chunk");
    if (!data) return Fail(name, "no sample data");

    bool pcm = fmt.tag == kWavePcm && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    bool isFloat = fmt.tag == kWaveFloat && fmt.bits == 32;
    if (!pcm && !isFloat)
        return Fail(name, "unsupported encoding (format " + std::to_string(fmt.tag) + ", " + std::to_string(fmt.bits) +
                              " bits); expected PCM or 32-bit float");
    if (fmt.channels < 1 || fmt.channels > 2)
        return Fail(name, "unsupported channel count " + std::to_string(fmt.channels) + "; expected mono or stereo");
    if (fmt.frequency < 1000 || fmt.frequency > 384000)
        return Fail(name, "implausible sample rate " + std::to_string(fmt.frequency));
    int bytesPerSample = fmt.bits / 8;
    // Past this test blockAlign equals a product of two positive numbers, so the division below
    // cannot be by zero. For 16-bit stereo it has to be 4.
    if (fmt.blockAlign != bytesPerSample * fmt.channels) return Fail(name, "block size does not match the format");

    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames, thus 4 samples.
    size_t count = dataSize / static_cast<size_t>(fmt.blockAlign) * static_cast<size_t>(fmt.channels);
    if (count == 0) return Fail(name, "contains no samples");

    if (fmt.bits == 8 || fmt.bits == 16) {
        std::vector<int16_t> out(count);
        // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        for (size_t i = 0; i < count; ++i)
            out[i] = fmt.bits == 8 ? static_cast<int16_t>((data[i] - 128) * 256)
                                   : static_cast<int16_t>(ReadU16(data + 2 * i));
        return std::make_shared<AudioClip>(name, std::move(out), fmt.channels, fmt.frequency);
    }
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * static_cast<size_t>(bytesPerSample);
        if (isFloat) {
            uint32_t raw = ReadU32(s);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // NaN and infinity are replaced with silence; finite values beyond -1..1 are kept as
            // they are.
            out[i] = std::isfinite(v) ? v : 0.0f;
        } else if (fmt.bits == 24) {
            // The three bytes go into the top of the word so that the sample's sign bit lands in
            // bit 31 and the 32-bit divisor fits here too: bytes 00 00 40 give 0x40000000, which
            // is 0.5.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(s[0]) << 8) | (static_cast<uint32_t>(s[1]) << 16) |
                                             (static_cast<uint32_t>(s[2]) << 24));
            out[i] = static_cast<float>(v) / 2147483648.0f;
        } else {
            out[i] = static_cast<float>(static_cast<int32_t>(ReadU32(s))) / 2147483648.0f;
        }
    }
    return std::make_shared<AudioClip>(name, std::move(out), fmt.channels, fmt.frequency);
}

std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return Fail(name, "not an Ogg stream");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Fail(name, "file too large");
    int channels = 0;
    int frequency = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &frequency, &decoded);
    // Takes over the decoder's malloc'd buffer before the checks, so each return below frees it.
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) return Fail(name, "damaged or unsupported Ogg Vorbis stream");
    if (channels < 1 || channels > 2)
        return Fail(name, "unsupported channel count " + std::to_string(channels) + "; expected mono or stereo");
    if (frequency < 1000 || frequency > 384000)
        return Fail(name, "implausible sample rate " + std::to_string(frequency));
    if (frames == 0) return Fail(name, "contains no samples");
    size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    std::vector<int16_t> out(decoded, decoded + count);
    return std::make_shared<AudioClip>(name, std::move(out), channels, frequency);
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("audio file \"" + file.string() + "\": cannot be opened");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string ext = file.extension().string();
    // Lowercased so that ".WAV" matches too; the parameter is unsigned because std::tolower is
    // undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The full path serves as the name while decoding, so errors point to the file; a decoded clip
    // is renamed to the stem afterwards.
    std::string label = file.string();
    std::shared_ptr<AudioClip> clip;
    if (ext == ".wav")
        clip = DecodeWav(bytes, label);
    else if (ext == ".ogg")
        clip = DecodeOgg(bytes, label);
    else
        return Fail(label, "unknown sound file type \"" + ext + "\"");
    if (clip) clip->name = file.stem().string();
    return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    size_t count = static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels());
    uint32_t dataSize = static_cast<uint32_t>(count * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    auto put = [&out](const char* tag) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
    };
    auto u16 = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto channels = static_cast<uint32_t>(clip.channels());
    auto frequency = static_cast<uint32_t>(clip.frequency());
    put("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the samples.
    u32(36 + dataSize);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(kWavePcm);
    u16(channels);
    u32(frequency);
    u32(frequency * channels * 2);
    u16(channels * 2);
    u16(16);
    put("data");
    u32(dataSize);
    for (size_t i = 0; i < count; ++i) {
        int16_t s;
        if (clip.format() == SampleFormat::Int16) {
            s = clip.pcm16()[i];
        } else {
            // Clamping keeps the scaled value within int16: 1.0 gives 32767 and -1.0 gives -32767.
            float v = std::clamp(clip.pcmFloat()[i], -1.0f, 1.0f);
            s = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        u16(static_cast<uint16_t>(s));
    }
    return out;
}

}  // namespace tl
