// Clock, date, random fraction, number and trimming helpers shared by the whole program.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds since 1970-01-01 00:00:00 UTC: the wall clock read once, at the first call, and
// carried on by the steady clock. It never goes backwards, so durations, ages and time limits
// stay right when the system time is set; a date to write comes from currentDateTime.
int64_t getTimeMillis();

// Whole seconds of the same clock: the stamps of the busy flags, which count as stale after a
// few seconds.
int64_t getTimeSeconds();

// Time passed since a start, counting only the forward steps of the clock it is fed: a clock set
// back during a time limit cannot stretch it.
class ElapsedTime {
  public:
    explicit ElapsedTime(int64_t startMs) : last_(startMs) {}
    // Feeds the clock's reading; returns the milliseconds counted so far.
    int64_t advance(int64_t nowMs) {
        if (nowMs > last_) {
            elapsed_ += nowMs - last_;
        }
        last_ = nowMs;
        return elapsed_;
    }

  private:
    int64_t last_;
    int64_t elapsed_ = 0;
};

// The wait before the next attempt after failedAttempts failed ones in a row: firstMs after the
// first, twice the one before after each further one, never more than longestMs; 0 before any
// failure.
uint32_t doublingWaitMs(uint32_t firstMs, uint32_t longestMs, int failedAttempts);

// The local date and time as strftime "%Y-%m-%d %X" gives it.
std::string currentDateTime();

// rand() scaled by the C library's RAND_MAX: always within [0, 1].
float randZeroToOne();

// The whole text as a float; 0.0 when it is not exactly one number or out of range.
float safeStringToFloat(const std::string& text);
// The same for a double, for limits that a float cannot tell apart (29.9999999 from 30).
double safeStringToDouble(const std::string& text);

// True for a non-empty run of ASCII digits and nothing else.
bool isNumeric(const std::string& text);

// The value of a non-empty run of ASCII digits when it fits a signed 32-bit number.
bool parseDecimalInt32(const std::string& text, int32_t& value);

// Remove every leading and/or trailing character found in chars; return str itself.
std::string& trimString(std::string& str, const std::string& chars);
std::string& leftTrim(std::string& str, const std::string& chars);
std::string& rightTrim(std::string& str, const std::string& chars);

// Removes part from str until no occurrence is left (also ones that form after a removal).
void eraseAllSubStr(std::wstring& str, const std::wstring& part);
