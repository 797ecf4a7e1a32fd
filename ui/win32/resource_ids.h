#pragma once

// Shared by tavrel.rc and the code that loads its resources.
#define IDI_TAVREL 1
