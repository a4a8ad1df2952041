// vistrel-sim as a program: its command line, its pseudo-terminal and dial-in transports, and the
// faults that act on the line (silence, hang-up). Each test is bounded to a few seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <filesystem>
#include <string>

#include "sim/frame_writer.h"
#include "sim_capture.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace vistrel::sim {
namespace {

using test::ReceiverCapture;
using test::waitUntil;

// The build supplies VISTREL_BINARY_DIR as a string literal, and adjacent literal concatenation
// forms the full path at compile time.
const QString kSim = QStringLiteral(VISTREL_BINARY_DIR "/vistrel-sim");

// The simulator as a child process, its stdout collected line by line.
class SimProcess {
 public:
  // Every run gets --exit-after 30 and --seed 42 appended, so a simulator left behind stops on its
  // own and seeded behaviour repeats between runs.
  explicit SimProcess(QStringList args) {
    args << "--exit-after"
         << "30"
         << "--seed"
         << "42";
    // Output can arrive in any chunking; out_ holds a partial line until its newline arrives, and
    // each complete line moves into lines without the newline.
    QObject::connect(&p_, &QProcess::readyReadStandardOutput, [this] {
      out_ += p_.readAllStandardOutput().toStdString();
      size_t nl;
      while ((nl = out_.find('\n')) != std::string::npos) {
        lines.push_back(out_.substr(0, nl));
        out_.erase(0, nl + 1);
      }
    });
    // Separate channels keep stderr out of the collected lines, so only stdout, whose first line
    // is the slave path, is parsed.
    p_.setProcessChannelMode(QProcess::SeparateChannels);
    p_.start(kSim, args);
  }
  // terminate asks the process to stop; kill follows only if it has not finished within 3 seconds,
  // and the last wait collects the killed process.
  ~SimProcess() {
    p_.terminate();
    if (!p_.waitForFinished(3000)) p_.kill();
    p_.waitForFinished(1000);
  }
  bool waitLines(size_t n, int ms = 5000) {
    return waitUntil([&] { return lines.size() >= n; }, ms);
  }
  std::vector<std::string> lines;

 private:
  QProcess p_;
  std::string out_;
};

// The program's end of a pseudo-terminal: opens the slave raw and talks frames over it.
class SlaveLine {
 public:
  // O_NONBLOCK lets read return at once when nothing waits, so readUntil's poll sets the pace;
  // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. cfmakeraw turns off
  // echo, line editing and byte translation that would alter binary frames. If open fails, fd_
  // stays negative and ok() reports false.
  explicit SlaveLine(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    termios t{};
    ::tcgetattr(fd_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd_, TCSANOW, &t);
  }
  ~SlaveLine() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // The write result is discarded; a short or failed write shows up later as a missing answer in
  // readUntil.
  void send(const std::vector<uint8_t>& b) { [[maybe_unused]] auto n = ::write(fd_, b.data(), b.size()); }
  // Reads into the capture until pred holds or ms passed. Returns false on hang-up too.
  bool readUntil(ReceiverCapture& cap, const std::function<bool()>& pred, int ms = 4000) {
    // Each pass waits at most 50 ms or the time left, whichever is less, so pred is rechecked
    // often and the deadline holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50))) < 0) return false;
      uint8_t buf[4096];
      // After a poll timeout read fails with EAGAIN and the loop simply continues; a read of 0 or
      // EIO on the slave means the master side went away and is recorded as a hang-up.
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) cap.feed(std::span<const uint8_t>(buf, static_cast<size_t>(n)));
      if (n == 0 || (n < 0 && errno == EIO)) {
        hungUp = true;
        return false;
      }
    }
    return true;
  }
  bool hungUp = false;

 private:
  int fd_ = -1;
};

