/*
 * Steps the simulated vehicle forward in time. advance runs a fixed drive-then-park cycle that
 * sets ignition, then derives speed, position, signal, power, engine, CAN, probe and counter
 * values from it and from draws on the caller's generator. Most values move through approach or
 * bounded random walks, keeping them within their ranges.
 */
#include "sim/unit_state.h"

#include <algorithm>
#include <cmath>

namespace vistrel::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 111320.0;

// Moves value toward target by at most step.
double approach(double value, double target, double step) {
  // Never overshoots: value 10, target 12, step 4 returns 12.
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

void UnitState::advance(double dt, std::mt19937& rng) {
  if (dt <= 0) return;
  dt = std::min(dt, 5.0);  // a stalled loop must not teleport the vehicle
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // Turns a per-second rate into a per-call probability; at the 5 s cap a rate of 0.3 gives 1.5,
  // so it always fires.
  auto chance = [&](double perSecond) { return u(rng) < perSecond * dt; };

  phaseTime += dt;
  const double cycle = kDrivePhase + kParkPhase;
  // One subtraction suffices since dt is at most 5 s and the cycle is 110 s; ignition holds for
  // the first 90 s.
  if (phaseTime >= cycle) phaseTime -= cycle;
  ignition = phaseTime < kDrivePhase;
  armed = !ignition;

  // Speed and course: a new cruising speed now and then, gentle bends.
  if (!ignition) {
    targetSpeed = 0;
  } else if (targetSpeed < 1 || chance(0.1)) {
    targetSpeed = 30 + 60 * u(rng);
  }
  speed = approach(speed, targetSpeed, 4.0 * dt);
  // Adding 360 before fmod keeps course non-negative, since a bend is at most 15 degrees per call.
  if (speed > 1) course = std::fmod(course + (u(rng) - 0.5) * 6.0 * dt + 360.0, 360.0);
  // 72 km/h for 1 s is 20 m; heading due north that adds 20/111320 degrees of latitude.
  const double metres = speed / 3.6 * dt;
  latitude += metres * std::cos(course * kPi / 180) / kMetresPerDegree;
  // Dividing by cos(latitude) makes each degree of longitude cover fewer metres away from the
  // equator.
  longitude += metres * std::sin(course * kPi / 180) / (kMetresPerDegree * std::cos(latitude * kPi / 180));
  altitude = std::clamp(altitude + (u(rng) - 0.5) * dt, 80.0, 160.0);
  gpsDistanceKm += metres / 1000;
  canDistanceKm += metres / 1000;

  if (chance(0.2)) satellites = std::clamp(satellites + (u(rng) < 0.5 ? -1 : 1), 6, 12);
  hdop = std::clamp(20 - satellites, 4, 14);
  hdopClass = satellites > 8 ? 1 : 2;
  if (chance(0.3)) csq = std::clamp(csq + (u(rng) < 0.5 ? -1 : 1), 12, 27);

  // Supply: alternator while the engine runs, battery rest voltage when parked.
  supply = approach(supply, ignition ? 14.1 + 0.1 * u(rng) : 12.6, 0.2 * dt);
  // Decided from the previous battery value: below 4.15 it climbs toward 4.2, above it sinks
  // toward 4.1, so it hovers near 4.15.
  charging = battery < 4.15;
  battery = approach(battery, charging ? 4.2 : 4.1, 0.002 * dt);
  ain1 = std::clamp(supply * 32 * 0.9 + (u(rng) - 0.5) * 2, 0.0, 1023.0);
  ain2 = std::clamp(ain2 + (u(rng) - 0.5) * 2 * dt, 710.0, 760.0);
  temperature = approach(temperature, ignition ? 34 : 27, 0.02 * dt);

  // Engine and CAN values.
  rpm = ignition ? 750 + speed * 24 : 0;
  accelerator = ignition ? std::clamp((targetSpeed - speed) * 8 + speed * 0.8, 0.0, 250.0) : 0;
  // At 50 km/h rpm is 1950 and this gives 5.7 l/h.
  fuelRate = ignition ? 1.2 + speed * 0.09 : 0;
  totalFuelLitres += fuelRate * dt / 3600;
  // Scales litres by 250/400, so 400 litres used moves the level by 250, the full scale; it never
  // falls below 20.
  fuelLevel = std::max(20.0, fuelLevel - fuelRate * dt / 3600 * 250 / 400);
  engineHours += ignition ? dt / 3600 : 0;
  coolant = approach(coolant, ignition ? 88 : 40, 0.1 * dt);
  canFlags = static_cast<uint8_t>((ignition ? 0x08 : 0) | (armed ? 0x10 : 0) | (rpm > 0 ? 0x20 : 0));

  probe1 = std::max(100.0, probe1 - fuelRate * dt / 3600 * 6);
  probe2 = std::max(100.0, probe2 - fuelRate * dt / 3600 * 4);
  for (auto& t : expanderTemps) t = std::clamp(t + (u(rng) - 0.5) * dt, -300.0, 400.0);
  humidity = std::clamp(humidity + (u(rng) - 0.5) * dt, 30.0, 90.0);

  // Truncated per call: 750 rpm over a 0.1 s step adds 1 pulse.
  pulseCounter += static_cast<uint32_t>(rpm / 60 * dt);
  for (size_t i = 0; i < ecoAxes.size(); ++i) {
    const int spike = (i == 0 && chance(0.05)) ? -12 : 0;
    ecoAxes[i] = static_cast<int8_t>(std::clamp(static_cast<int>((u(rng) - 0.5) * 8) + spike, -20, 20));
  }
  if (chance(0.02)) mobileEyeWord = mobileEyeWord == 0x0020 ? 0x4020 : 0x0020;
  if (chance(0.03)) in1 = !in1;

  // Counters and times.
  secondFraction += dt;
  // Each whole elapsed second ticks the counters once; secondsToTest counts down to 0 and then
  // reloads 7200.
  while (secondFraction >= 1) {
    secondFraction -= 1;
    ++uptime;
    secondsToTest = secondsToTest > 0 ? secondsToTest - 1 : 7200;
    sessionBytes += 40 + static_cast<uint32_t>(u(rng) * 40);
  }
  cpuLoad = static_cast<uint8_t>(10 + u(rng) * 12);
}

}  // namespace vistrel::sim
