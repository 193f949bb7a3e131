/*
 * Extracts size, duration, frame rate and the presence of sound from an MP4 file. ReadFile walks
 * the top-level boxes by seeking until it meets "moov", loads that box and hands it to ReadMovie.
 * ReadMovie descends through nested boxes with ForEachBox, filling one Track per "trak", and then
 * combines the tracks into a VideoInfo. Parsing works on string views into the loaded buffer, so
 * the buffer must outlive the walk.
 */
#include "engine/video/Mp4HeaderReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace Engine {

namespace {

// The movie box is read whole; larger ones are not a short clip's.
constexpr uint64_t kMaxMovieBox = 64ull << 20;

// MP4 stores integers with the most significant byte first; building them by shifts gives the same
// value on any host. The caller must have checked that four bytes are there.
uint32_t Be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}
uint64_t Be64(const unsigned char* p) {
    return static_cast<uint64_t>(Be32(p)) << 32 | Be32(p + 4);
}

// A view of bytes that refuses reads past its end.
class Bytes {
public:
    explicit Bytes(std::string_view data) : _data(data) {}
    bool Has(size_t offset, size_t count) const {
        // Compares with the remaining length rather than adding offset and count, because the sum
        // could wrap around for huge values.
        return offset <= _data.size() && count <= _data.size() - offset;
    }
    // Does no check of its own, so a matching Has must come first.
    const unsigned char* At(size_t offset) const {
        return reinterpret_cast<const unsigned char*>(_data.data()) + offset;
    }
    std::string_view Sub(size_t offset, size_t count) const { return _data.substr(offset, count); }
    size_t size() const { return _data.size(); }

private:
    std::string_view _data;
};

// Both views point into the list being walked and own nothing.
struct Box {
    std::string_view type;
    std::string_view body;
};

// Calls fn(box) for each box in the list; false when a size runs past the list.
template <class Fn>
bool ForEachBox(std::string_view list, Fn&& fn) {
    Bytes b(list);
    size_t at = 0;
    while (at < b.size()) {
        if (!b.Has(at, 8)) return false;
        // The size counts the whole box, header included. A size of 1 means that the real size
        // follows as 64 bits after the type, and 0 means that the box runs to the end of the list.
        uint64_t size = Be32(b.At(at));
        size_t header = 8;
        if (size == 1) {
            if (!b.Has(at, 16)) return false;
            size = Be64(b.At(at + 8));
            header = 16;
        } else if (size == 0) {
            size = b.size() - at;
        }
        // The lower bound also guarantees progress: a size below the header would make the body
        // length wrap, and the loop must move forward by at least eight bytes.
        if (size < header || size > b.size() - at) return false;
        fn(Box{b.Sub(at + 4, 4), b.Sub(at + header, static_cast<size_t>(size) - header)});
        at += static_cast<size_t>(size);
    }
    return true;
}

// Time scale and duration of an mvhd or mdhd box (same layout up to the duration).
bool ReadTimes(std::string_view body, uint32_t& timescale, uint64_t& duration) {
    Bytes b(body);
    if (!b.Has(0, 4)) return false;
    // Version 1 has 64-bit creation and modification times, which puts the time scale at 20 and a
    // 64-bit duration at 24. Version 0 has 32-bit ones, which puts them at 12 and 16.
    if (b.At(0)[0] == 1) {
        if (!b.Has(4, 28)) return false;
        timescale = Be32(b.At(20));
        duration = Be64(b.At(24));
    } else {
        if (!b.Has(4, 16)) return false;
        timescale = Be32(b.At(12));
        duration = Be32(b.At(16));
    }
    // Callers divide by the time scale, so zero counts as unreadable. A duration of 90000 at a
    // scale of 30000 becomes 3 seconds.
    return timescale > 0;
}

struct Track {
    std::string handler;
    double width = 0, height = 0;
    double seconds = 0;
    uint64_t samples = 0;
};

void ReadTrackHeader(std::string_view body, Track& track) {
    Bytes b(body);
    if (!b.Has(0, 4)) return;
    // Width and height (16.16 fixed point) close the box: after the times, the reserved words,
    // layer, group, volume and the 3 x 3 matrix.
    const size_t sizeAt = b.At(0)[0] == 1 ? 88 : 76;
    if (!b.Has(sizeAt, 8)) return;
    // For example, 0x07800000 / 65536 is 1920.
    track.width = Be32(b.At(sizeAt)) / 65536.0;
    track.height = Be32(b.At(sizeAt + 4)) / 65536.0;
}

