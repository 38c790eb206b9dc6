// Two or three machines in one process playing one online round over the
// in-process test network, each in its own thread, and only one running at
// a time in a virtual time the network shares: the tests' and benchmarks'
// way to play online rounds deterministically. Machine 0 hosts; machine m
// plays slot m; slots without a machine are computer players on every one.
// Afterwards the confirmed samples of machine 0 are played offline through
// an ordinary InputPath.
#pragma once
#include <cstdint>
#include <vector>

#include "online/online_round.h"
#include "online/test_network.h"

// How one machine's player presses keys, by the machine's virtual time.
struct TestMachineKeys {
  std::uint32_t seed;              // random move keys, changed every changeMicros (0: none held)
  std::int32_t changeMicros;
  std::int64_t pressAtMicros[4];   // P held for 100 ms from each (-1: unused)
  std::int64_t escapeAtMicros;     // Esc held from then on (-1: never)
  std::int64_t probeAtMicros;      // fire held from then on, alone (-1: never), for the latency figures
};

struct TestRoundSpec {
  int machines; // 2 or 3
  int players;  // machines..3
  LinkConditions conditions;
  std::uint32_t networkSeed;
  RollbackSettings settings;
  std::int32_t roundMinutes;
  std::uint32_t roundSeed;
  bool weapons, boxes;
  TestMachineKeys keys[3];
  int dropMachine; // leaves at dropAtMicros (-1: nobody)
  std::int64_t dropAtMicros;
  bool offline; // also play machine 0's confirmed samples offline
};

struct TestEffect {
  std::int32_t frame;
  SoundEffect effect;
};

struct TestRoundResult {
  bool played[3];
  std::uint64_t checksum[3]; // roundChecksum when the round loop returned
  OnlineOutcome outcome[3];
  OnlineCounters counters[3];
  std::uint64_t payloadBytes[3];
  std::int64_t endMicros[3];
  std::uint32_t samples[3];   // confirmed samples
  bool sameConfirmedSamples;  // every machine's equal machine 0's
  std::uint64_t offlineChecksum;
  std::vector<TestEffect> effects[3];   // started, with the frame they belong to
  std::vector<TestEffect> offlineEffects;
  // Latency probe: the virtual time each machine's presented picture first
  // shows the probing machine's fire (-1: never); the probe's time is its
  // probeAtMicros.
  std::int64_t probeSeenMicros[3];
};

TestRoundResult playTestRound(const TestRoundSpec& spec);

// A spec with two machines, no loss, window 12, delay 2, one minute, random keys.
TestRoundSpec defaultTestRound();
