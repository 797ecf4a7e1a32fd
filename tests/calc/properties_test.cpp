// Properties over many generated inputs; the loops are seeded, so a failure
// repeats.
#include "calc/number.h"
#include "calc/partition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr int rounds = 50000;

// The C library's conversions, in the C locale: an oracle that shares no
// code with calc's writeNumber and readNumber. %.15g is the 15-digit rule.
std::string fifteenDigits(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

double readC(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The NTFS answer counted in 512-byte sectors, 2048 to the MB and 16065 to
// the cylinder (every product exact): the first whole cylinder past the
// size, cut to whole MB, plus one.
double ntfsMbCountedInSectors(double sizeGb)
{
    const double sectors = sizeGb * 1024 * 2048;
    const double cylinders = std::floor(sectors / 16065) + 1;
    return std::floor(cylinders * 16065 / 2048) + 1;
}

// A size in GB of a whole number of cylinders, up to 2 TB. Many are
// multiples of a power of two, so their decimals are short enough for
// 15 digits to hold them exactly.
double cylinderBoundaryGb(std::mt19937_64& random)
{
    std::uniform_int_distribution<long> count(1, 267350);
    std::uniform_int_distribution<int> shift(0, 11);
    const int s = shift(random);
    const long cylinders = std::max(1L, count(random) >> s << s);
    return cylinders * 16065.0 / 2048 / 1024;
}

TEST(Properties, WhatReadsAsANumberConvertsAndRoundTrips)
{
    std::mt19937_64 random(20261213);
    const std::string alphabet = "0123456789+-.,eE \t";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 10);
    int numbers = 0;
    for (int i = 0; i < rounds; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += alphabet[pick(random)];
        const auto reading = calc::readNumber(text);
        if (!reading.isNumber())
            continue;
        ++numbers;
        ASSERT_TRUE(std::isfinite(reading.value)) << text;
        const std::string written = calc::writeNumber(reading.value);
        const auto again = calc::readNumber(written);
        ASSERT_TRUE(again.isNumber()) << text << " -> " << written;
        ASSERT_EQ(calc::writeNumber(again.value), written) << text;
    }
    // The alphabet must actually produce numbers, or this proves nothing.
    EXPECT_GT(numbers, rounds / 20);
}

TEST(Properties, NtfsResultIsAWholeNumberJustAboveTheSize)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> sizeGb(1e-6, 2048);
    for (int i = 0; i < rounds; ++i) {
        const double requested = sizeGb(random);
        const std::string input = calc::writeNumber(requested);
        const auto outcome = calc::calcntfs(input, calc::SizeUnit::GB);
        ASSERT_FALSE(outcome.isRefusal()) << input;
        const auto result = calc::readNumber(outcome.text());
        ASSERT_TRUE(result.isNumber()) << outcome.text();
        const double sizeMb = calc::readNumber(input).value * 1024;
        ASSERT_EQ(result.value, std::trunc(result.value)) << input;
        ASSERT_GT(result.value, sizeMb) << input;
        ASSERT_LE(result.value, sizeMb + 9) << input;
    }
}

TEST(Properties, NtfsResultIsTheFirstWholeCylinderPastTheSize)
{
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> sizeGb(1e-6, 2048);
    int onBoundary = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::string input = fifteenDigits(i % 2 ? sizeGb(random) : cylinderBoundaryGb(random));
        const double size = readC(input);
        if (std::fmod(size * 1024 * 2048, 16065) == 0)
            ++onBoundary;
        ASSERT_EQ(calc::calcntfs(input, calc::SizeUnit::GB).text(), fifteenDigits(ntfsMbCountedInSectors(size)))
            << input;
    }
    // Sizes of whole cylinders are where "next above" is easy to get wrong.
    EXPECT_GT(onBoundary, rounds / 10);
}

TEST(Properties, TerabytesCountAsTheirFifteenDigitGigabyteFigure)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> sizeTb(1e-6, 2);
    int roundTripDecides = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::string inTb = fifteenDigits(i % 2 ? sizeTb(random) : cylinderBoundaryGb(random) / 1024);
        const double product = readC(inTb) * 1024;
        const std::string inGb = fifteenDigits(product);
        const double expected = ntfsMbCountedInSectors(readC(inGb));
        if (expected != ntfsMbCountedInSectors(product))
            ++roundTripDecides;
        ASSERT_EQ(calc::calcntfs(inTb, calc::SizeUnit::TB).text(), fifteenDigits(expected)) << inTb;
        ASSERT_EQ(calc::calcntfs(inGb, calc::SizeUnit::GB).text(), fifteenDigits(expected)) << inGb;
    }
    // Sizes where the GB figure's 15 digits change the answer must come up,
    // or this would pass without them.
    EXPECT_GT(roundTripDecides, 0);
}

TEST(Properties, FatResultNeverShrinksAsTheSizeGrows)
{
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> sizeGb(0.004, 32);
    for (int i = 0; i < rounds; ++i) {
        double smaller = sizeGb(random);
        double larger = sizeGb(random);
        if (larger < smaller)
            std::swap(smaller, larger);
        const auto low = calc::calcfat32(calc::writeNumber(smaller));
        const auto high = calc::calcfat32(calc::writeNumber(larger));
        ASSERT_FALSE(low.isRefusal());
        ASSERT_FALSE(high.isRefusal());
        ASSERT_LE(calc::readNumber(low.text()).value, calc::readNumber(high.text()).value)
            << smaller << " " << larger;
    }
}

} // namespace
