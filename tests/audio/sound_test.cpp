/*
 * Exercises the audio loading layer: WAV headers built byte by byte, Ogg fixtures, the sound kind
 * taken from a path, how package entries become in-memory samples or streams, and the shipped
 * music records. The helpers at the top build RIFF images in memory; each test hands the bytes to
 * open_decoder or decode_sample through borrowed and checks both the result and what LogCapture
 * collected from the log. Decoder lengths, read counts and seek_samples all count interleaved
 * samples, not frames, so a stereo sound reports twice its frame count.
 */
#include <cstring>

#include "audio_test_support.h"

namespace {

// Copies n raw bytes in memory order, so a field lands in the host's byte order.
void append(std::vector<uint8_t>& out, const void* bytes, size_t n) {
    auto* p = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), p, p + n);
}

struct Chunk {
    const char* id;
    std::vector<uint8_t> body;
};

// Builds the 16-byte body of a format chunk (2+2+4+4+2+2). The byte rate is derived as rate *
// align, e.g. 44100 * 2 = 88200 for 16-bit mono.
std::vector<uint8_t> fmt_body(uint16_t format, uint16_t channels, uint16_t align, uint16_t bits, uint32_t rate = 44100) {
    std::vector<uint8_t> b;
    uint32_t byte_rate = rate * align;
    append(b, &format, 2);
    append(b, &channels, 2);
    append(b, &rate, 4);
    append(b, &byte_rate, 4);
    append(b, &align, 2);
    append(b, &bits, 2);
    return b;
}

// The RIFF size field is left at zero, and the cases below that must open still open with it. Each
// chunk is its id, a 4-byte length and the body, with no pad byte; every body used here has an
// even length.
std::vector<uint8_t> riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
    std::vector<uint8_t> out;
    append(out, "RIFF", 4);
    uint32_t size = 0;
    append(out, &size, 4);
    append(out, form, 4);
    for (const Chunk& c : chunks) {
        append(out, c.id, 4);
        uint32_t n = uint32_t(c.body.size());
        append(out, &n, 4);
        append(out, c.body.data(), n);
    }
    return out;
}

// Read as 16-bit values on a little-endian host these are 1, 2, 3 and 4, which the reads below
// check.
const std::vector<uint8_t> four_samples = {1, 0, 2, 0, 3, 0, 4, 0};

// A format chunk with the two-byte extension size that many writers add.
std::vector<uint8_t> long_fmt_body() {
    // The 16-byte body plus a zero extension size gives an 18-byte chunk that must still open.
    std::vector<uint8_t> b = fmt_body(1, 1, 2, 16);
    b.insert(b.end(), {0, 0});
    return b;
}

// A case with a null line checks only that opening fails and that the general failure line was
// logged.
TEST(WavDecoderTest, OpensValidFilesAndRejectsDamagedHeadersWithTheirLine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool opens;
        const char* line;
    } cases[] = {
        {"plain", riff({{"fmt ", fmt_body(1, 1, 2, 16)}, {"data", four_samples}}), true, nullptr},
        {"list chunk first", riff({{"LIST", {1, 2, 3, 4}}, {"fmt ", fmt_body(1, 1, 2, 16)}, {"data", four_samples}}), true, nullptr},
        {"float tag", riff({{"fmt ", fmt_body(3, 1, 2, 16)}, {"data", four_samples}}), true, nullptr},
        {"18-byte fmt", riff({{"fmt ", long_fmt_body()}, {"data", four_samples}}), true, nullptr},
        {"list chunk after the data", riff({{"fmt ", fmt_body(1, 1, 2, 16)}, {"data", four_samples}, {"LIST", {5, 6, 7, 8}}}), true, nullptr},
        {"not wave", riff({{"fmt ", fmt_body(1, 1, 2, 16)}}, "AVI "), false, "WAV: Invalid header"},
        {"too short", {'R', 'I', 'F', 'F'}, false, "WAV: Invalid header"},
        {"8 bits", riff({{"fmt ", fmt_body(1, 1, 1, 8)}, {"data", four_samples}}), false, "WAV: Invalid sample size"},
        {"other tag", riff({{"fmt ", fmt_body(2, 1, 2, 16)}, {"data", four_samples}}), false, "WAV: Invalid type"},
        {"zero align", riff({{"fmt ", fmt_body(1, 1, 0, 16)}, {"data", four_samples}}), false, "WAV: Invalid blockalign"},
        {"no channels", riff({{"fmt ", fmt_body(1, 0, 2, 16)}, {"data", four_samples}}), false, nullptr},
        {"zero rate", riff({{"fmt ", fmt_body(1, 1, 2, 16, 0)}, {"data", four_samples}}), false, nullptr},
        {"no data", riff({{"fmt ", fmt_body(1, 1, 2, 16)}}), false, nullptr},
        {"data before fmt", riff({{"data", four_samples}, {"fmt ", fmt_body(1, 1, 2, 16)}}), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto decoder = open_decoder(borrowed(c.file), sound_kind_wav, c.file.size());
        std::string text = log.text();
        EXPECT_EQ(decoder != nullptr, c.opens);
        if (c.line) {
            EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
        }
        if (!c.opens) {
            EXPECT_NE(text.find("Could not load sound\n"), std::string::npos) << text;
        } else {
            int16_t out[8] = {};
            // Eight bytes of 2-byte blocks give a length of 4, and asking for 8 returns only those
            // 4.
            EXPECT_EQ(decoder->length, 4u);
            EXPECT_EQ(decoder->read(out, 8), 4u);
            EXPECT_EQ(out[3], 4);
        }
    }
}

