// The time of day, behind an interface so tests can fix it.
#pragma once
#include <ctime>

namespace vexal {

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // month and day 1-based
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::time_t Now() = 0;            // seconds since 1970, UTC
  virtual LocalTime Local(std::time_t t) = 0;  // the local calendar time of t
  virtual double MonotonicSeconds() = 0;    // for measuring durations
  LocalTime LocalNow() { return Local(Now()); }
};

Clock& RealClock();

// A clock that stands still until told otherwise.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::time_t t = 0) : now_(t) {}
  std::time_t Now() override { return now_; }
  LocalTime Local(std::time_t t) override;  // UTC: tests must not depend on the zone
  double MonotonicSeconds() override { return static_cast<double>(now_); }
  void Set(std::time_t t) { now_ = t; }
  void Advance(std::time_t seconds) { now_ += seconds; }

 private:
  std::time_t now_;
};

}  // namespace vexal
