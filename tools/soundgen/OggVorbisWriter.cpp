/*
 * Encodes a mono buffer with libvorbis and wraps the packets in Ogg pages. Samples go to the
 * encoder in blocks; finished blocks pass through the bitrate manager as packets, then into the
 * Ogg stream, which hands back pages to write. Everything goes to a temporary file that replaces
 * the target only after a complete write, so a failed encode leaves an earlier file untouched.
 */
#include "tools/soundgen/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace SoundGen {

namespace {

// FNV-1a, so the serial number stays the same between runs and machines.
int StreamSerial(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Dropping the top bit keeps the serial non-negative as an int.
    return static_cast<int>(h & 0x7fffffff);
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

bool WritePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) ==
               static_cast<size_t>(page.body_len);
}

}  // namespace

bool OggVorbisWriter::Write(const SoundBuffer& buffer, const std::string& file, float quality,
                            std::string& error) {
    // Being in the same folder as the target lets the final step be a plain rename.
    const std::string temp = file + ".tmp";
    std::unique_ptr<FILE, FileCloser> f(std::fopen(temp.c_str(), "wb"));
    if (!f) {
        error = "cannot create " + temp;
        return false;
    }

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, buffer.sampleRate(), quality) != 0) {
        vorbis_info_clear(&vi);
        error = "the encoder refused the format";
        std::filesystem::remove(temp);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    const std::string title = std::filesystem::path(file).stem().string();
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Pawmark");

    vorbis_dsp_state vd;
    vorbis_block vb;
    // The order matters: the analysis state is built from the settings, and the block from that
    // state.
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, StreamSerial(title));

    bool ok = true;
    ogg_page page;
    ogg_packet packet;
    {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
        // A Vorbis stream must open with these three packets in this order. Flushing them out
        // afterwards makes the audio start on a new page.
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        while (ok && ogg_stream_flush(&os, &page) != 0) ok = WritePage(f.get(), page);
    }

    // Feed the samples in blocks, then signal the end; drain whatever the encoder produces.
    const auto& samples = buffer.samples();
    size_t pos = 0;
    bool eos = false;
    while (ok && !eos) {
        // At 44100 Hz a 16 s clip has 705600 samples: 689 full blocks, one of 64, then a count of
        // 0. An empty buffer goes straight to the end signal.
        const size_t count = std::min<size_t>(1024, samples.size() - pos);
        if (count == 0) {
            // Writing zero samples tells the encoder that the input is over, so it releases what
            // it still holds.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) in[0][i] = std::clamp(samples[pos + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(count));
            pos += count;
        }
        while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here, because the bitrate manager delivers them in the loop
            // below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (ok && vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // This yields a page only when enough data has gathered, so often nothing is
                // written for a packet.
                while (ok && ogg_stream_pageout(&os, &page) != 0) {
                    ok = WritePage(f.get(), page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (count == 0 && !eos) {
            // The last packets may still sit in the stream.
            while (ok && ogg_stream_flush(&os, &page) != 0) ok = WritePage(f.get(), page);
            eos = true;
        }
    }

    // The states are freed in reverse order of dependence, with the settings last because the
    // encoder state refers to them.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);

    // Buffered bytes may fail to reach the disk only now, and that must be known before the
    // rename.
    if (std::fflush(f.get()) != 0) ok = false;
    // The file has to be closed first, since Windows does not rename an open one.
    f.reset();
    if (!ok) {
        error = "cannot write " + temp;
        std::filesystem::remove(temp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp + ": " + ec.message();
        std::filesystem::remove(temp);
        return false;
    }
    return true;
}

}  // namespace SoundGen
