# The 32-bit Windows program (x86), which also runs on 64-bit and ARM Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
# Doubles in SSE2 registers, as on x64: the x87 unit's excess precision would
# round some results differently, so the same input would show another text.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# Tested on a 32-bit Windows, as on the PCs and rescue systems it is for:
# there a 64-bit piece that crept in would fail to load.
set(wineRunOptions --win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
