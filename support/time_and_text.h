// Clock, date, random fraction, number and trimming helpers shared by the whole program.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds since 1970-01-01 00:00:00 UTC from the wall clock (moves when the time is set).
int64_t getTimeMillis();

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
