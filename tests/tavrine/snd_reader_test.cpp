/*
 * Exercises the .snd reader on regular files and on pipes. A test builds a sound with the fixture,
 * sometimes with a header that contradicts its data, opens it and checks the samples, the warning
 * or the error. After Open there are two ways to the samples: Load returns the whole sound padded
 * to full windows, while Measure followed by ReadFrames serves chosen stretches. Several tests run
 * two readers over the same sound and require equal results, so a change to one way in must be
 * matched in the other.
 */
#include "snd/snd_reader.h"

#include "snd/sample_decode.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <thread>

#include "scoped_env.h"
#include "snd_fixture.h"
#include "temp_dir.h"

namespace snd {
namespace {

using ::testing::HasSubstr;

// The multiplier is odd, so after wrapping to 16 bits no value repeats within 65536 samples, and a
// lost or shifted sample shows up in a comparison.
std::vector<std::int16_t> Ramp(std::size_t count) {
  std::vector<std::int16_t> s(count);
  for (std::size_t n = 0; n < count; ++n) s[n] = static_cast<std::int16_t>(n * 37 - 30000);
  return s;
}

class SndReader : public ::testing::Test {
 protected:
  // Loads `snd` through a regular file.
  base::Result<Samples> Load(const fixture::Snd& snd) {
    // Each call overwrites the same file, which stays in place so that a test can open it again
    // with a second reader.
    const auto path = dir_ / "in.snd";
    snd.Write(path);
    // Uses the member reader, so a test can look at its header and warning after the load.
    if (base::Result<> opened = reader_.Open(path.string()); !opened) return opened.error();
    return reader_.Load(1024);
  }

  // The loaded samples, or a failure naming what went wrong.
  Samples Loaded(const fixture::Snd& snd) {
    // The failure recorded here does not stop the calling test, which gets an empty Samples back.
    // Callers therefore check HasFailure() before they touch the data.
    base::Result<Samples> r = Load(snd);
    if (!r) ADD_FAILURE() << r.error().text;
    return r ? std::move(r).value() : Samples();
  }

  // Copies the half-open range [from, to). It may run past count() into the zero padding, but not
  // past capacity().
  static std::vector<std::int16_t> Values(const Samples& s, std::size_t from, std::size_t to) {
    return std::vector<std::int16_t>(s.data() + from, s.data() + to);
  }

