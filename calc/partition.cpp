#include "partition.h"

#include "number.h"

#include <cmath>

namespace calc {
namespace {

constexpr double mbPerGb = 1024;
constexpr double gbPerTb = 1024;

constexpr double fat32LimitGb = 32;
// Room for the file allocation tables, per GB beyond the first.
constexpr double fat32AllowanceMbPerGb = 4;

constexpr double ntfsLimitGb = 2048;
constexpr double ntfsLimitTb = 2;
// One cylinder of the classic disk geometry, 255 heads x 63 sectors x
// 512 bytes, in MB: 16065 / 2048 = 7.84423828125, exact in a double.
constexpr double ntfsStepMb = 255.0 * 63 * 512 / (1024 * 1024);

} // namespace

Outcome calcfat32(std::string_view input, const NumberFormat& format)
{
    const NumberReading reading = readNumber(input, format);
    if (!reading.isNumber() || reading.value <= 0)
        return Outcome::refused(Refusal::illegalInput);
    const double sizeGb = reading.value;
    if (sizeGb > fat32LimitGb)
        return Outcome::refused(Refusal::overFat32Limit);

    const double allowanceMb = (sizeGb - 1) * fat32AllowanceMbPerGb;
    const double resultMb = allowanceMb + mbPerGb * sizeGb;
    // Below about 0.0039 GB the allowance outweighs the size; no partition
    // can be that small.
    if (resultMb <= 0)
        return Outcome::refused(Refusal::illegalInput);
    return Outcome::result(writeNumber(resultMb, format));
}

Outcome calcntfs(std::string_view input, SizeUnit unit, const NumberFormat& format)
{
    const NumberReading reading = readNumber(input, format);
    if (!reading.isNumber() || reading.value <= 0)
        return Outcome::refused(Refusal::illegalInput);
    const double size = reading.value;
    if (unit == SizeUnit::TB && size > ntfsLimitTb)
        return Outcome::refused(Refusal::overNtfsLimit);
    if (size > ntfsLimitGb)
        return Outcome::refused(Refusal::overNtfsLimit);

    double sizeGb = size;
    if (unit == SizeUnit::TB) {
        // The GB figure goes through its 15-digit text, as the user would
        // have typed it in GB, so both units give the same answer. In a
        // format from numberFormatFor, every figure in (0, 2048] reads back.
        sizeGb = readNumber(writeNumber(size * gbPerTb, format), format).value;
    }
    const double sizeMb = sizeGb * mbPerGb;
    const double cylinders = std::trunc(sizeMb / ntfsStepMb) + 1;
    const double resultMb = std::trunc(cylinders * ntfsStepMb) + 1;
    return Outcome::result(writeNumber(resultMb, format));
}

} // namespace calc
