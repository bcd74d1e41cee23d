/*
 * Turns a run into bytes and back, and keeps the best run for each level and car on disk. Writing
 * goes from the record through the serialiser to the file; reading goes through the parser, which
 * checks the checksum before it uses any count and hands back either a run or the reason for
 * refusing it. The writer and the parser must agree on field order and widths, so a change to one
 * needs the same change in the other.
 */
#include "game/ghost/run_file.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/data_dir.h"

namespace game {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'R', 'N'};

// Appends integers lowest byte first, whatever the machine's own byte order: u32(258) adds the
// bytes 2, 1, 0, 0. Higher bits that do not fit the width are dropped.
struct Out {
    std::vector<uint8_t> b;
    void u16(uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(uint8_t(v >> (8 * i))); }
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
    void u64(uint64_t v) { for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i))); }
};

// Reads back what Out wrote. A read that does not fit returns 0 without advancing and clears ok,
// which is not set again, so one test after several reads covers them all.
struct In {
    std::span<const uint8_t> b;
    size_t pos = 0;
    bool ok = true;
    uint64_t take(int n) {
        if (b.size() - pos < size_t(n)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(b[pos + i]) << (8 * i);
        pos += n;
        return v;
    }
};

RunReadResult fail(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

// The common reflected CRC-32, one table lookup per byte; the ASCII text 123456789 gives
// 0xCBF43926. The table is built on the first call and reused after that.
uint32_t crc32(std::span<const uint8_t> bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t x : bytes) c = table[(c ^ x) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Level 3 with car 1 gives runs/level3_car1.run under the data folder. The layout is not part of
// the name, so a run from a changed layout is found at the same path and has to be refused on
// reading.
std::string bestRunPath(const std::string& dataDir, int level, int car) {
    return dataDir + "/runs/level" + std::to_string(level) + "_car" + std::to_string(car) + ".run";
}

// The fixed fields take 28 bytes, then come 4 per split, 4 for the payload length, the payload and
// 4 for the checksum. Two splits and a 100-byte payload make 28 + 8 + 4 + 100 + 4 = 144 bytes.
std::vector<uint8_t> serialiseRun(const RunRecord& run) {
    Out o;
    o.b.insert(o.b.end(), kMagic, kMagic + 4);
    o.u16(kRunFileVersion);
    o.u16(uint32_t(run.level));
    o.u16(uint32_t(run.car));
    o.u64(run.layout);
    o.u32(uint32_t(run.samples.size()));
    o.u32(uint32_t(run.finishStep));
    o.u16(uint32_t(run.splitSteps.size()));
    for (int s : run.splitSteps) o.u32(uint32_t(s));
    const std::vector<uint8_t> payload = encodeSamples(run.samples);
    o.u32(uint32_t(payload.size()));
    o.b.insert(o.b.end(), payload.begin(), payload.end());
    // Computed over everything written so far, the magic included, so it must stay the last field.
    o.u32(crc32(o.b));
    return o.b;
}

RunReadResult parseRun(std::span<const uint8_t> bytes, std::optional<int> level, std::optional<int> car,
                       std::optional<uint64_t> layout) {
    if (bytes.size() < 4 || !std::equal(kMagic, kMagic + 4, bytes.begin())) return fail("not a run file");
    if (bytes.size() > kMaxRunFileBytes) return fail("larger than " + std::to_string(kMaxRunFileBytes) + " bytes");
    In in{bytes, 4};
    const auto version = uint16_t(in.take(2));
    if (!in.ok) return fail("truncated");
    // Tested before the checksum, so a file of another version is reported as such and not as
    // damaged.
    if (version != kRunFileVersion)
        return fail("version " + std::to_string(version) + ", this game reads " + std::to_string(kRunFileVersion));
    if (bytes.size() < 8) return fail("truncated");
    // The checksum first: every count below is then known to be what was written.
    const uint32_t stored = uint32_t(bytes[bytes.size() - 4]) | uint32_t(bytes[bytes.size() - 3]) << 8 |
                            uint32_t(bytes[bytes.size() - 2]) << 16 | uint32_t(bytes[bytes.size() - 1]) << 24;
    if (crc32(bytes.first(bytes.size() - 4)) != stored) return fail("truncated or damaged (checksum mismatch)");
    in.b = bytes.first(bytes.size() - 4);
    RunRecord run;
    run.level = int(in.take(2));
    run.car = int(in.take(2));
    run.layout = in.take(8);
    const auto samples = uint32_t(in.take(4));
    run.finishStep = int(in.take(4));
    const auto splits = uint32_t(in.take(2));
    if (!in.ok) return fail("truncated");
    // Bounds the count before it is passed to the sample decoder.
    if (samples > kMaxRunSamples)
        return fail("sample count " + std::to_string(samples) + " out of range (at most " + std::to_string(kMaxRunSamples) + ")");
    // A stored value too large for int turns negative in the record; cast back to unsigned it is
    // large again and is refused. Stored 0xFFFFFFFF becomes -1, then 4294967295, which is above
    // the sample limit.
    if (uint32_t(run.finishStep) > samples)
        return fail("finish step " + std::to_string(uint32_t(run.finishStep)) + " out of range (the run has " +
                    std::to_string(samples) + " samples)");
    if (splits > kMaxRunSplits)
        return fail("split count " + std::to_string(splits) + " out of range (at most " + std::to_string(kMaxRunSplits) + ")");
    // A checkpoint is passed at a step of the run, each no earlier than the one before it.
    for (uint32_t i = 0, previous = 0; i < splits && in.ok; ++i) {
        const auto step = uint32_t(in.take(4));
        if (!in.ok) break;
        // Equal steps are accepted, smaller ones are not: after a split at step 120, another at
        // 120 passes and one at 90 is refused.
        if (step < previous || step > samples)
            return fail("split " + std::to_string(i + 1) + " at step " + std::to_string(step) + " out of range (" +
                        std::to_string(previous) + " to " + std::to_string(samples) + ")");
        run.splitSteps.push_back(int(step));
        previous = step;
    }
    const auto payloadBytes = uint32_t(in.take(4));
    // The payload must fill exactly the bytes left before the checksum, so extra bytes are refused
    // as well as missing ones.
    if (!in.ok || payloadBytes != in.b.size() - in.pos) return fail("truncated");
    auto decoded = decodeSamples(in.b.subspan(in.pos, payloadBytes), samples);
    if (!decoded) return fail("sample stream damaged");
    run.samples = std::move(*decoded);
    // The caller's demands come after the decoding, so a damaged file is reported as damaged even
    // if it also belongs elsewhere. An empty optional skips its test.
    if (level && run.level != *level) return fail("recorded on level " + std::to_string(run.level));
    if (car && run.car != *car) return fail("recorded with car " + std::to_string(run.car));
    if (layout && run.layout != *layout) return fail("recorded on another level layout");
    return {std::move(run), {}};
}

std::optional<RunRecord> loadRunFile(const std::string& path, std::optional<int> level, std::optional<int> car,
                                     std::optional<uint64_t> layout, eng::Log& log) {
    const eng::BoundedRead read = eng::readBoundedFile(path, kMaxRunFileBytes);
    // An absent file is the normal case before a first finish, so it gives no warning; other
    // failures end in the one below.
    if (read.status == eng::BoundedRead::Status::Absent) return std::nullopt;
    std::string problem = read.problem;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
    if (problem.empty()) {
        RunReadResult r = parseRun(bytes, level, car, layout);
        if (r.run) return std::move(r.run);
        problem = r.problem;
    }
    log.warning("ghost run " + path + " ignored: " + problem);
    return std::nullopt;
}

bool saveRunFile(const std::string& path, const RunRecord& run, eng::Log& log) {
    const std::filesystem::path p(path);
    if (!eng::ensureDir(p.parent_path().string())) {
        log.warning("ghost run " + path + " not kept: its folder cannot be made");
        return false;
    }
    const std::vector<uint8_t> bytes = serialiseRun(run);
    if (!eng::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        log.warning("ghost run " + path + " not kept: the disk refused the write");
        return false;
    }
    return true;
}

// Fewer steps to the finish is faster, and a tie keeps the older run: against a best of 3000, a
// run of 3000 is dropped and one of 2999 is saved. A stored run that is absent, damaged or from
// another layout loads as nothing, so the new run replaces it.
bool keepIfFaster(const std::string& path, const RunRecord& run, uint64_t layout, eng::Log& log) {
    const auto best = loadRunFile(path, run.level, run.car, layout, log);
    if (best && best->finishStep <= run.finishStep) return false;
    return saveRunFile(path, run, log);
}

}  // namespace game
