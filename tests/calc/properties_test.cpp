// Properties over many generated inputs; the loops are seeded, so a failure
// repeats.
#include "calc/number.h"
#include "calc/partition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr int rounds = 50000;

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

TEST(Properties, TerabytesAgreeWithTheSameSizeInGigabytes)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> sizeTb(1e-6, 2);
    for (int i = 0; i < rounds; ++i) {
        const std::string inTb = calc::writeNumber(sizeTb(random));
        const std::string inGb = calc::writeNumber(calc::readNumber(inTb).value * 1024);
        ASSERT_EQ(calc::calcntfs(inTb, calc::SizeUnit::TB).text(),
                  calc::calcntfs(inGb, calc::SizeUnit::GB).text()) << inTb;
    }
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