// Every bad command line must end normally with exit code 2, exactly one stderr line prefixed with
// the program name, and nothing on stdout.
TEST(SimProcess, BadArgumentsGiveOneLineAndExitCode2) {
  const QStringList cases[] = {
      {},
      {"--pty", "--dial", "127.0.0.1:1"},
      {"--dial", "localhost"},
      {"--pty", "--model", "ab"},
      {"--pty", "--firmware", "355"},
      {"--pty", "--serial", "12345"},
      {"--pty", "--accessories", "can,radar"},
      {"--pty", "--accessories", "vehicle=12"},
      {"--pty", "--corrupt", "101"},
      {"--pty", "--rate"},
      {"--pty", "--silence-for", "3"},
      {"--pty", "--hangup-every", "2"},
      {"--dial", "127.0.0.1:3009", "--link", "/tmp/x"},
      {"--pty", "--bogus"},
  };
  for (const auto& args : cases) {
    QProcess p;
    p.start(kSim, args);
    ASSERT_TRUE(p.waitForFinished(5000)) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.startsWith("vistrel-sim: ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
  }
  // --help is the non-error exit here: code 0, with usage text on stdout checked by the presence
  // of one option name.
  QProcess help;
  help.start(kSim, {"--help"});
  ASSERT_TRUE(help.waitForFinished(5000));
  EXPECT_EQ(help.exitCode(), 0);
  EXPECT_TRUE(help.readAllStandardOutput().contains("--hangup-after"));
}

// The first stdout line is the slave path; a poll is answered with the identification frame and
// then status, and a command with an 'X' frame echoing its identifier.
TEST(SimProcess, PtyPrintsItsSlaveAndAnswersPollsAndCommands) {
  SimProcess sim({"--pty", "--model", "R", "--firmware", "3.31"});
  ASSERT_TRUE(sim.waitLines(1));
  // rfind starting at position 0 can only match at the start, so this is a prefix test.
  ASSERT_EQ(sim.lines[0].rfind("/dev/pts/", 0), 0u) << sim.lines[0];
  SlaveLine line(sim.lines[0]);
  ASSERT_TRUE(line.ok());
  ReceiverCapture cap;
  line.send(buildStatusPoll(0x0ABC));
  ASSERT_TRUE(line.readUntil(cap, [&] { return cap.frames.size() >= 2; }));
  EXPECT_EQ(cap.frames[0].subkind, 'K');
  EXPECT_EQ(ReceiverCapture::text(cap.frames[0]).substr(0, 11), "RE-627:3.31");
  EXPECT_EQ(cap.frames[1].requestId, 0x0ABC);
  line.send(buildCommandFrame(0x0ABD, "GPS?ODC:AULD,LIRP"));
  ASSERT_TRUE(line.readUntil(cap, [&] { return !cap.of('X').empty(); }));
  EXPECT_EQ(cap.of('X')[0].requestId, 0x0ABD);
  EXPECT_EQ(ReceiverCapture::text(cap.of('X')[0]), "ODC OK:AULD=11,LIRP?");
}

// With --link the simulator keeps a symlink to its current slave; hanging up after 2 seconds, it
// opens a new pseudo-terminal, prints its path as the next stdout line and repoints the link.
TEST(SimProcess, HangupReopensTheLineBehindTheLink) {
  test::TempDir dir;
  const std::string link = dir.file("unit");
  SimProcess sim({"--pty", "--link", QString::fromStdString(link), "--hangup-after", "2"});
  ASSERT_TRUE(sim.waitLines(1));
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.lines[0]);
  {
    SlaveLine line(link);
    ASSERT_TRUE(line.ok());
    ReceiverCapture cap;
    line.send(buildStatusPoll(11));
    ASSERT_TRUE(line.readUntil(cap, [&] { return cap.frames.size() >= 2; }));
    // The pulled cable: the slave reads end of line within the hang-up period.
    EXPECT_FALSE(line.readUntil(
        cap, [] { return false; }, 4000));
    // readUntil returns false on timeout as well as on hang-up, so the flag is what shows the line
    // was really dropped.
    EXPECT_TRUE(line.hungUp);
  }
  // The inner block has closed the old slave by now; the second stdout line is the reopened line's
  // path.
  ASSERT_TRUE(sim.waitLines(2));
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.lines[1]);
  SlaveLine again(link);
  ASSERT_TRUE(again.ok());
  ReceiverCapture cap;
  again.send(buildStatusPoll(12));
  ASSERT_TRUE(again.readUntil(
      cap, [&] { return cap.frames.size() >= 2; }, 2000));
  EXPECT_EQ(cap.frames[0].subkind, 'K');  // a new connection starts with the identification
  EXPECT_EQ(cap.frames[1].requestId, 12);
}

// Silence starts at once and lasts 1.5 s; the first poll gets nothing within 300 ms.
TEST(SimProcess, SilenceEndsWhenItsTimeIsUp) {
  SimProcess sim({"--pty", "--silence-after", "0", "--silence-for", "1.5"});
  ASSERT_TRUE(sim.waitLines(1));
  SlaveLine line(sim.lines[0]);
  ASSERT_TRUE(line.ok());
  ReceiverCapture cap;
  line.send(buildStatusPoll(21));
  EXPECT_FALSE(line.readUntil(
      cap, [&] { return !cap.frames.empty(); }, 300));
  // Keep polling; the unit speaks again after its silence.
  bool answered = false;
  // Up to 40 polls with 200 ms waits give about 8 s for any frame to arrive, well past the end of
  // the silence.
  for (int i = 0; i < 40 && !answered; ++i) {
    line.send(buildStatusPoll(static_cast<uint16_t>(22 + i)));
    answered = line.readUntil(
        cap, [&] { return !cap.frames.empty(); }, 200);
  }
  EXPECT_TRUE(answered);
}

// The server listens on a free port picked by the system, and the simulator connects to it as a
// client; a greeting line precedes the poll, as on the real line.
TEST(SimProcess, DialsTheRemoteServerAndRedialsWhenDropped) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  SimProcess sim({"--dial", QString("127.0.0.1:%1").arg(server.serverPort())});
  ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }, 5000));
  // The returned socket is a child of the server, so it is freed along with it.
  QTcpSocket* client = server.nextPendingConnection();
  client->write("Welcome to TcpSrv\r\n");
  const auto poll = buildStatusPoll(0x3131, 1);
  client->write(reinterpret_cast<const char*>(poll.data()), static_cast<qint64>(poll.size()));
  ReceiverCapture cap;
  QObject::connect(client, &QTcpSocket::readyRead, [&] {
    const QByteArray d = client->readAll();
    cap.feed(std::span(reinterpret_cast<const uint8_t*>(d.constData()), static_cast<size_t>(d.size())));
  });
  ASSERT_TRUE(waitUntil([&] { return cap.frames.size() >= 2; }, 4000));
  EXPECT_EQ(cap.frames[0].subkind, 'K');
  EXPECT_EQ(cap.frames[1].requestId, 0x3131);
  // The program drops the connection; the unit dials again.
  client->disconnectFromHost();
  EXPECT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }, 5000));
}

}  // namespace
}  // namespace vistrel::sim
