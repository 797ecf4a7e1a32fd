#pragma once

#include "number_format.h"
#include "outcome.h"

#include <string_view>

namespace calc {

enum class SizeUnit { GB, TB };

// The megabytes to enter when creating a FAT32 partition of `input` GB:
// the size plus 4 MB for every GB beyond the first. The result may carry a
// fraction. Refuses text that is not a positive number, a size over 32 GB,
// and a size that would come out as zero or negative MB.
Outcome calcfat32(std::string_view input, const NumberFormat& format = {});

// The megabytes to enter when creating an NTFS partition of `input` in
// `unit`: the next whole cylinder (7.84423828125 MB) above the size, cut to
// whole megabytes, plus one. Refuses text that is not a positive number and
// sizes over 2 TB.
Outcome calcntfs(std::string_view input, SizeUnit unit, const NumberFormat& format = {});

} // namespace calc
