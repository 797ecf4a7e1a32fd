#pragma once

#include <string>
#include <string_view>

namespace calc {

// Why a calculation gives no size.
enum class Refusal {
    illegalInput,   // not a number, or not a size a partition can have
    overFat32Limit, // more than FAT32 allows (32 GB)
    overNtfsLimit,  // more than NTFS allows (2 TB)
};

// The text the user is shown for a refusal (UTF-8).
std::string_view refusalMessage(Refusal reason);

// What a calculation gives back: a result text for the result box, or a
// refusal whose text is its message.
class Outcome {
public:
    static Outcome result(std::string text) { return Outcome(std::move(text), false, Refusal::illegalInput); }
    static Outcome refused(Refusal reason) { return Outcome(std::string(refusalMessage(reason)), true, reason); }

    bool isRefusal() const { return refused_; }
    // Only meaningful when isRefusal().
    Refusal refusal() const { return reason_; }
    // The result text, or the refusal's message text (UTF-8).
    const std::string& text() const { return text_; }

private:
    Outcome(std::string text, bool refused, Refusal reason)
        : text_(std::move(text)), refused_(refused), reason_(reason) {}

    std::string text_;
    bool refused_;
    Refusal reason_;
};

} // namespace calc
