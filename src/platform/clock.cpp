// The real clock and the fixed clock of tests.
#include "platform/clock.h"

#include <chrono>

#include "platform/os_primitives.h"

namespace vexal {

namespace {

// Turns C calendar fields into LocalTime and hands out one shared system clock; tm counts years
// from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes year 2024, month 1.
LocalTime FromTm(const std::tm& tm) {
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

class SystemClock : public Clock {
 public:
  std::time_t Now() override { return std::time(nullptr); }
  LocalTime Local(std::time_t t) override { return FromTm(LocalCalendarTime(t)); }
  double MonotonicSeconds() override {
    using namespace std::chrono;
    // Changes to the system time do not move the steady clock, but its starting point is
    // arbitrary: only the difference between two readings means something.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

LocalTime FixedClock::Local(std::time_t t) { return FromTm(UtcCalendarTime(t)); }

Clock& RealClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace vexal
