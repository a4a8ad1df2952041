// "vistrel-cli decode" on captures: the summary line, --quiet, standard input, and a capture
// longer than one read chunk (frames and lines cut by the chunk boundaries come out whole).
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "link/capture_file.h"
#include "support/frame_builder.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::TempDir;

const QString kCli = QStringLiteral(VISTREL_BINARY_DIR "/vistrel-cli");
// The capture also replayed by the board fixture test; the summaries below expect its 4250 bytes
// and 20 frames.
const std::string kFixture = VISTREL_TEST_DATA "/board/sim_model_r.bin";

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Counts stdout lines that begin with prefix: pos walks from line start to line start, and a
  // last line without a newline is still checked before the loop stops.
  size_t count(const std::string& prefix) const {
    size_t n = 0;
    for (size_t pos = 0; pos < out.size();) {
      const size_t nl = out.find('\n', pos);
      if (out.compare(pos, prefix.size(), prefix) == 0) ++n;
      if (nl == std::string::npos) break;
      pos = nl + 1;
    }
    return n;
  }
};

CliRun decode(const QStringList& args, const QString& stdinFile = {}) {
  QProcess p;
  if (!stdinFile.isEmpty()) p.setStandardInputFile(stdinFile);
  p.start(kCli, QStringList{"decode"} + args);
  CliRun r;
  EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
  // A crashed process reports -1 instead of a leftover exit code, so a crash never passes an
  // EXPECT_EQ against 0.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// A missing file reads as an empty string, which is why the tests assert non-empty content before
// comparing two files.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DecodeCli, SummaryLineOnStandardError) {
  const CliRun r = decode({QString::fromStdString(kFixture)});
  EXPECT_EQ(r.exitCode, 0);
  // The counts are fixed by the fixture; the elapsed time and MB/s vary per run, so only their
  // format is matched.
  EXPECT_TRUE(std::regex_match(r.err, std::regex("decode: 4250 bytes, 20 frames, 0 bad frames, 18 events, "
                                                 "[0-9]+\\.[0-9]{2} s, [0-9]+\\.[0-9] MB/s\n")))
      << r.err;
  EXPECT_EQ(r.count("ID "), 1u);
  EXPECT_GT(r.count("SYS "), 0u);
}

TEST(DecodeCli, QuietPrintsNoLinesButTheSameBoard) {
  TempDir dir;
  const std::string loud = dir.file("loud.json"), quiet = dir.file("quiet.json");
  const CliRun all = decode({QString::fromStdString(kFixture), "--board", QString::fromStdString(loud)});
  const CliRun q = decode({QString::fromStdString(kFixture), "--quiet", "--board", QString::fromStdString(quiet)});
  EXPECT_EQ(q.exitCode, 0);
  EXPECT_EQ(q.out, "") << "no console lines, no identification";
  EXPECT_EQ(q.err.rfind("decode: 4250 bytes, 20 frames", 0), 0u) << q.err;
  EXPECT_FALSE(slurp(quiet).empty());
  // Quiet changes only the console; the board built from the same bytes must be identical to the
  // loud run's.
  EXPECT_EQ(slurp(quiet), slurp(loud));
}

TEST(DecodeCli, StandardInputIsReadLikeAFile) {
  const CliRun file = decode({QString::fromStdString(kFixture)});
  // "-" names standard input; the QProcess feeds it from the fixture file, and stdout must equal
  // the run on the file.
  const CliRun piped = decode({"-"}, QString::fromStdString(kFixture));
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.out, file.out);
}