  TempDir dir_;
  Reader reader_;
};

TEST_F(SndReader, ReadsTheHeaderFields) {
  fixture::Snd snd;
  snd.samplingrate = 22050;
  snd.channelcount = 2;
  snd.data = fixture::Pcm16(Ramp(8));
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  const Header& h = reader_.header();
  EXPECT_EQ(std::string(h.magic.begin(), h.magic.end()), ".snd");
  // 24 bytes of header fields plus the fixture's 4 bytes of info text.
  EXPECT_EQ(h.datalocation, 28u);
  EXPECT_EQ(h.datasize, 16u);
  EXPECT_EQ(h.dataformat, 3u);
  EXPECT_EQ(h.samplingrate, 22050u);
  EXPECT_EQ(h.channelcount, 2u);
}

TEST_F(SndReader, SixteenBitMonoSamplesAreFollowedByZerosToAWholeWindow) {
  fixture::Snd snd;
  const std::vector<std::int16_t> ramp = Ramp(2500);
  snd.data = fixture::Pcm16(ramp);
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(s.count(), 2500u);
  // 2500 samples need three windows of 1024, which leaves 572 zeros at the end.
  EXPECT_EQ(s.capacity(), 3072u);
  EXPECT_EQ(Values(s, 0, 2500), ramp);
  EXPECT_EQ(Values(s, 2500, 3072), std::vector<std::int16_t>(572, 0));
  EXPECT_EQ(reader_.warning(), "");
}

TEST_F(SndReader, NoDataStillGivesOneSilentWindow) {
  fixture::Snd snd;
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(s.count(), 0u);
  // The capacity does not drop to zero with the count; one full window remains readable.
  EXPECT_EQ(s.capacity(), 1024u);
  EXPECT_EQ(Values(s, 0, 1024), std::vector<std::int16_t>(1024, 0));
}

TEST_F(SndReader, OddDataSizeLeavesTheLastByteOut) {
  fixture::Snd snd;
  snd.data = fixture::Pcm16(Ramp(3)) + "\x55";
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(s.count(), 3u);
  // The fourth value must be padding: a lone 0x55 taken as half a sample would make it nonzero.
  EXPECT_EQ(Values(s, 0, 4), (std::vector<std::int16_t>{Ramp(3)[0], Ramp(3)[1], Ramp(3)[2], 0}));
}

TEST_F(SndReader, ShortFileIsLoadedAsFarAsItGoesWithBothSizesInTheWarning) {
  fixture::Snd snd;
  snd.data = fixture::Pcm16(Ramp(100));
  snd.Size(0x7FFFFFF0);  // a header claiming 2 GB over 200 bytes
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(s.count(), 100u);
  // The buffer follows the 200 bytes present, not the announced size, so a false header cannot
  // cause a huge allocation.
  EXPECT_EQ(s.capacity(), 1024u);
  EXPECT_THAT(reader_.warning(), HasSubstr("2147483632"));
  EXPECT_THAT(reader_.warning(), HasSubstr("200 bytes present"));
}

TEST_F(SndReader, UnknownSizeRunsToTheEndWithoutAWarning) {
  fixture::Snd snd;
  snd.data = fixture::Pcm16(Ramp(700));
  snd.Size(kUnknownDataSize);
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Values(s, 0, s.count()), Ramp(700));
  EXPECT_EQ(reader_.warning(), "");
}

TEST_F(SndReader, StereoIsMixedDownAndAPartialLastFrameIgnored) {
  fixture::Snd snd;
  snd.channelcount = 2;
  snd.dataformat = kLinear24;
  // Frames (1000, 3000) and (-7, -8); then one lone 24-bit sample.
  snd.data = std::string("\x03\xE8\x11\x0B\xB8\x22\xFF\xF9\x00\xFF\xF8\x00\x12\x34\x56", 15);
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  // The top 16 bits of each sample count: 0x03E8 and 0x0BB8 are 1000 and 3000, mean 2000, and -7
  // and -8 average -7.5, which goes to the even -8. The 15 bytes hold two 6-byte frames and 3 left
  // over.
  EXPECT_EQ(Values(s, 0, s.count()), (std::vector<std::int16_t>{2000, -8}));
}

TEST_F(SndReader, DataIsReadFromItsOffsetWhateverTheInfoText) {
  fixture::Snd snd;
  snd.info = "a long info text of odd length....";
  snd.data = fixture::Pcm16(Ramp(50));
  const Samples s = Loaded(snd);
  ASSERT_FALSE(HasFailure());
  // The offset moves with the text, so a reader that assumed the data at byte 28 would return part
  // of the text as samples.
  EXPECT_EQ(reader_.header().datalocation, 24u + snd.info.size());
  EXPECT_EQ(Values(s, 0, s.count()), Ramp(50));
}

struct Layout {
  std::uint32_t dataformat;
  std::uint32_t channels;
};

// Raw bytes of every encoding: each sample its own pattern of bits.
std::string RawData(const Layout& l, std::size_t frames) {
  const int bytes = BytesPerSample(l.dataformat);
  std::string data;
  // The seed depends on the layout, so the bytes differ between layouts but repeat from run to
  // run.
  std::uint32_t x = 99 + l.dataformat * 7 + l.channels;
  for (std::size_t i = 0; i < frames * l.channels * static_cast<std::size_t>(bytes); ++i) {
    x = x * 1103515245u + 12345u;
    // Takes high bits because the low bits of this kind of generator repeat after short periods.
    data.push_back(static_cast<char>(x >> 23));
  }
  return data;
}

// Reading any stretch of frames of a regular file gives exactly what loading
// the whole sound gives, with zeros past its end; frames wider than the
// reader's chunk (here up to 9 bytes, which no power of two divides) carry over.
TEST_F(SndReader, ReadFramesGivesWhatLoadGivesForEveryEncoding) {
  // Frames are 1 to 40 bytes wide. Those of 3, 6, 9 and 40 bytes do not divide a power of two, so
  // they can straddle a chunk boundary.
  const Layout layouts[] = {{kMuLaw8, 1},   {kLinear8, 2},  {kLinear16, 1},
                            {kLinear16, 3}, {kLinear24, 1}, {kLinear24, 3},
                            {kLinear32, 2}, {kFloat32, 1},  {kFloat64, 5}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(testing::Message()
                 << "encoding " << l.dataformat << ", " << l.channels << " channels");
    fixture::Snd snd;
    snd.dataformat = l.dataformat;
    snd.channelcount = l.channels;
    snd.info = "odd info text";
    // Gives about 300000 bytes in each layout: three 24-bit channels make 9-byte frames, so 300000
    // / 9 + 7 = 33340 frames, followed by 8 stray bytes.
    const std::size_t frames = 300000 / (l.channels * BytesPerSample(l.dataformat)) + 7;
    // and a partial frame, where a frame has more than one byte
    snd.data =
        RawData(l, frames) + std::string(l.channels * BytesPerSample(l.dataformat) - 1, '\x01');
    const Samples whole = Loaded(snd);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(whole.count(), frames);

    // A fresh reader, so nothing left over from Load can help the streamed reads.
    Reader streamed;
    ASSERT_TRUE(streamed.Open((dir_ / "in.snd").string()));
    ASSERT_TRUE(streamed.seekable());
    ASSERT_TRUE(streamed.Measure());
    EXPECT_EQ(streamed.frames(), frames);
    // The stretches cover the start, the end (500 real frames, then 524 zeros), a long run from
    // the middle and a range wholly past the end.
    for (const auto& [first, count] : {std::pair<std::size_t, std::size_t>{0, 1024},
                                       {frames - 500, 1024},
                                       {frames / 3, 70000},
                                       {frames + 10, 8}}) {
      // Filled with a nonzero pattern so that a position the reader fails to write is not mistaken
      // for a zero.
      std::vector<std::int16_t> got(count, 0x5555);
      ASSERT_TRUE(streamed.ReadFrames(first, count, got.data())) << first;
      for (std::size_t n = 0; n < count; ++n) {
        const std::int16_t want = first + n < frames ? whole.data()[first + n] : 0;
        ASSERT_EQ(got[n], want) << "frame " << first + n;
      }
    }
  }
}

TEST_F(SndReader, MeasureRefusesAndWarnsAsLoadDoes) {
  fixture::Snd shorter;
  shorter.data = fixture::Pcm16(Ramp(100));
  shorter.Size(5000);
  const auto path = (dir_ / "in.snd").string();
  shorter.Write(path);
  Reader measured;
  ASSERT_TRUE(measured.Open(path));
  ASSERT_TRUE(measured.Measure());
  EXPECT_EQ(measured.frames(), 100u);
  Reader loaded;
  ASSERT_TRUE(loaded.Open(path));
  ASSERT_TRUE(loaded.Load(1024));
  EXPECT_EQ(measured.warning(), loaded.warning());
  EXPECT_THAT(measured.warning(), HasSubstr("5000 bytes of sample data announced, 200 bytes"));

  fixture::Snd past;
  past.data = std::string(10, '\0');
  // The whole file is 38 bytes, so data at byte 900 lies beyond its end.
  past.Location(900).Write(path);
  fixture::Snd no_rate = shorter;
  no_rate.samplingrate = 0;
  for (const fixture::Snd& bad : {past, no_rate}) {
    bad.Write(path);
    Reader a, b;
    ASSERT_TRUE(a.Open(path));
    ASSERT_TRUE(b.Open(path));
    // Open accepts both headers; the refusal comes from Measure or Load, and its text must be the
    // same from either.
    const base::Result<> m = a.Measure();
    const base::Result<Samples> l = b.Load(1024);
    ASSERT_FALSE(m);
    ASSERT_FALSE(l);
    EXPECT_EQ(m.error().text, l.error().text);
  }
}

TEST_F(SndReader, FileCutShortWhileBeingReadIsAnErrorNamingIt) {
  fixture::Snd snd;
  snd.data = fixture::Pcm16(Ramp(5000));
  const auto path = dir_ / "in.snd";
  snd.Write(path);
  Reader reader;
  ASSERT_TRUE(reader.Open(path.string()));
  ASSERT_TRUE(reader.Measure());
  // Keeps the 28 bytes before the data and 1000 of the 5000 samples. Measure has already counted
  // 5000 frames, so the missing ones must give an error and not the zeros used past the end of a
  // sound.
  std::filesystem::resize_file(path, 28 + 2000);
  std::vector<std::int16_t> out(3000);
  const base::Result<> r = reader.ReadFrames(0, 3000, out.data());
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().text, HasSubstr("'" + path.string() + "'"));
  EXPECT_THAT(r.error().text, HasSubstr("ended at byte 2028"));
}