TEST(WavDecoderTest, DataSizeBeyondTheFileIsCutToTheBytesPresent) {
    std::vector<uint8_t> file = riff({{"fmt ", fmt_body(1, 1, 2, 16)}, {"data", four_samples}});
    uint32_t claimed = 0x7FFFFFF0;
    // The data chunk's size field sits 4 bytes before the last 8 sample bytes; it is overwritten
    // with a size far past the end of the file.
    std::memcpy(file.data() + file.size() - four_samples.size() - 4, &claimed, 4);
    // The size is taken before the extra bytes are appended, so the decoder must stop at the four
    // real samples and never count 5 and 6.
    const size_t size = file.size();
    file.insert(file.end(), {5, 0, 6, 0});  // what follows the sound, as in the package
    Sample* sample = decode_sample(borrowed(file), sound_kind_wav, size);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->count, 4u);
    free_sample(sample);
}

TEST(WavDecoderTest, SeekStartsAtTheBeginningOfTheBlockItFallsIn) {
    // 200 interleaved values over 2 channels make 100 frames; frame f begins at index 2f.
    std::vector<int16_t> frames = ramp_samples(200);  // 100 stereo frames, 4-byte blocks
    std::vector<uint8_t> file = wav_file(frames, 44100, 2);
    auto decoder = open_decoder(borrowed(file), sound_kind_wav, file.size());
    ASSERT_NE(decoder, nullptr);
    // 10.9 frames in: the byte offset lies inside frame 10.
    decoder->seek(10.9 / 44100);
    int16_t out[2];
    ASSERT_EQ(decoder->read(out, 2), 2u);
    // Frame 10 begins at index 20, so the partial frame is rounded down to its start.
    EXPECT_EQ(out[0], frames[20]);
    // Sample 41 is the second channel of frame 20 (41 / 2 = 20), so reading starts at index 40.
    decoder->seek_samples(41);  // inside frame 20
    ASSERT_EQ(decoder->read(out, 2), 2u);
    EXPECT_EQ(out[0], frames[40]);
    decoder->seek(-0.5);  // before the start: from the first frame
    ASSERT_EQ(decoder->read(out, 2), 2u);
    EXPECT_EQ(out[0], frames[0]);
    decoder->seek(99.0);  // past the end: nothing left
    EXPECT_EQ(decoder->read(out, 2), 0u);
}