// A capture of a few MB: text lines and frames straddle the 1 MB reads; every one comes out.
TEST(DecodeCli, ACaptureLongerThanOneReadComesOutWhole) {
  TempDir dir;
  const std::string capture = dir.file("long.bin");
  // A good status frame and the same frame built with sumOffset 1; the summary below counts the
  // latter among bad frames.
  const Bytes tacho = test::unitFrame('T', 'q', 0, test::statusPayload(60, 0x41));
  test::UnitFrame damaged;
  damaged.kind = 'T';
  damaged.subkind = 'q';
  damaged.payload = test::statusPayload(60, 0x41);
  damaged.sumOffset = 1;
  const Bytes bad = damaged.bytes();
  // 97 'L's and a carriage return, 98 bytes per line; only the 97 characters are looked for after
  // the TXT prefix.
  const std::string line = std::string(97, 'L') + "\r";
  size_t lines = 0, frames = 0, bads = 0;
  {
    std::ofstream out(capture, std::ios::binary);
    size_t written = 0;
    // Odd sizes, so that every offset within a line or frame meets a chunk boundary sooner or later.
    for (size_t i = 0; written < 3u * 1024 * 1024 + 17; ++i) {
      out << line;
      written += line.size();
      ++lines;
      // Passes 3, 10, 17 and so on (i % 7 == 3) write the damaged frame and count it in bads; the
      // loop stops once more than 3 MiB plus 17 bytes are written.
      const Bytes& f = i % 7 == 3 ? bad : tacho;
      out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
      written += f.size();
      (i % 7 == 3 ? bads : frames) += 1;
    }
  }
  const CliRun r = decode({QString::fromStdString(capture)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Every line written must come out exactly once, none lost or doubled at a read boundary.
  EXPECT_EQ(r.count("TXT " + line.substr(0, 97)), lines);
  // The byte count is the file's own size, so every written byte must be consumed; only the prefix
  // up to the bad-frame count is compared.
  const std::string expected = "decode: " + std::to_string(std::filesystem::file_size(capture)) + " bytes, " +
                               std::to_string(frames) + " frames, " + std::to_string(bads) + " bad frames, ";
  EXPECT_EQ(r.err.rfind(expected, 0), 0u) << r.err << "\nexpected " << expected;
}

// The fixture recorded as a capture file (in uneven chunks) and plain: the same lines, the same
// board. A capture cut short is decoded up to the cut and reported as an error.
TEST(DecodeCli, CaptureFileGivesTheSameLinesAndBoardAsTheRawBytes) {
  TempDir dir;
  const std::string raw = slurp(kFixture);
  ASSERT_FALSE(raw.empty());
  const std::string capture = dir.file("session.cap");
  {
    CaptureWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(capture, {"RE-627", kProgramVersion, "2026-12-12T10:00:00Z"}, error)) << error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(raw.data());
    // Chunk sizes follow step = step * 3 % 701 + 1 (1, 4, 13, 40, 121, 364, 392, ...) with 40 time
    // units per chunk, so boundaries fall at uneven offsets; the last chunk is clipped to what
    // remains.
    for (size_t pos = 0, step = 1, time = 0; pos < raw.size(); pos += step, step = step * 3 % 701 + 1, time += 40)
      writer.write(static_cast<uint32_t>(time),
                   std::span<const uint8_t>(bytes + pos, std::min(step, raw.size() - pos)));
    ASSERT_TRUE(writer.close());
  }
  const std::string rawBoard = dir.file("raw.json"), capBoard = dir.file("cap.json");
  const CliRun plain = decode({QString::fromStdString(kFixture), "--board", QString::fromStdString(rawBoard)});
  const CliRun cap = decode({QString::fromStdString(capture), "--board", QString::fromStdString(capBoard)});
  EXPECT_EQ(cap.exitCode, 0) << cap.err;
  // The capture file's header and timestamps are not counted: it decodes to the same 4250 bytes as
  // the raw fixture.
  EXPECT_EQ(cap.err.rfind("decode: 4250 bytes, 20 frames, 0 bad frames", 0), 0u) << cap.err;
  EXPECT_EQ(cap.out, plain.out);
  EXPECT_FALSE(slurp(capBoard).empty());
  EXPECT_EQ(slurp(capBoard), slurp(rawBoard));
  // Standard input accepts the capture format too.
  const CliRun piped = decode({"-"}, QString::fromStdString(capture));
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, plain.out);

  const std::string cut = dir.file("cut.cap");
  const std::string whole = slurp(capture);
  {
    std::ofstream out(cut, std::ios::binary);
    // Dropping the last 5 bytes cuts the capture short.
    out << whole.substr(0, whole.size() - 5);
  }
  const CliRun damaged = decode({QString::fromStdString(cut)});
  EXPECT_NE(damaged.exitCode, 0);
  EXPECT_NE(damaged.err.find("truncated capture file"), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.err.find("decode: "), std::string::npos) << "the summary of what was decoded";
  EXPECT_EQ(damaged.count("ID "), 1u) << "what came before the cut is decoded";
}

}  // namespace
}  // namespace vistrel
