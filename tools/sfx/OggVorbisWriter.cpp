/*
 * Encodes mono samples into a complete Ogg Vorbis file held in memory. Samples go to the Vorbis
 * analyser in chunks, finished blocks come out as packets, the Ogg stream groups packets into
 * pages, and writePage appends those pages to the returned bytes. The three header packets must
 * enter the stream before any audio, and the end of input must be signalled before the last pages
 * are flushed.
 */
#include "tools/sfx/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace tl::sfx {

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& mono, int frequency, float quality,
                                     const std::string& title, uint32_t serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // A rejected rate or quality gives an empty result; so far info alone needs clearing.
    if (vorbis_encode_init_vbr(&info, 1, frequency, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    ogg_page page;
    auto writePage = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();  // audio starts on a fresh page

    // Run after each write to empty the analyser. One chunk may complete several blocks or none,
    // and pageout yields a page once enough data has gathered, so packets can wait in the stream
    // between calls.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
    };
    constexpr size_t kChunk = 4096;
    for (size_t pos = 0; pos < mono.size(); pos += kChunk) {
        size_t n = std::min(kChunk, mono.size() - pos);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::copy(mono.begin() + static_cast<long>(pos), mono.begin() + static_cast<long>(pos + n), buffer[0]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of input, letting the encoder finish its last block and flag
    // the final packet. The flush after it writes out a partly filled page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // The block and dsp states refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace tl::sfx
