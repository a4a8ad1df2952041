#include "sim/event_cycle.h"

namespace vistrel::sim {
namespace {

// Subkind ' ': event code (bit 7 the lock flag); '!': 0x70 + route point reason; '"': status
// message code; '#': status message code and parameter; '$': server link message; '%': event
// queue length, no record text.
constexpr EventSpec kCycle[] = {
    {' ', 8, 0, {}},     // alarm wejscia 1
    {'"', '$', 0, {}},   // GPS: fix
    {'!', 0x72, 0, {}},  // route point (czas)
    {'#', '<', 5, {}},   // modem init error on command 5
    {'$', '=', 0, "GPRS 10.64.12.7"},
    {' ', 9, 0, {}},       // powrot wejscia 1
    {'"', '4', 0, {}},     // Modem: zalogowany do GPRS
    {'!', 0x71, 0, {}},    // route point (predkosc)
    {'#', 'B', 0x02, {}},  // greeting on the TCP channel
    {'$', '=', 0, "Asend"},
    {'%', 0, 2, {}},      // two events queued
    {' ', 49, 0, {}},     // Test okresowy
    {'"', 'V', 0, {}},    // RTC: uaktualnienie czasu
    {'#', 'Q', '1', {}},  // Output ON-1
    {'#', 'M', '4', {}},  // IO WEJSCIE 1 zwarcie
    {'#', 'N', '4', {}},  // IO WEJSCIE 1 rozwarcie
    {'$', '=', 0, "acceA"},
    {' ', 51, 0, {}},     // Aktualizacja GPS
    {'!', 0x73, 0, {}},   // route point (kierunek)
    {'#', 'O', '9', {}},  // I/O: blokada - WEJSCIE 1
    {'#', '@', '3', {}},  // modem reset, reason CREG
    {'"', 'p', 0, {}},    // Ping poprawny
    {'$', '=', 0, "Tsend"},
    {'#', 'w', '2', {}},      // faulty backup battery, level 2
    {' ', 0x80 | 50, 0, {}},  // Alarm, locked
    {'#', '~', '1', {}},      // J1708 - ON
    {'#', 'r', '1', {}},      // tacho: on
    {'#', 0x7F, '2', {}},     // Mobile Eye - works
    {'#', 's', '8', {}},      // Zdarzenie - nieaktywne - alarm wejscia 1
    {'#', '`', 7, {}},        // Wykonanie komendy 7
    {'#', 'U', '5', {}},      // RTC difference
    {'$', '=', 0, "acceT"},
    {'"', 'W', 0, {}},   // PUNKT TRASY
    {'!', 0x74, 0, {}},  // route point (dystans)
    {' ', 54, 0, {}},    // Logowanie kierowcy
    {'#', 'D', 0, {}},   // Modem: odebrany sms - IN
    {'$', '=', 0, "oldaccept"},
    {'"', '}', 0, {}},          // CAN pracuje
    {'$', 'G', 0, "internet"},  // Modem: logowanie do GPRS: internet
    {'%', 0, 0, {}},
    {' ', 59, 0, {}},    // Zmiana poziomu paliwa
    {'!', 0x7C, 0, {}},  // route point (aktualizacja RTC)
    {'$', '=', 0, "sms_>"},
};

}  // namespace

std::span<const EventSpec> EventCycle::cycle() { return kCycle; }

EventSpec EventCycle::next(const UnitState& state) {
  if (!queued_.empty()) {
    const EventSpec e = queued_.front();
    queued_.pop_front();
    return e;
  }
  if (ignitionSeen_ && state.ignition != lastIgnition_) {
    lastIgnition_ = state.ignition;
    return EventSpec{' ', static_cast<uint8_t>(state.ignition ? 0 : 1), 0, {}};  // zaplon on / off
  }
  ignitionSeen_ = true;
  lastIgnition_ = state.ignition;
  const EventSpec e = kCycle[position_];
  position_ = (position_ + 1) % std::size(kCycle);
  return e;
}

}  // namespace vistrel::sim