// Through a pipe nothing can seek, and no size is known in advance.
TEST_F(SndReader, PipeInputIsReadUpToItsDataAndToItsEnd) {
  const auto fifo = dir_ / "pipe.snd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fixture::Snd snd;
  // Without seeking, these bytes have to be read and dropped before the first sample.
  snd.info = std::string(5000, 'i');
  snd.data = fixture::Pcm16(Ramp(3000));
  snd.Size(0x7FFFFFF0);
  const std::string bytes = snd.Encode();
  // Otherwise writing to a pipe whose reader has closed would kill the test process; ignored, the
  // write fails with EPIPE. The setting holds for the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  // Opening a FIFO blocks until the other end is opened too, so writer and reader need separate
  // threads.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  base::Result<Samples> loaded = base::Error{};
  std::string warning;
  {
    Reader reader;  // closed before the join, so a writer left waiting gets EPIPE
    const base::Result<> opened = reader.Open(fifo.string());
    loaded = opened ? reader.Load(1024) : opened.error();
    warning = reader.warning();
  }
  // Joined before the assertions: a fatal one returns from the test, and destroying a thread that
  // is still joinable ends the program.
  writer.join();
  ASSERT_TRUE(loaded) << loaded.error().text;
  const Samples& s = *loaded;
  EXPECT_EQ(Values(s, 0, s.count()), Ramp(3000));
  EXPECT_THAT(warning, HasSubstr("6000 bytes present"));
}