TEST(OggDecoderTest, DecodesSeeksExactlyAndRejectsDamagedData) {
    struct Case {
        const char* fixture;
        uint8_t channels;
        uint32_t samples;
    } cases[] = {
        {"tone.ogg", 1, 20000},    // 2.5 s
        {"stereo.ogg", 2, 24000},  // 1.5 s, another tone on each side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<uint8_t> ogg = read_fixture(c.fixture);
        ASSERT_FALSE(ogg.empty());
        auto decoder = open_decoder(borrowed(ogg), sound_kind_ogg, ogg.size());
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->rate, 8000u);
        EXPECT_EQ(decoder->channels, c.channels);
        // The length is compared only after compute_length has run.
        decoder->compute_length();
        EXPECT_EQ(decoder->length, c.samples);
        std::vector<int16_t> all(c.samples);
        EXPECT_EQ(decoder->read(all.data(), c.samples), c.samples);
        EXPECT_EQ(decoder->read(all.data(), 100), 0u);

        decoder->seek(0.5);
        std::vector<int16_t> part(100);
        ASSERT_EQ(decoder->read(part.data(), 100), 100u);
        // 0.5 s at 8000 Hz is frame 4000, i.e. sample 4000 in mono and 8000 in stereo.
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 4000 * c.channels));
        decoder->seek_samples(12345);  // in stereo, inside frame 6172
        ASSERT_EQ(decoder->read(part.data(), 100), 100u);
        // In stereo 12345 / 2 * 2 = 12344, the start of the frame; in mono the target stays 12345.
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 12345 / c.channels * c.channels));
        decoder->seek(-0.5);  // before the start: from the first frame
        ASSERT_EQ(decoder->read(part.data(), 100), 100u);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
    }

    std::vector<uint8_t> ogg = read_fixture("tone.ogg");
    // Only the first 20 bytes are kept, too few for the decoder to open.
    std::vector<uint8_t> damaged(ogg.begin(), ogg.begin() + 20);
    LogCapture log;
    EXPECT_EQ(open_decoder(borrowed(damaged), sound_kind_ogg, damaged.size()), nullptr);
    EXPECT_NE(log.text().find("stb_vorbis_open_memory failed: "), std::string::npos);
    EXPECT_NE(log.text().find("Could not load sound\n"), std::string::npos);
}

