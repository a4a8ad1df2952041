/*
 * Turns one status payload into the display. deriveSnapshot fills StatusSnapshot from the raw
 * event part and from fixed offsets of the payload. DecodeStatus checks the length, derives the
 * snapshot and runs the detailed-view displays in a fixed order, some of them through the chain's
 * display slots. It then runs the accessory block chain from the end of the fixed record (and
 * extension), feeds the calibration window and finally the CAN panel. The chain is the context's
 * own one or a shared default built once.
 */
#include "decode/status_decoder.h"

#include "common/byte_reader.h"
#include "decode/analog.h"
#include "decode/base_blocks.h"
#include "decode/block_chain.h"
#include "decode/can_blocks.h"
#include "decode/can_state.h"
#include "decode/decode_context.h"
#include "decode/detailed_view.h"
#include "decode/driver_key.h"
#include "decode/event_record.h"
#include "decode/expanders.h"
#include "decode/fuel_probes.h"
#include "decode/j1708.h"
#include "decode/mobileye.h"
#include "decode/pulse_counter.h"
#include "decode/tachograph.h"
#include "decode/vehicle_code.h"

namespace vistrel {
namespace {

// Indexed by the low nibble of status byte 2; codes 9-15 have no name.
constexpr const char* kModemStateNames[16] = {"OFF",  "ON", "ATOK", "PINOK", "INITING", "LOGGING", "GSM", "GSM READY",
                                              "GPRS", "",   "",     "",      "",        "",        "",    ""};
constexpr uint8_t kModemGprs = 8;

// Volts and tenths from a voltage byte (whole volts in bits 7-3, masked) and its lowest fraction
// bit, which the unit carries in the fourth status byte.
void voltage(uint8_t code, uint8_t voltsMask, bool lowFractionBit, int& volts, int& tenths) {
  // Code 0x6B gives volts 13 and sixteenths (3 << 1) | 1 = 7, so tenths = 70 / 16 = 4, which reads
  // as 13.4 V.
  volts = (code >> 3) & voltsMask;
  const int sixteenths = ((code & 0x07) << 1) | (lowFractionBit ? 1 : 0);
  // Integer division truncates; the largest fraction, 15 sixteenths, gives 9 tenths.
  tenths = sixteenths * 10 / 16;
}

// The registry of the program's chain: one decoder per block slot and one display per state slot.
BlockChain makeDefaultChain() {
  BlockChain c;
  c[BlockSlot::LegacyCan] = DecodeLegacyCanBlock;
  c[BlockSlot::Can] = DecodeCanBlock;
  c[BlockSlot::GsmCell] = DecodeGsmCellBlock;
  c[BlockSlot::TransferStats] = DecodeTransferBlock;
  c[BlockSlot::System] = SystemBlock;
  c[BlockSlot::DriverId] = DecodeDriverIdBlock;
  c[BlockSlot::FuelProbes] = DecodeFuelProbeBlock;
  c[BlockSlot::Expanders] = DecodeExpanderBlock;
  c[BlockSlot::Counter] = DecodeCounterBlock;
  c[BlockSlot::VehicleCode] = DecodeVehicleCode;
  c[BlockSlot::FlagBytes] = SkipFlagBytes;
  c[BlockSlot::MobileEye] = DecodeMobileEyeBlock;
  c[DisplaySlot::Tachograph] = ShowTachographState;
  c[DisplaySlot::MobileEyeState] = ShowMobileEyeState;
  c[DisplaySlot::J1708State] = ShowJ1708State;
  c[DisplaySlot::CanState] = ShowCanState;
  c[DisplaySlot::Analog] = ShowAnalogInputs;
  return c;
}

}  // namespace

// The mask keeps any state inside the 16 names.
const char* modemStateName(unsigned state) { return kModemStateNames[state & 0x0F]; }

void deriveSnapshot(std::span<const uint8_t> p, bool extension, StatusSnapshot& s) {
  const RawEventPart& r = s.raw;
  s.InputLines = r.inputLines;
  s.StateFlags = r.stateFlags;
  s.alarmLevels = readU8(p, 67);
  s.extension = extension;
  // Byte 85 exists only with the extension; inputMask puts the input lines in the low byte and the
  // redirection in the high byte.
  s.redirection = extension ? readU8(p, 85) : 0;
  s.inputMask = static_cast<uint16_t>(s.InputLines | s.redirection << 8);

  const uint8_t sb0 = r.statusBytes[0], sb1 = r.statusBytes[1], sb2 = r.statusBytes[2], sb3 = r.statusBytes[3];
  voltage(r.supply, 0x1F, sb3 & 0x08, s.supplyVolts, s.supplyTenths);
  // 13 volts and 4 tenths give supplyCode 1304; this value goes to the calibration window.
  s.supplyCode = s.supplyVolts * 100 + s.supplyTenths;
  voltage(r.battery, 0x0F, sb3 & 0x10, s.batteryVolts, s.batteryTenths);
  // Each analog value has 10 bits: eight high bits from its own byte and two low bits from
  // analog[2], bits 7-6 for input 1 and bits 5-4 for input 2.
  s.analog1 = static_cast<uint16_t>(r.analog[0] << 2 | r.analog[2] >> 6);
  s.analog2 = static_cast<uint16_t>(r.analog[1] << 2 | (r.analog[2] >> 4 & 0x03));
  s.temperature = r.temperature;

  // Status block.
  s.smsSent = readU32le(p, 28);
  // Bits 26-24 feed the J1708 display and bits 30-28 the MobileEye connection state.
  s.AccessoryWord = readU32le(p, 32);
  s.canBusIndex = readU8(p, 36);
  s.canDetailsMark = readU16le(p, 37);
  s.pdpActivations = readU32le(p, 40);
  s.recordTime = readU32le(p, 44);
  s.secondsSinceReset = readU32le(p, 48);
  s.loggerIndex1 = readU32le(p, 52);
  s.loggerIndex2 = readU32le(p, 56);
  s.startTime = readU32le(p, 60);
  s.resetCounter = readU16le(p, 64);
  s.cpuLoad = readU8(p, 66);
  s.alarmCounter = readU32le(p, 68);
  s.trackPointCounter = readU32le(p, 72);
  s.systemEventCounter = readU32le(p, 76);
  s.secondsToTest = readU32le(p, 80);
  if (extension) {
    // These fields use bytes 86-89, which fit in the 90 bytes DecodeStatus requires when the
    // extension is present.
    s.gpsDistanceKm = readU24le(p, 86);
    s.jamming = readU8(p, 89);
  } else {
    // Without the extension those bytes belong to the block chain: no jamming information.
    s.jamming = 0;
  }

  // Position block.
  const auto& b = r.position;
  const uint32_t ageCode = readU24le(b, 0);
  // Two reserved codes mean no age: fixTime becomes 0 for "no position" and 1 for "no time".
  if (ageCode == kAgeNoPosition || ageCode == kAgeNoTime) {
    s.ageKnown = false;
    s.age = 0;
    s.fixTime = ageCode == kAgeNoPosition ? 0 : 1;
  } else {
    s.ageKnown = true;
    // The age code is offset by 256: code 300 gives age 44, so the fix time is the record time
    // minus 44 seconds.
    s.age = static_cast<int32_t>(ageCode) - 256;
    s.fixTime = s.recordTime - static_cast<uint32_t>(s.age);
  }
  // The low byte of the latitude word is the speed, which is why the latitude masks it off; the
  // longitude's low byte b[8] likewise carries the course, satellite and altitude bits.
  s.speed = b[4];
  s.latitude = static_cast<int32_t>(readU32le(b, 4) & 0xFFFFFF00u);
  s.longitude = static_cast<int32_t>(readU32le(b, 8) & 0xFFFFFF00u);
  // A nine-bit course: bit 7 of b[8] becomes bit 8, and b[13] gives bits 7-0.
  s.course = static_cast<uint16_t>((b[8] & 0x80) << 1 | b[13]);
  // Bit 6 of b[8] becomes bit 3 above the three low bits of b[12], so the count is 0-15; the HDOP
  // is the five high bits of b[12].
  s.fixSatellites = static_cast<uint8_t>((b[8] & 0x40) >> 3 | (b[12] & 0x07));
  s.fixHdop = b[12] >> 3;
  // Fourteen bits (the six low bits of b[8] over b[3]) minus 511: raw 0 gives -511 and raw 611
  // gives 100.
  s.altitude = static_cast<int16_t>(((b[8] & 0x3F) * 256 + b[3]) - 511);

  // Status bytes.
  s.satellitesNow = sb0 & 0x0F;
  s.hdopNow = sb0 >> 4;
  s.csq = sb1 & 0x1F;
  // With five-bit csq, 16 gives 16 * 100 / 32 = 50 percent.
  s.signalPercent = s.csq * 100 / 32;
  if (s.signalPercent > 100) s.signalPercent = 100;
  s.gprsContext = (sb1 >> 5) & 0x03;
  s.gprsAvailable = sb1 & 0x80;
  s.modemState = sb2 & 0x0F;
  // States above LOGGING (GSM, GSM READY, GPRS and the unnamed codes) count as registered.
  s.registered = s.modemState > 5;
  s.roaming = sb2 & 0x10;
  s.gpsPowered = sb2 & 0x40;
  s.gpsFix = sb2 & 0x80;
  // 3 with a fix; without one, 1 when both nibbles read 15, else 2; a GPS without power gives 0
  // whatever else holds.
  if (s.gpsFix)
    s.FixState = 3;
  else
    s.FixState = (s.satellitesNow == 15 && s.hdopNow == 15) ? 1 : 2;
  if (!s.gpsPowered) s.FixState = 0;
  s.operatorClass = sb3 & 0x03;
  s.canState = (sb3 >> 2) & 0x03;
  s.usbPower = sb3 & 0x20;
  s.frFlag = sb3 & 0x40;
  s.chargingFailed = sb3 & 0x80;
}

const BlockChain& defaultBlockChain() {
  // Built on the first call only; later calls return the same chain.
  static const BlockChain chain = makeDefaultChain();
  return chain;
}

bool DecodeStatus(std::span<const uint8_t> payload, DecodeContext& ctx) {
  const size_t n = payload.size();
  // A short payload is rejected before the snapshot is touched.
  if (n < kStatusRecordSize) return false;
  // The extension is recognised only by the marker byte directly after the 84-byte record, and it
  // then needs 90 bytes in all.
  const bool extension = n > kStatusRecordSize && payload[kStatusRecordSize] == kExtensionMarker;
  if (extension && n < kStatusRecordSize + kExtensionSize) return false;

  StatusSnapshot& s = ctx.snapshot;
  deriveSnapshot(payload, extension, s);

  // The displays of the fixed record, in the order the main window shows them.
  DetailedView& v = ctx.view;
  const BlockChain& chain = ctx.chain ? *ctx.chain : defaultBlockChain();
  const uint32_t firmware = ctx.firmwareNumber();
  v.showInputs(s);
  v.showOutput(s);
  // The acknowledgement flags are cleared whenever the modem is not in its GPRS state.
  if (s.modemState != kModemGprs) ctx.events.AckFlags = 0;
  v.showModem(s, firmware);
  if (firmware >= kFirmware191) {
    // The tachograph display runs before the MobileEye display because it can claim the
    // AccessoryWord, and ShowMobileEyeState checks that claim.
    chain[DisplaySlot::Tachograph](ctx);
    chain[DisplaySlot::MobileEyeState](ctx);
    chain[DisplaySlot::J1708State](ctx);
  }
  chain[DisplaySlot::CanState](ctx);
  v.showPowerAndCounters(s);
  chain[DisplaySlot::Analog](ctx);
  v.showIgnition(s, ctx.ServiceMode);
  v.showQueue(s);
  v.showPosition(s);
  v.showStatusBlock(s);
  v.showExtension(s);

  // The accessory blocks.
  s.canData = false;
  // The chain starts at byte 84, or at byte 90 when the extension is present.
  RunBlockChain(chain, payload, kStatusRecordSize + (extension ? kExtensionSize : 0), ctx);

  WindowOutputs& out = ctx.windows;
  if (out.isCalibrationShown()) {
    CalibrationReadings readings;
    readings.ain1Raw = s.analog1;
    readings.ain2Raw = s.analog2;
    // The probe readings come from this frame: they were reset at the start of the fuel probe
    // block, so a frame without block 'R' gives "no reading".
    readings.probe1 = s.probeReading[0];
    readings.probe2 = s.probeReading[1];
    readings.identityText = ctx.identity.text;
    readings.supplyCode = s.supplyCode;
    out.calibration->UpdateReadings(readings);
  }
  v.showCanPanel(s.canData);
  return true;
}

}  // namespace vistrel
