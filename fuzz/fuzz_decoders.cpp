// Fuzz target: event decoding and status decoding of arbitrary status payloads of 84 to 1086
// bytes, with the accessory block chain and the detailed view, as the status frame handler runs
// them. Byte 0 picks the subkind, byte 1 the unit's firmware and the start-up modes; the rest is
// the payload, copied into a buffer of exactly its size so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/board.h"
#include "config/config_controls.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/detailed_view.h"
#include "decode/event_record.h"
#include "decode/status_decoder.h"
#include "decode/tachograph.h"

namespace {

constexpr size_t kMinPayload = 84;
constexpr size_t kMaxPayload = 1086;
constexpr char kSubkinds[] = {' ', '!', '"', '#', '$', '%', 'Z', 'K'};

struct Program {
  vistrel::Board board{"main"};
  vistrel::DeviceIdentity identity;
  vistrel::DecodeContext ctx{board, identity};
  vistrel::Board config{vistrel::configCatalogue()};
  vistrel::AccessoryState accessories;
  // A calibration window that drops the readings.
  struct Calibration : vistrel::CalibrationReadingsSink {
    bool isShown = true;
    bool shown() const override { return isShown; }
    void UpdateReadings(const vistrel::CalibrationReadings&) override {}
  } calibration;
  Program() {
    accessories.out.textConsole = [](std::string_view) {};
    ctx.accessories = &accessories;
    identity.text = "QT-610 fuzz";
    ctx.requestStatusPoll = [] {};
    ctx.windows.calibration = &calibration;
    ctx.windows.config = &config;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Program program;
  if (size < 2) return 0;
  const char subkind = kSubkinds[data[0] & 0x07];
  const uint8_t mode = data[1];
  program.identity.firmwareNumber = (mode & 0x01) ? 0x10901 : 0x10900;
  program.identity.modelLetter = (mode & 0x02) ? 'G' : 'A';
  program.identity.canType = static_cast<char>('1' + ((mode >> 2) & 0x07));
  program.ctx.ServiceMode = mode & 0x20;
  program.ctx.Accel3DMode = mode & 0x40;
  // Bit 7: the other windows are there (calibration shown, configuration board set) or not.
  const bool windows = mode & 0x80;
  program.calibration.isShown = windows;
  program.ctx.windows.config = windows ? &program.config : nullptr;

  size_t n = size - 2;
  if (n > kMaxPayload) n = kMaxPayload;
  std::vector<uint8_t> payload(n < kMinPayload ? kMinPayload : n, 0);
  std::memcpy(payload.data(), data + 2, n);

  if (vistrel::DecodeEvent(subkind, payload, program.ctx) == 0 && subkind != '$')
    vistrel::DecodeStatus(payload, program.ctx);
  // Subkind 'K' also stands for a tachograph frame, which has no minimum length.
  if (subkind == 'K') {
    const std::vector<uint8_t> frame(data + 2, data + 2 + n);
    vistrel::ShowTachographData(program.ctx, std::span<const uint8_t>(frame));
  }
  vistrel::FadeStep(program.board, program.ctx.view.fadeList(), 8);
  program.board.takeChanged();
  return 0;
}
