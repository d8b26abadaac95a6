/*
 * Writes 16-bit PCM as RIFF WAVE files, either in one go with writeWav() or piece by piece with
 * WavWriter. The writer runs open(), then append() as often as needed, then finish(). open() puts
 * down a header with zero sizes, append() places samples behind it, and finish() overwrites the
 * header with the real sizes and renames the temporary. Every error goes through fail(), which
 * keeps the reason and drops the temporary, so the writer stays failed from then on.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/OwnFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

namespace gb {

namespace {

constexpr std::size_t kHeaderBytes = 44;

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}

void le32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}
void le16(unsigned char* at, std::uint16_t v) {
    at[0] = static_cast<unsigned char>(v & 0xff);
    at[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}

// The RIFF header of 16-bit PCM with `dataBytes` of samples.
std::vector<unsigned char> header(int sampleRate, int channels, std::uint32_t dataBytes) {
    std::vector<unsigned char> h(kHeaderBytes);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // One frame holds a 2-byte sample per channel: stereo gives 4 bytes, and at 44100 Hz a byte
    // rate of 176400.
    const auto blockAlign = static_cast<std::uint16_t>(2 * channels);
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, hence the 44-byte header counts as 36
    // here.
    le32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    le32(h.data() + 16, 16);
    le16(h.data() + 20, 1);  // PCM
    le16(h.data() + 22, static_cast<std::uint16_t>(channels));
    le32(h.data() + 24, rate);
    le32(h.data() + 28, rate * blockAlign);
    le16(h.data() + 32, blockAlign);
    le16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    le32(h.data() + 40, dataBytes);
    return h;
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // Little-endian on every machine, whatever the host's byte order.
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

WavWriter::WavWriter(std::filesystem::path file, int sampleRate, int channels)
    : file_(std::move(file)), sampleRate_(std::max(1, sampleRate)), channels_(std::clamp(channels, 1, 8)) {
    // Appending to the full name keeps the temporary in the target's directory, so the rename in
    // finish() needs no copy across file systems.
    temporary_ = file_;
    temporary_ += ".part";
}

WavWriter::~WavWriter() {
    discard();
}

bool WavWriter::fail(std::string why) {
    // The first reason is kept; later calls on a failed writer don't overwrite it.
    if (error_.empty()) error_ = std::move(why);
    discard();
    return false;
}

void WavWriter::discard() {
    // A negative fd_ means there is no open temporary to remove, which makes this harmless after
    // finish() and when called twice.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

bool WavWriter::writeAll(const void* bytes, std::size_t size, long long offset) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        // pwrite takes an explicit offset and leaves the file position alone, so finish() can
        // return to the header at 0. It may write less than asked; the loop then goes on with the
        // rest.
        const ssize_t n = ::pwrite(fd_, at, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written also counts as failure, since retrying could loop forever.
        if (n <= 0) {
            return fail("cannot write " + temporary_.string() + ": " +
                        (n < 0 ? std::strerror(errno) : "nothing was written"));
        }
        at += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

bool WavWriter::open() {
    // Opening twice is a no-op that reports success, while a failed writer can't be reopened.
    // After a successful finish() a new recording starts from zero.
    if (fd_ >= 0 || failed()) return !failed();
    std::string whyNot;
    fd_ = openOwnFile(temporary_, true, whyNot);
    if (fd_ < 0) return fail(whyNot.empty() ? "cannot create " + temporary_.string() : whyNot);
    dataBytes_ = 0;
    const std::vector<unsigned char> h = header(sampleRate_, channels_, 0);
    return writeAll(h.data(), h.size(), 0);
}

bool WavWriter::append(const std::int16_t* samples, std::size_t count) {
    if (fd_ < 0) return fail(error_.empty() ? "the sound file " + file_.string() + " is not open" : error_);
    if (count == 0) return true;
    // The sizes in the header are 32-bit: a longer recording cannot be described, so it is refused, not
    // wrapped into a file that claims to be short.
    constexpr std::uint64_t kMaxData = std::numeric_limits<std::uint32_t>::max() - 36u;
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * 2u;
    // The limit leaves room for the 36 header bytes added to the RIFF size. Exceeding it fails the
    // writer and discards what was recorded so far.
    if (dataBytes_ + bytes > kMaxData) return fail("the sound is too long for a WAVE file (4 GB)");
    buffer_.resize(static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < count; ++i)
        le16(buffer_.data() + 2 * i, static_cast<std::uint16_t>(samples[i]));
    // Samples start right after the header: with 1000 mono samples already stored, the next go to
    // byte 44 + 2000 = 2044.
    if (!writeAll(buffer_.data(), buffer_.size(),
                  static_cast<long long>(kHeaderBytes) + static_cast<long long>(dataBytes_)))
        return false;
    // Counted only once the whole block is written, as this is both the next write position and
    // the size finish() records.
    dataBytes_ += bytes;
    return true;
}

bool WavWriter::finish() {
    if (fd_ < 0) return fail(error_.empty() ? "the sound file " + file_.string() + " is not open" : error_);
    const std::vector<unsigned char> h =
        header(sampleRate_, channels_, static_cast<std::uint32_t>(dataBytes_));
    if (!writeAll(h.data(), h.size(), 0)) return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd_) != 0) return fail("cannot write " + temporary_.string() + ": " + std::strerror(errno));
    const int fd = fd_;
    // Cleared before closing so that discard() can't close the descriptor a second time. From here
    // on discard() does nothing, so the error paths below remove the temporary themselves.
    fd_ = -1;
    if (::close(fd) != 0) {
        // Copied first, because removing the file may change errno.
        const std::string why = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        return fail("cannot write " + temporary_.string() + ": " + why);
    }
    std::error_code ec;
    std::filesystem::rename(temporary_, file_, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        return fail("cannot put the sound in " + file_.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace gb