void ReadSampleTable(std::string_view stbl, Track& track) {
    ForEachBox(stbl, [&](const Box& box) {
        Bytes b(box.body);
        // The count sits at offset 8 in both box kinds, after the version and flags and one more
        // 32-bit word.
        if (box.type == "stsz" && b.Has(0, 12)) track.samples = Be32(b.At(8));
        if (box.type == "stz2" && b.Has(0, 12)) track.samples = Be32(b.At(8));
    });
}

void ReadMedia(std::string_view mdia, Track& track) {
    ForEachBox(mdia, [&](const Box& box) {
        if (box.type == "mdhd") {
            uint32_t timescale = 0;
            uint64_t duration = 0;
            if (ReadTimes(box.body, timescale, duration))
                track.seconds = static_cast<double>(duration) / timescale;
        } else if (box.type == "hdlr") {
            Bytes b(box.body);
            // The four-character handler type follows the version and flags and another 32-bit
            // field; ReadMovie compares it with "vide" and "soun".
            if (b.Has(8, 4)) track.handler = std::string(box.body.substr(8, 4));
        } else if (box.type == "minf") {
            ForEachBox(box.body, [&](const Box& inner) {
                if (inner.type == "stbl") ReadSampleTable(inner.body, track);
            });
        }
    });
}

}  // namespace

std::optional<VideoInfo> Mp4HeaderReader::ReadMovie(std::string_view moov) {
    double movieSeconds = 0;
    std::vector<Track> tracks;
    const bool whole = ForEachBox(moov, [&](const Box& box) {
        if (box.type == "mvhd") {
            uint32_t timescale = 0;
            uint64_t duration = 0;
            if (ReadTimes(box.body, timescale, duration))
                movieSeconds = static_cast<double>(duration) / timescale;
        } else if (box.type == "trak") {
            Track track;
            ForEachBox(box.body, [&](const Box& inner) {
                if (inner.type == "tkhd") ReadTrackHeader(inner.body, track);
                if (inner.type == "mdia") ReadMedia(inner.body, track);
            });
            tracks.push_back(track);
        }
    });
    // A broken size in the outer list rejects the movie. Inside a track, the walk just stops there
    // and the track keeps what was read before it.
    if (!whole) return std::nullopt;
    VideoInfo info;
    bool hasVideo = false;
    double longestTrack = 0;
    for (const Track& t : tracks) {
        longestTrack = std::max(longestTrack, t.seconds);
        if (t.handler == "soun") info.hasAudio = true;
        // The first video track with a usable size wins; later ones add only to the longest
        // duration.
        if (t.handler == "vide" && !hasVideo && t.width >= 1 && t.height >= 1) {
            hasVideo = true;
            info.width = static_cast<int>(t.width + 0.5);
            info.height = static_cast<int>(t.height + 0.5);
            // This is an average over the whole track: 300 samples in 10 seconds give 30. With no
            // track duration the frame rate keeps its default.
            if (t.seconds > 0) info.frameRate = static_cast<double>(t.samples) / t.seconds;
        }
    }
    if (!hasVideo) return std::nullopt;
    // The movie header's duration takes precedence; the longest track stands in when that is
    // missing or zero.
    info.duration = movieSeconds > 0 ? movieSeconds : longestTrack;
    return info;
}

std::optional<VideoInfo> Mp4HeaderReader::ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which becomes an end of 0, so the loop is skipped and nothing is
    // returned.
    const auto end = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    uint64_t at = 0;
    // Top-level boxes are walked by their headers only; the media data is never read.
    while (at + 8 <= end) {
        unsigned char header[16];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(header), 8)) return std::nullopt;
        uint64_t size = Be32(header);
        uint64_t headerSize = 8;
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(header + 8), 8)) return std::nullopt;
            size = Be64(header + 8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // Keeps the position within the file, so neither the subtraction in the next round nor the
        // body size below can wrap.
        if (size < headerSize || size > end - at) return std::nullopt;
        if (std::string_view(reinterpret_cast<const char*>(header + 4), 4) == "moov") {
            const uint64_t bodySize = size - headerSize;
            // Checked before the allocation, because the size comes from the file and could ask
            // for far too much memory.
            if (bodySize > kMaxMovieBox) return std::nullopt;
            std::string body(static_cast<size_t>(bodySize), '\0');
            if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) return std::nullopt;
            return ReadMovie(body);
        }
        at += size;
    }
    return std::nullopt;
}

}  // namespace Engine
