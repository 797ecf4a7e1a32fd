// Replaces libstdc++'s default terminate handler for tavrel.exe only. That
// handler prints the uncaught exception's demangled type name to stderr,
// which a window program does not have, and links in the 46 KB demangler
// to do it. Both end the program with std::abort.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler();

void __verbose_terminate_handler()
{
    std::abort();
}

} // namespace __gnu_cxx