// Writes `bytes` into the FIFO at `path` from another thread; a reader that
// stops early leaves the writer with EPIPE, so it ends.
class PipeFeed {
 public:
  // A failed mkfifo is only recorded, since GoogleTest's fatal assertions cannot be used in a
  // constructor.
  PipeFeed(const std::filesystem::path& path, std::string bytes) : bytes_(std::move(bytes)) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::signal(SIGPIPE, SIG_IGN);
    writer_ = std::thread([this, path] {
      const int fd = ::open(path.c_str(), O_WRONLY);
      // A write may accept only part of the bytes, so the loop continues from what is done; it is
      // skipped if the open failed.
      for (std::size_t done = 0; fd >= 0 && done < bytes_.size();) {
        const ssize_t n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      if (fd >= 0) ::close(fd);
    });
  }
  // Waits until the bytes are written or the reader has closed. Declare the Reader after the feed,
  // so that it is destroyed first, and do open the FIFO for reading, or this join would not
  // return.
  ~PipeFeed() { writer_.join(); }
  // The thread works through this object's address, so the object must not be copied.
  PipeFeed(const PipeFeed&) = delete;
  PipeFeed& operator=(const PipeFeed&) = delete;

 private:
  std::string bytes_;
  std::thread writer_;
};

// What Measure and ReadFrames make of a sound: its frames, every sample and
// the warning, or the error.
struct Measured {
  // Empty when measuring and both reads succeeded.
  std::string error;
  std::uint64_t frames = 0;
  std::vector<std::int16_t> samples;
  std::string warning;
  bool operator==(const Measured&) const = default;
};

Measured MeasureAll(Reader& reader) {
  Measured m;
  if (base::Result<> r = reader.Measure(); !r) {
    m.error = r.error().text;
    return m;
  }
  m.frames = reader.frames();
  // Asks for 100 frames past the end, so the padding is compared as well.
  m.samples.resize(static_cast<std::size_t>(m.frames) + 100);
  // Out of order, as the reader must serve any stretch.
  const std::size_t half = m.samples.size() / 2;
  // Reading the second half first forces a reader on a pipe to go back to data it has already
  // passed.
  if (base::Result<> r = reader.ReadFrames(half, m.samples.size() - half, m.samples.data() + half);
      !r) {
    m.error = r.error().text;
  }
  if (base::Result<> r = reader.ReadFrames(0, half, m.samples.data()); !r) m.error = r.error().text;
  // Taken after the reads, so a warning raised during them would be included.
  m.warning = reader.warning();
  return m;
}

