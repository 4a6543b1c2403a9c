// The self-play generator for processors that count bits in one instruction: built with it
// allowed, and called only where the processor has it.
#define BRIVANE_FAST_NAME(f) f##Popcount
#include "libre/fast/GenerateImpl.h"
