// The simulator's framing: what it writes is what the program's receiver accepts, and what the
// program writes (polls and command frames) the simulator's reader cuts out of a noisy line.
#include <gtest/gtest.h>

#include <string>

#include "sim/frame_writer.h"
#include "sim/request_reader.h"
#include "sim_capture.h"

namespace vistrel::sim {
namespace {

using test::ReceiverCapture;

TEST(SimFrameWriter, FramesPassTheProgramsReceiver) {
  struct Case {
    char kind, subkind;
    uint16_t id;
    size_t payloadSize;
    size_t expectedPayload;
  } cases[] = {
      {'S', 'K', 1, 0, 0},             // shortest frame, empty payload
      {'S', ' ', 0x7FFF, 84, 84},      // status record
      {'X', 'K', 0x1234, 1086, 1086},  // the longest payload a frame carries
      {'T', 'q', 0, 1200, 1086},       // a longer payload is cut to fit
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> payload(c.payloadSize);
    // Every byte value, start and end bytes included, is ordinary content in the payload.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7 + 3);
    const auto frame = buildUnitFrame({c.kind, c.subkind, 9, c.id}, payload);
    ASSERT_EQ(frame.size(), c.expectedPayload + 14);
    ReceiverCapture cap;
    cap.feed(frame);
    ASSERT_EQ(cap.frames.size(), 1u) << c.kind << c.subkind << " " << c.payloadSize;
    EXPECT_EQ(cap.frames[0].kind, c.kind);
    EXPECT_EQ(cap.frames[0].subkind, c.subkind);
    EXPECT_EQ(cap.frames[0].requestId, c.id);
    EXPECT_EQ(cap.frames[0].payload,
              std::vector<uint8_t>(payload.begin(), payload.begin() + static_cast<long>(c.expectedPayload)));
    EXPECT_TRUE(cap.lines.empty());
  }
}

TEST(SimFrameWriter, StatusPollHasTheProgramsLayout) {
  const auto poll = buildStatusPoll(0x2345, 0x31);
  ASSERT_EQ(poll.size(), 47u);
  EXPECT_EQ(poll[0], 0x04);
  EXPECT_EQ(poll[4], 0x0F);  // length code 0xFD0F
  EXPECT_EQ(poll[5], 0xFD);
  EXPECT_EQ(poll[6], 'S');
  EXPECT_EQ(poll[7], 'N');
  EXPECT_EQ(poll[10], 0x45);
  EXPECT_EQ(poll[11], 0x23);
  EXPECT_EQ(poll[12], 0);  // empty access-code text
  EXPECT_EQ(std::string(poll.begin() + 13, poll.begin() + 44), std::string(kDefaultAccessCode.substr(1)));
  EXPECT_EQ(poll[44], 0x31);
  EXPECT_EQ(poll[46], 0x03);
  uint8_t sum = 0;
  for (uint8_t b : poll) sum = static_cast<uint8_t>(sum + b);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(buildCommandFrame(1, "GPS:SLEEP").size(), 9u + 46);
}

TEST(SimRequestReader, CutsRequestsOutOfANoisyLine) {
  std::vector<Request> got;
  RequestReader reader([&](const Request& r) { got.push_back(r); });
  auto add = [](std::vector<uint8_t>& to, const std::vector<uint8_t>& b) { to.insert(to.end(), b.begin(), b.end()); };

  std::vector<uint8_t> line;
  const std::string greeting = "Welcome to TcpSrv\r\n";
  line.insert(line.end(), greeting.begin(), greeting.end());
  add(line, buildStatusPoll(101, 0x10));
  // A broken poll (check byte off by one), then a lone start byte, then a good command.
  auto broken = buildStatusPoll(102);
  broken[45] ^= 1;
  add(line, broken);
  line.push_back(0x04);
  add(line, buildCommandFrame(103, std::string("GPS?ODC:TSW1") + '\x04' + '\x03'));
  // A raw service text (unframed) is not a request.
  const std::string raw = std::string("vbrk\rswitch uart toD4") + '\0';
  line.insert(line.end(), raw.begin(), raw.end());
  add(line, buildStatusPoll(104));
  reader.feed(line);

  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].isStatusPoll());
  EXPECT_EQ(got[0].requestId, 101);
  EXPECT_EQ(got[0].pollFlags(), 0x10);
  EXPECT_TRUE(got[1].isCommand());
  EXPECT_EQ(got[1].requestId, 103);
  EXPECT_EQ(got[1].commandText(), std::string("GPS?ODC:TSW1") + '\x04' + '\x03');
  EXPECT_EQ(got[2].requestId, 104);
  EXPECT_GE(reader.framesDropped(), 1u);
}

TEST(SimRequestReader, AcceptsAFrameFedByteByByteAfterAReset) {
  std::vector<Request> got;
  RequestReader reader([&](const Request& r) { got.push_back(r); });
  const auto poll = buildStatusPoll(7);
  reader.feed(std::span(poll).first(20));  // a partial frame from a connection that ended
  reader.reset();
  for (uint8_t b : poll) reader.feedByte(b);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].requestId, 7);
}

}  // namespace
}  // namespace vistrel::sim