// A pipe whose header gives the data size is read as the same file would
// be, whether it holds all it announces, less, or more.
TEST_F(SndReader, PipeWithADataSizeIsMeasuredAndReadAsAFileIs) {
  struct Case {
    const char* name;
    std::uint32_t dataformat;
    std::uint32_t channels;
    std::size_t frames;
    std::optional<std::uint32_t> size;  // announced, if not the data's
  };
  const Case cases[] = {
      {"sixteen-bit mono", kLinear16, 1, 300007, std::nullopt},
      {"24-bit, three channels", kLinear24, 3, 70001, std::nullopt},
      {"shorter than announced", kLinear16, 1, 5000, 2000000},
      {"longer than announced", kLinear16, 1, 5000, 3000},
      {"data past the end", kLinear16, 1, 10, std::nullopt},
  };
  // A temporary copy made for a pipe lands in the test's own directory, where the count at the end
  // would reveal a file left behind.
  const testsupport::ScopedEnv tmp("TMPDIR", dir_.path().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::Snd snd;
    snd.dataformat = c.dataformat;
    snd.channelcount = c.channels;
    snd.info = std::string(3000, 'i');
    snd.data = RawData({c.dataformat, c.channels}, c.frames);
    if (c.size) snd.Size(*c.size);
    // This case is picked by its name, so the string here and the one in the table must change
    // together. The offset is far beyond the 3044 bytes of the file.
    if (std::string(c.name) == "data past the end") snd.Location(90000);
    const std::string bytes = snd.Encode();

    const auto file = dir_ / "in.snd";
    snd.Write(file);
    Reader from_file;
    // File and pipe are opened under the same name, so errors and warnings that quote it can be
    // compared word for word.
    ASSERT_TRUE(from_file.Open(base::FileDescriptor(::open(file.c_str(), O_RDONLY)), "in.snd"));
    ASSERT_TRUE(from_file.Streamable());
    const Measured want = MeasureAll(from_file);

    const auto fifo = dir_ / "pipe.snd";
    Measured got;
    {
      const PipeFeed feed(fifo, bytes);
      Reader from_pipe;  // closed before the feed ends, so the writer never waits
      ASSERT_TRUE(from_pipe.Open(base::FileDescriptor(::open(fifo.c_str(), O_RDONLY)), "in.snd"));
      ASSERT_FALSE(from_pipe.seekable());
      ASSERT_TRUE(from_pipe.Streamable());
      got = MeasureAll(from_pipe);
    }
    // mkfifo fails on an existing path, so the next case needs this one gone.
    std::filesystem::remove(fifo);
    EXPECT_EQ(got.error, want.error);
    EXPECT_EQ(got.frames, want.frames);
    EXPECT_EQ(got.warning, want.warning);
    // Compared as a plain bool so that a failure does not print long lists of samples.
    EXPECT_TRUE(got.samples == want.samples);
    if (c.size == 2000000u) {
      EXPECT_THAT(got.warning, HasSubstr("10000 bytes present"));
    }
    if (c.dataformat == kLinear24) {
      EXPECT_EQ(got.frames, c.frames);
    }
  }
  // The copy is unnamed: nothing is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// Without a data size, or without a place for the copy, only Load reads a
// pipe; it still reads it whole.
TEST_F(SndReader, PipeIsLoadedWholeWhenItCannotBeStreamed) {
  fixture::Snd sized;
  sized.data = fixture::Pcm16(Ramp(3000));
  fixture::Snd unsized = sized;
  unsized.Size(kUnknownDataSize);
  // Each pair has just one obstacle: the first sound gives its size but TMPDIR names a missing
  // directory, the second has a usable directory but no size.
  for (const auto& [snd, tmpdir] :
       {std::pair{sized, (dir_ / "missing").string()}, std::pair{unsized, dir_.path().string()}}) {
    const testsupport::ScopedEnv tmp("TMPDIR", tmpdir);
    const auto fifo = dir_ / "pipe.snd";
    base::Result<Samples> loaded = base::Error{};
    {
      const PipeFeed feed(fifo, snd.Encode());
      Reader reader;
      ASSERT_TRUE(reader.Open(fifo.string()));
      // Asking must not cost any input: Load runs on the same reader afterwards and still has to
      // deliver all 3000 samples.
      EXPECT_FALSE(reader.Streamable());
      loaded = reader.Load(1024);
    }
    std::filesystem::remove(fifo);
    ASSERT_TRUE(loaded) << loaded.error().text;
    EXPECT_EQ(Values(*loaded, 0, loaded->count()), Ramp(3000));
  }
}

}  // namespace
}  // namespace snd