// The fixture with its last page claiming another length (the page checksum made good again).
std::vector<uint8_t> ogg_claiming(std::vector<uint8_t> ogg, uint64_t frames) {
    // The last match of the capture pattern is taken as the start of the final page.
    size_t last = 0;
    for (size_t at = 0; at + 4 <= ogg.size(); ++at)
        if (std::memcmp(&ogg[at], "OggS", 4) == 0) last = at;
    // The 8-byte granule position follows the 4-byte pattern, the version byte and the header-type
    // byte, at offset 6 of the page.
    std::memcpy(&ogg[last + 6], &frames, 8);
    // Ogg page checksums are computed with their own 4-byte field, at offset 22, set to zero.
    std::memset(&ogg[last + 22], 0, 4);
    uint32_t crc = 0;
    // CRC-32 over the final page, which runs to the end of the file: polynomial 0x04C11DB7, most
    // significant bit first, starting at 0 with no final inversion, as Ogg defines it.
    for (size_t at = last; at < ogg.size(); ++at) {
        crc ^= uint32_t(ogg[at]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    std::memcpy(&ogg[last + 22], &crc, 4);
    return ogg;
}

TEST(OggDecoderTest, ALengthClaimBeyondWhatMemoryMayHoldFailsAsDamage) {
    const std::vector<uint8_t> tone = read_fixture("tone.ogg");  // 20000 frames, mono
    ASSERT_FALSE(tone.empty());
    struct Case {
        uint64_t claimed_frames;
        bool decoded;
    } cases[] = {{1000000, true}, {max_memory_sound_samples, true}, {max_memory_sound_samples + 1, false}, {uint64_t(1) << 40, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> ogg = ogg_claiming(tone, c.claimed_frames);
        std::string text;
        // The deleter frees each decoded sample when the next case resets it or the loop ends.
        SamplePtr sample(nullptr, free_sample);
        {
            LogCapture log;  // holds standard output, where a failure would be printed
            sample.reset(decode_sample(borrowed(ogg), sound_kind_ogg, ogg.size()));
            text = log.text();
        }
        EXPECT_EQ(sample != nullptr, c.decoded) << c.claimed_frames << "\n" << text;
        // The data, not the claim, gives the length (the last block is no longer cut short).
        if (sample) {
            EXPECT_LT(sample->count, 20000u + 512u);
        }
        if (!c.decoded) {
            EXPECT_NE(text.find(" samples, more than a sound in memory may hold\n"), std::string::npos) << text;
            EXPECT_NE(text.find("Could not load sound\n"), std::string::npos) << text;
        }
    }
}

// Ogg maps to 2, WAV to 1 and anything else to 0. "ogg" has only three characters and "aogg" has
// no dot, so both give 0, while ".ogg" alone is enough.
TEST(SoundKindTest, FromTheLastFourCharactersInAnyCase) {
    struct Case {
        const char* path;
        uint32_t kind;
    } cases[] = {{"a.ogg", 2}, {"A.OGG", 2}, {"music.Ogg", 2}, {"x\\y.wav", 1}, {"b.WaV", 1},
                 {"song.mp3", 0}, {"ogg", 0}, {".ogg", 2}, {"aogg", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(sound_kind_from_path(c.path), c.kind) << c.path;
}

TEST(SoundBankTest, SmallEntriesDecodeIntoMemoryAndLargerOnesStream) {
    ScopedWorkFolder folder;
    // The 44-byte header plus 104835 samples (209670 bytes) make 209714 bytes; the extra byte
    // below brings the entry to 209715, the largest WAV kept in memory.
    std::vector<int16_t> samples = ramp_samples((209715 - 44) / 2);
    std::vector<uint8_t> wav_at_limit = wav_file(samples, 44100, 1);
    wav_at_limit.push_back(0);  // 209715 bytes: the odd byte is not a whole sample
    ASSERT_EQ(wav_at_limit.size(), 209715u);
    std::vector<uint8_t> wav_over = wav_at_limit;
    wav_over.push_back(0);
    AssetPackageWriter writer;
    writer.set_sound(0, sound_kind_wav, wav_at_limit);
    writer.set_sound(1, sound_kind_wav, wav_over);
    // The Ogg entries hold filler bytes: 524288 stays in memory and fails to decode, while 524289
    // streams and so is never decoded here.
    writer.set_sound(2, sound_kind_ogg, std::vector<uint8_t>(524288, 7));
    writer.set_sound(3, sound_kind_ogg, std::vector<uint8_t>(524289, 7));
    ASSERT_TRUE(writer.write("Assets.dat"));

    LogCapture log;
    load_sound_bank();
    auto* in_memory = dynamic_cast<SampleSound*>(sound_bank[0]);
    ASSERT_NE(in_memory, nullptr);
    ASSERT_NE(in_memory->sample, nullptr);
    EXPECT_EQ(in_memory->sample->count, samples.size());
    EXPECT_EQ(in_memory->id, 0);
    EXPECT_NE(dynamic_cast<BankStreamSound*>(sound_bank[1]), nullptr);
    auto* damaged = dynamic_cast<SampleSound*>(sound_bank[2]);  // not Ogg data: no sample
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->sample, nullptr);
    EXPECT_EQ(damaged->create_voice(), nullptr);
    auto* streamed = dynamic_cast<BankStreamSound*>(sound_bank[3]);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(streamed->size, 524289u);
    // The stream reads from 8 bytes past where the package entry starts.
    EXPECT_EQ(streamed->offset, asset_entry_offset(3, asset_sounds) + 8);
    EXPECT_EQ(sound_bank[4], nullptr);  // empty entry
}

TEST(SoundBankTest, MissingPackageLeavesEveryEntryEmpty) {
    ScopedWorkFolder folder;
    // The fresh work folder holds no Assets.dat, so every slot of the bank stays null.
    load_sound_bank();
    for (Sound* s : sound_bank) EXPECT_EQ(s, nullptr);
}

TEST(MusicPreloadTest, ShippedMusicIsKnownByItsNormalisedPathAndOthersAreLogged) {
    // The preload table has to be built before find_music_preload can find anything.
    build_music_preloads();
    struct Case {
        const char* path;
        uint64_t total;
        uint32_t rate;
        uint8_t channels;
    } cases[] = {
        {".\\Data\\Music\\keki.ogg", 10160640, 44100, 2},
        {".\\Data\\Music\\crystal.ogg", 10045440, 48000, 2},
        {".\\Data\\Music\\nothing.ogg", 44982, 44100, 1},
    };
    for (const Case& c : cases) {
        const MusicPreload* preload = find_music_preload(c.path);
        ASSERT_NE(preload, nullptr) << c.path;
        EXPECT_EQ(preload->total, c.total) << c.path;
        EXPECT_EQ(preload->rate, c.rate) << c.path;
        EXPECT_EQ(preload->channels, c.channels) << c.path;
    }
    LogCapture log;
    // An unknown path returns null and logs the path it asked for.
    EXPECT_EQ(find_music_preload(".\\Data\\Music\\other.ogg"), nullptr);
    EXPECT_NE(log.text().find("No preloads for .\\Data\\Music\\other.ogg\n"), std::string::npos);
}

}  // namespace
