#include "calc/partition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using calc::Outcome;
using calc::Refusal;
using calc::SizeUnit;

enum class FileSystem { fat32, ntfsGb, ntfsTb };

Outcome calculate(FileSystem fileSystem, std::string_view input, const calc::NumberFormat& format = {})
{
    switch (fileSystem) {
    case FileSystem::fat32:
        return calc::calcfat32(input, format);
    case FileSystem::ntfsGb:
        return calc::calcntfs(input, SizeUnit::GB, format);
    case FileSystem::ntfsTb:
        return calc::calcntfs(input, SizeUnit::TB, format);
    }
    return Outcome::refused(Refusal::illegalInput);
}

struct ResultCase {
    FileSystem fileSystem;
    const char* input;
    const char* result;
};

TEST(Partition, WorkedValuesGiveTheirResultText)
{
    const ResultCase cases[] = {
        {FileSystem::ntfsGb, "1", "1028"},
        {FileSystem::ntfsGb, "10", "10245"},
        {FileSystem::ntfsGb, "20", "20482"},
        {FileSystem::ntfsGb, "50", "51208"},
        // 102400 / 7.844 = 13054.17 -> 13055 cylinders = 102406.53 MB -> 102407
        {FileSystem::ntfsGb, "100", "102407"},
        {FileSystem::ntfsGb, "2048", "2097158"},
        {FileSystem::ntfsGb, "0.001", "8"},
        // exactly 2048 cylinders (16065 MB): the size is not above them, so
        // one more; in TB only the 15-digit GB figure lands on them
        {FileSystem::ntfsGb, "15.6884765625", "16073"},
        {FileSystem::ntfsTb, "0.0153207778930664", "16073"},
        {FileSystem::ntfsGb, "15.68847656", "16066"},
        {FileSystem::ntfsTb, "0.5", "524294"},
        {FileSystem::ntfsTb, "1", "1048579"},
        {FileSystem::ntfsTb, "2", "2097158"},
        {FileSystem::fat32, "1", "1024"},
        {FileSystem::fat32, "0.5", "510"},
        {FileSystem::fat32, "1.3", "1332.4"},
        // 1126.8000000000002 as a double: 15 significant digits, not 17
        {FileSystem::fat32, "1.1", "1126.8"},
        {FileSystem::fat32, "10", "10276"},
        {FileSystem::fat32, "32", "32892"},
        {FileSystem::fat32, " 10 ", "10276"},
        {FileSystem::fat32, "\t10\t", "10276"},
        // typed with a Chinese input method in full-width mode
        {FileSystem::ntfsGb, "\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x90", "102407"},
        {FileSystem::fat32, "\xE3\x80\x80\xEF\xBC\x91\xEF\xBC\x8E\xEF\xBC\x91", "1126.8"},
        {FileSystem::ntfsGb, "1e2", "102407"},
        {FileSystem::ntfsGb, "+100", "102407"},
        {FileSystem::ntfsGb, "100.", "102407"},
        {FileSystem::fat32, ".5", "510"},
        // pasted with no-break spaces, typed with Chinese punctuation
        {FileSystem::fat32, "\xC2\xA0" "10" "\xE2\x80\xAF", "10276"},
        {FileSystem::fat32, "1\xE3\x80\x82" "5", "1538"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = calculate(c.fileSystem, c.input);
        EXPECT_FALSE(outcome.isRefusal()) << outcome.text();
        EXPECT_EQ(outcome.text(), c.result);
    }
}

struct RefusalCase {
    FileSystem fileSystem;
    const char* input;
    Refusal refusal;
};

TEST(Partition, RefusalsComeInTheirOrder)
{
    const RefusalCase cases[] = {
        {FileSystem::fat32, "", Refusal::illegalInput},
        {FileSystem::fat32, "   ", Refusal::illegalInput},
        {FileSystem::fat32, "abc", Refusal::illegalInput},
        {FileSystem::fat32, "12abc", Refusal::illegalInput},
        {FileSystem::fat32, "0", Refusal::illegalInput},
        {FileSystem::fat32, "-5", Refusal::illegalInput},
        {FileSystem::fat32, "32.0001", Refusal::overFat32Limit},
        // not numeric is checked before the limit, however large it looks
        {FileSystem::fat32, "99999abc", Refusal::illegalInput},
        // a FAT32 result at or below zero MB cannot be a partition
        {FileSystem::fat32, "0.001", Refusal::illegalInput},
        {FileSystem::fat32, "0.0038", Refusal::illegalInput},
        // the double nearest 4/1028 GB, whose result is exactly 0 MB
        {FileSystem::fat32, "0.0038910505836575876", Refusal::illegalInput},
        // overlong encodings of '1' (three and four bytes) and of a
        // full-width '1' (four bytes) must not read as 1
        {FileSystem::fat32, "\xE0\x80\xB1", Refusal::illegalInput},
        {FileSystem::fat32, "\xF0\x80\x80\xB1", Refusal::illegalInput},
        {FileSystem::fat32, "\xF0\x8F\xBC\x91", Refusal::illegalInput},
        {FileSystem::fat32, "1e400", Refusal::illegalInput},
        {FileSystem::ntfsGb, "", Refusal::illegalInput},
        {FileSystem::ntfsGb, "   ", Refusal::illegalInput},
        {FileSystem::ntfsGb, "abc", Refusal::illegalInput},
        {FileSystem::ntfsGb, "12abc", Refusal::illegalInput},
        {FileSystem::ntfsGb, "0", Refusal::illegalInput},
        {FileSystem::ntfsGb, "-0", Refusal::illegalInput},
        {FileSystem::ntfsGb, "-5", Refusal::illegalInput},
        {FileSystem::ntfsGb, "2048.5", Refusal::overNtfsLimit},
        {FileSystem::ntfsGb, "1e400", Refusal::illegalInput},
        {FileSystem::ntfsTb, "abc", Refusal::illegalInput},
        {FileSystem::ntfsTb, "-1", Refusal::illegalInput},
        {FileSystem::ntfsTb, "2.001", Refusal::overNtfsLimit},
        {FileSystem::ntfsTb, "3000", Refusal::overNtfsLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = calculate(c.fileSystem, c.input);
        ASSERT_TRUE(outcome.isRefusal()) << outcome.text();
        EXPECT_EQ(outcome.refusal(), c.refusal);
        EXPECT_EQ(outcome.text(), calc::refusalMessage(c.refusal));
    }
}

TEST(Partition, FatResultJustAboveZeroIsShown)
{
    // 0.0039 GB is the first ten-thousandth whose allowance no longer
    // outweighs it; the result is shown as computed, to 15 digits.
    const Outcome outcome = calc::calcfat32("0.0039");
    ASSERT_FALSE(outcome.isRefusal());
    EXPECT_EQ(outcome.text(), "0.00919999999999987");
}

TEST(Partition, RefusalTextsAreExact)
{
    EXPECT_EQ(calc::refusalMessage(Refusal::illegalInput),
              "\xE5\xAF\xB9\xE4\xB8\x8D\xE8\xB5\xB7\xEF\xBC\x81"      // 对不起！
              "\xE6\x97\xA0\xE6\xB3\x95\xE8\xAE\xA1\xE7\xAE\x97\xEF\xBC\x81" // 无法计算！
              "\xE8\xBE\x93\xE5\x85\xA5\xE5\x80\xBC\xE9\x9D\x9E\xE6\xB3\x95\xEF\xBC\x81"); // 输入值非法！
    EXPECT_EQ(calc::refusalMessage(Refusal::overFat32Limit),
              "对不起！无法计算！因为容量超过了FAT32文件系统允许的最大容量32GB！");
    EXPECT_EQ(calc::refusalMessage(Refusal::overNtfsLimit),
              "对不起！无法计算！因为容量超过了NTFS文件系统允许的最大容量2TB！");
}

TEST(Partition, CommaLocaleReadsAndWritesItsSeparator)
{
    const calc::NumberFormat comma{U','};
    EXPECT_EQ(calculate(FileSystem::fat32, "1,3", comma).text(), "1332,4");
    EXPECT_EQ(calculate(FileSystem::ntfsTb, "0,5", comma).text(), "524294");
    // 307,2 GB: a GB figure with a fraction, read back in the same format
    EXPECT_EQ(calculate(FileSystem::ntfsTb, "0,3", comma).text(), "314578");
    EXPECT_TRUE(calculate(FileSystem::fat32, "1.3", comma).isRefusal());
}

} // namespace
