// The headless machine: one record, its reset, the script and the virtual clock.
#include "platform/headless/machine.h"

#include "platform/quit.h"

#include <algorithm>
#include <string>
#include <thread>

namespace headless {
namespace detail {

// The single record that the whole backend shares, built on first use. Events enter its script
// through addEvent, advanceTo moves the clock, and deliverDue hands over what has become due.
// reset() assigns a new value to the same object, so references obtained here stay valid.
Machine& machine() {
  static Machine m;
  return m;
}

// Recursive, so a thread that already holds it can call reset(), which locks it again.
std::recursive_mutex& audioMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Rounds down: one retrace of 1000 units reads as 14 ms, and an event at 15 ms is not due until
// 1050 units.
std::uint32_t nowMsOf(const Machine& m) { return static_cast<std::uint32_t>(m.units / unitsPerMs); }

std::chrono::microseconds wallOfUnits(std::uint64_t units) {
  // Multiplies before dividing to keep the fraction of a millisecond: 1000 units give 14285
  // microseconds.
  return std::chrono::microseconds(static_cast<std::int64_t>(units * 1000 / unitsPerMs));
}

bool scriptDone() {
  const Machine& m = machine();
  return m.next >= m.script.size();
}

void clampMouse(Machine& m) {
  // std::clamp needs the lower limit not to exceed the upper one; the limit setters swap reversed
  // pairs before they call this.
  m.mouseX = std::clamp(m.mouseX, m.minX, m.maxX);
  m.mouseY = std::clamp(m.mouseY, m.minY, m.maxY);
}

// The keyboard reaches only an installed handler; the console input is
// scripted separately, so an unhandled key byte simply goes nowhere.
void sendKeyByte(Machine& m, std::uint8_t byte) { platform::passKeyByte(m.keyGate, byte, m.handler); }

void beginKeyBatch() {
  Machine& m = machine();
  platform::beginKeyBatch(m.keyGate, m.handler);
}

namespace {

void deliver(Machine& m, const Event& e) {
  switch (e.kind) {
  case EventKind::keyByte: sendKeyByte(m, static_cast<std::uint8_t>(e.value)); break;
  case EventKind::keyPress:
  case EventKind::keyRelease: {
    if (e.extended) sendKeyByte(m, 0xE0);
    // The top bit marks a release, so it is cleared first and then set by the event kind alone:
    // extended 0x48 sends E0 48 when pressed and E0 C8 when released.
    std::uint8_t code = static_cast<std::uint8_t>(e.value & 0x7F);
    if (e.kind == EventKind::keyRelease) code = static_cast<std::uint8_t>(code | 0x80);
    sendKeyByte(m, code);
    break;
  }
  case EventKind::consoleKey:
    // While a handler is installed nothing reaches the console input.
    if (m.handler) break;
    if (e.extended) m.typeAhead.push_back(0);
    m.typeAhead.push_back(static_cast<std::uint8_t>(e.value));
    break;
  case EventKind::mouseMove:
    m.mouseX = e.x;
    m.mouseY = e.y;
    clampMouse(m);
    break;
  case EventKind::mouseButtons: m.mouseBits = e.value; break;
  // Only sets the flag; the exception comes from pump(), so polls can deliver this event without
  // throwing.
  case EventKind::closeWindow: m.quit = true; break;
  case EventKind::gamepadAttach:
  case EventKind::gamepadDetach:
  case EventKind::gamepadAxis:
  case EventKind::gamepadButton: deliverGamepad(m, e); break;
  case EventKind::screenshotKey: deliverScreenshotKey(m); break;
  case EventKind::focusLoss:
    ++m.focusLosses;
    deliverGamepad(m, e); // as the SDL backend: what the pads hold is let go
    break;
  }
}

} // namespace

bool deliverDue() {
  Machine& m = machine();
  bool delivered = false;
  // Taken once, so if a handler moves the clock, events that become due only then wait for the
  // next delivery.
  const std::uint32_t now = nowMsOf(m);
  // A handler may install or remove handlers, so index rather than iterate.
  while (m.next < m.script.size() && m.script[m.next].atMs <= now) {
    // Copied, and `next` moved on, before delivery: a handler that adds events may reallocate the
    // script, and a nested delivery must not play this event twice.
    const Event e = m.script[m.next++];
    deliver(m, e);
    delivered = true;
    m.lastDeliveryUnits = m.units;
  }
  return delivered;
}

bool pump() {
  const bool delivered = deliverDue();
  // Checked after delivery, so a close event due now throws in this same call. The flag stays set,
  // so later pumps throw as well until reset().
  if (machine().quit) throw platform::QuitRequest{};
  return delivered;
}

void advanceTo(std::uint64_t units, const char* where) {
  Machine& m = machine();
  if (units <= m.units) return;
  if (m.limitMs != 0 && units > static_cast<std::uint64_t>(m.limitMs) * unitsPerMs) {
    // The clock stops exactly on the cap before the throw. With a limit of 1000 ms, reaching 70000
    // units is still allowed and only going beyond it fails.
    m.units = static_cast<std::uint64_t>(m.limitMs) * unitsPerMs;
    throw ScriptExhausted("virtual time limit of " + std::to_string(m.limitMs) + " ms reached in " + where);
  }
  // Applies only once the script is used up, and counts from the last delivery, or from time 0 if
  // nothing was ever delivered.
  if (m.idleLimitMs != 0 && m.next >= m.script.size() &&
      units > m.lastDeliveryUnits + static_cast<std::uint64_t>(m.idleLimitMs) * unitsPerMs) {
    m.units = m.lastDeliveryUnits + static_cast<std::uint64_t>(m.idleLimitMs) * unitsPerMs;
    throw ScriptExhausted("ran " + std::to_string(m.idleLimitMs) + " ms past the end of the script in " + where +
                          ", at " + std::to_string(nowMsOf(m)) + " ms");
  }
  m.units = units;
  // Returns at once when the wall clock is already past that point, which is how lost time is made
  // up.
  if (m.paced) std::this_thread::sleep_until(m.paceOrigin + wallOfUnits(units));
}

bool spinPump(const char* what, bool found) {
  Machine& m = machine();
  // A find or a moved clock ends the busy loop, so counting starts over.
  if (found || m.units != m.lastSpinUnits) {
    m.spinPolls = 0;
    m.lastSpinUnits = m.units;
    return found;
  }
  // The first 99 counted polls just return; the 100th moves the clock by 70 units and delivers
  // what that makes due.
  if (++m.spinPolls < spinPollsPerMs) return false;
  m.spinPolls = 0;
  advanceTo(m.units + unitsPerMs, what);
  // Records the new time, so that the next empty poll counts as the first of a new run instead of
  // being spent on noticing the change.
  m.lastSpinUnits = m.units;
  return deliverDue();
}

void inputPoll(const char* what, bool found) {
  Machine& m = machine();
  found = spinPump(what, found);
  // Runs before the script is tested for its end, so events the observer adds here prevent the
  // exhaustion count.
  if (!found && m.idlePollObserver) m.idlePollObserver(what);
  if (found || !scriptDone()) {
    m.idlePolls = 0;
    return;
  }
  // Polls at one unchanged time count once. Empty polls at 0, 1000 and 2000 units reach three and
  // throw; the test for a count above zero lets the poll at time 0 count, although the stored time
  // is also 0.
  if (m.idlePolls > 0 && m.units == m.lastIdlePollUnits) return;
  m.lastIdlePollUnits = m.units;
  if (++m.idlePolls >= 3)
    throw ScriptExhausted(std::string(what) + " after the script ended, at " + std::to_string(nowMsOf(m)) + " ms");
}

} // namespace detail

using detail::machine;

void reset() {
  // The audio callback and its user pointer are part of the record, so it is replaced under the
  // audio lock.
  std::lock_guard<std::recursive_mutex> lock(detail::audioMutex());
  detail::Machine& m = machine();
  m = detail::Machine{};
}

void addEvent(const Event& event) {
  detail::Machine& m = machine();
  // Stable: equal times keep the order in which they were added.
  auto pos = std::upper_bound(m.script.begin() + static_cast<std::ptrdiff_t>(m.next), m.script.end(), event,
                              [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
  // The search began at `next`, so an event dated in the past lands ahead of later undelivered
  // ones, never among those already played, and goes out at the next delivery.
  m.script.insert(pos, event);
}

void keyPress(std::uint32_t atMs, std::uint8_t makeCode, bool extended) {
  addEvent(Event{atMs, EventKind::keyPress, makeCode, extended, 0, 0});
}

void keyRelease(std::uint32_t atMs, std::uint8_t makeCode, bool extended) {
  addEvent(Event{atMs, EventKind::keyRelease, makeCode, extended, 0, 0});
}

void keyTap(std::uint32_t atMs, std::uint8_t makeCode, bool extended) {
  keyPress(atMs, makeCode, extended);
  keyRelease(atMs, makeCode, extended);
}

void keyByte(std::uint32_t atMs, std::uint8_t byte) { addEvent(Event{atMs, EventKind::keyByte, byte, false, 0, 0}); }

void consoleKey(std::uint32_t atMs, std::uint8_t code, bool extended) {
  addEvent(Event{atMs, EventKind::consoleKey, code, extended, 0, 0});
}

void typeText(std::uint32_t atMs, const char* text) {
  for (std::uint32_t i = 0; text[i] != '\0'; ++i) {
    std::uint8_t c = static_cast<std::uint8_t>(text[i]);
    // The console's Enter code is 13, so "A\n" at 100 ms becomes 65 at 100 and 13 at 101.
    if (c == '\n') c = 13;
    consoleKey(atMs + i, c);
  }
}

void mouseMove(std::uint32_t atMs, std::uint16_t x, std::uint16_t y) {
  addEvent(Event{atMs, EventKind::mouseMove, 0, false, x, y});
}

void mouseButtons(std::uint32_t atMs, std::uint16_t buttons) {
  addEvent(Event{atMs, EventKind::mouseButtons, buttons, false, 0, 0});
}

void mouseClick(std::uint32_t atMs, std::uint16_t x, std::uint16_t y) {
  mouseMove(atMs, x, y);
  mouseButtons(atMs, 1);
  mouseButtons(atMs + 30, 0);
}

void closeWindow(std::uint32_t atMs) { addEvent(Event{atMs, EventKind::closeWindow, 0, false, 0, 0}); }

void setMousePresent(bool present, std::uint16_t buttonCount) {
  machine().mousePresent = present;
  machine().mouseButtonCount = buttonCount;
}

void setAudioPresent(bool present) { machine().audioPresent = present; }

std::uint32_t nowMs() { return detail::nowMsOf(machine()); }
std::uint64_t retraceCount() { return machine().retraces; }
void setVirtualTimeLimitMs(std::uint32_t limitMs) { machine().limitMs = limitMs; }
void setIdleTimeLimitMs(std::uint32_t limitMs) { machine().idleLimitMs = limitMs; }

void setRealTimePacing(bool on) {
  detail::Machine& m = machine();
  m.paced = on;
  // Backdated by the virtual time already run, so switching on at 500 ms does not make the next
  // wait sleep for those 500 ms.
  m.paceOrigin = std::chrono::steady_clock::now() - detail::wallOfUnits(m.units);
}

void setIdlePollObserver(std::function<void(const char* what)> observer) {
  machine().idlePollObserver = std::move(observer);
}

std::size_t pendingEvents() { return machine().script.size() - machine().next; }

} // namespace headless
