// Capture files: what the writer records reads back chunk for chunk, and a truncated or damaged
// file is reported with a clear message instead of being read past its end or without bound.
#include "link/capture_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vistrel {
namespace {

using Bytes = std::vector<uint8_t>;

// Each char becomes one byte by value, so zero bytes and bytes above 0x7F in the string pass
// through unchanged.
Bytes toBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A well-formed header: the magic, three "name: value" lines and the empty line that ends the
// header. The bad-file cases build their good prefix on it.
const std::string kHeader = std::string(kCaptureMagic) + "unit: RE-627\nprogram: 5.46\nstart: 2026-12-12T10:00:00Z\n\n";

// Lays out one chunk as the reader must parse it: a 4-byte time, a 4-byte size, then the data. The
// size is written as given and not taken from data.size(), so a case can claim more or fewer bytes
// than actually follow.
Bytes chunkBytes(uint32_t time, uint32_t size, const Bytes& data) {
  Bytes out;
  // Shifts of 0, 8, 16 and 24 with truncation to uint8_t put the lowest byte first; time 10 gives
  // 0A 00 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(time >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The left operand is taken by value, so the sum is a new vector and neither input changes; the
// loop at the end of the first test relies on this to rebuild all.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CaptureFile, WrittenFileReadsBackWithHeaderTimesAndBytes) {
  test::TempDir dir;
  const std::string path = dir.file("session.cap");
  std::string error;
  CaptureWriter writer;
  // The unit value holds a newline. The read-back below expects "RE-627:3.55 X", so the writer
  // must turn the break into a space to keep the header one line per field.
  ASSERT_TRUE(writer.open(path, {"RE-627:3.55\nX", "5.46", "2026-12-12T10:00:00Z"}, error)) << error;
  const Bytes first = toBytes("@@frame");
  // Ten bytes more than one chunk may hold, so the writer has to split it. The i * 7 pattern,
  // truncated to a byte, makes a lost or reordered piece change the content.
  Bytes big(kMaxChunkBytes + 10);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  writer.write(5, first);
  writer.write(1200, big);    // split into two chunks
  writer.write(1100, first);  // a clock step back is kept at the last time
  writer.write(1300, {});     // nothing to record
  ASSERT_TRUE(writer.close());

  const std::string file = test::readFileBytes(path);
  // The raw file must pass the magic check on its own, before any reader is built.
  ASSERT_TRUE(looksLikeCapture(toBytes(file)));
  const Bytes bytes = toBytes(file);
  CaptureReader reader(memoryCaptureSource(bytes));
  ASSERT_TRUE(reader.readHeader()) << reader.error();
  EXPECT_EQ(reader.header().unit, "RE-627:3.55 X");  // kept on one line
  EXPECT_EQ(reader.header().program, "5.46");
  EXPECT_EQ(reader.header().start, "2026-12-12T10:00:00Z");

  CaptureChunk chunk;
  std::vector<uint32_t> times;
  Bytes all;
  CaptureReader::Next next;
  // next() returns Chunk while chunks remain and stops on End or Error; the check after the loop
  // tells those two apart.
  while ((next = reader.next(chunk)) == CaptureReader::Next::Chunk) {
    EXPECT_LE(chunk.bytes.size(), kMaxChunkBytes);
    times.push_back(chunk.timeMs);
    all = all + chunk.bytes;
  }
  EXPECT_EQ(next, CaptureReader::Next::End) << reader.error();
  // 5, then 1200 for both pieces of big, then 1200 again for the write stamped 1100. The empty
  // write at 1300 adds no chunk, so there are four entries and not five.
  EXPECT_EQ(times, (std::vector<uint32_t>{5, 1200, 1200, 1200}));
  // The pieces must come back in order and join to the exact input, with nothing added for the
  // empty write.
  EXPECT_EQ(all, first + big + first);
}

TEST(CaptureFile, OpeningAnUnwritablePathIsAnError) {
  CaptureWriter writer;
  std::string error;
  // The directory does not exist, so open fails, the error text must name the path, and the writer
  // must stay closed.
  EXPECT_FALSE(writer.open("/nonexistent-dir/x.cap", {"u", "5.46", "t"}, error));
  EXPECT_NE(error.find("/nonexistent-dir/x.cap"), std::string::npos);
  EXPECT_FALSE(writer.isOpen());
}

TEST(CaptureFile, BadFilesGiveClearMessages) {
  // Header plus one chunk at time 10 holding 3 bytes. Every chunk-level case appends to this,
  // which is why those cases expect one chunk to be read before the error.
  const Bytes good = toBytes(kHeader) + chunkBytes(10, 3, {1, 2, 3});
  struct Case {
    const char* name;
    Bytes bytes;
    bool headerOk;
    std::string message;  // part of the error text
    size_t chunksBefore;  // chunks read before the error
  };
  // Header cases fail in readHeader. Chunk cases pass it and fail in next(). "chunk bytes cut"
  // claims 100 bytes but only 40 follow. The expected "claims 65537 bytes" for kMaxChunkBytes + 1
  // means the limit here is 65536. "header endless" has no line end within kMaxCaptureHeader
  // bytes, so the reader has to stop at that limit. "time goes back" puts time 5 after 10. A size
  // of 0 is an error for the reader, while the writer only skips an empty write.
  const std::vector<Case> cases = {
      {"raw bytes", toBytes("@@\x01\x02 not a capture"), false, "not a capture file", 0},
      {"empty", {}, false, "not a capture file", 0},
      {"header cut", toBytes(std::string(kCaptureMagic) + "unit: x\nprog"), false, "header does not end", 0},
      {"header endless", toBytes(std::string(kCaptureMagic)) + Bytes(kMaxCaptureHeader + 100, 'a'), false,
       "header is too long", 0},
      {"header without start", toBytes(std::string(kCaptureMagic) + "unit: x\nprogram: 1\n\n"), false,
       "lacks the program or the start", 0},
      {"header line without name", toBytes(std::string(kCaptureMagic) + "garbage\nprogram: 1\nstart: t\n\n"), false,
       "without a name", 0},
      {"header control chars", toBytes(std::string(kCaptureMagic) + "unit: a\rb\nprogram: 1\nstart: t\n\n"), false,
       "control characters", 0},
      {"chunk head cut", good + Bytes{1, 0, 0}, true, "cut short", 1},
      {"chunk bytes cut", good + chunkBytes(20, 100, Bytes(40, 9)), true, "cut short", 1},
      {"oversize chunk", good + chunkBytes(20, kMaxChunkBytes + 1, Bytes(16, 9)), true, "claims 65537 bytes", 1},
      {"huge chunk count", good + chunkBytes(20, 0xFFFFFFFFu, {}), true, "claims 4294967295 bytes", 1},
      {"empty chunk", good + chunkBytes(20, 0, {}), true, "claims 0 bytes", 1},
      {"time goes back", good + chunkBytes(5, 1, {7}), true, "back in time", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureReader reader(memoryCaptureSource(c.bytes));
    const bool header = reader.readHeader();
    // ASSERT ends the whole loop on a mismatch, because the checks that follow assume the header
    // outcome.
    ASSERT_EQ(header, c.headerOk) << reader.error();
    if (!header) {
      EXPECT_NE(reader.error().find(c.message), std::string::npos) << reader.error();
      continue;
    }
    CaptureChunk chunk;
    CaptureReader::Next next;
    // The empty body drains chunks until the reader stops; for every chunk case it must stop with
    // Error and not End.
    while ((next = reader.next(chunk)) == CaptureReader::Next::Chunk) {
    }
    EXPECT_EQ(next, CaptureReader::Next::Error);
    // chunksRead counts only the chunks handed out before the failure, so it is 1 in each chunk
    // case.
    EXPECT_EQ(reader.chunksRead(), c.chunksBefore);
    EXPECT_NE(reader.error().find(c.message), std::string::npos) << reader.error();
  }
}

TEST(CaptureFile, FileSourceHandsOutThePrefixFirst) {
  test::TempDir dir;
  const std::string path = dir.file("rest");
  {
    // fputs writes the three characters without a terminating zero.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("CDE", f);
    std::fclose(f);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // "AB" is handed out before anything is read from f.
  CaptureSource source = fileCaptureSource(f, toBytes("AB"));
  uint8_t buf[8];
  std::string got;
  // One byte is asked for per call, so the prefix comes out a byte at a time and the file follows
  // it. A return of 0 ends the loop, giving "ABCDE".
  for (size_t n; (n = source(buf, 1)) > 0;) got.append(reinterpret_cast<char*>(buf), n);
  std::fclose(f);
  EXPECT_EQ(got, "ABCDE");
}

}  // namespace
}  // namespace vistrel
