/*
 * Gives each refusal reason its UTF-8 user message; a value outside the enum gets an empty view.
 */
#include "outcome.h"

namespace calc {

std::string_view refusalMessage(Refusal reason)
{
    switch (reason) {
    case Refusal::illegalInput:
        return "对不起！无法计算！输入值非法！";
    case Refusal::overFat32Limit:
        return "对不起！无法计算！因为容量超过了FAT32文件系统允许的最大容量32GB！";
    case Refusal::overNtfsLimit:
        return "对不起！无法计算！因为容量超过了NTFS文件系统允许的最大容量2TB！";
    }
    return {};
}

} // namespace calc
