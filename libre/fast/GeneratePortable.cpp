// The self-play generator for any processor of the family.
#define BRIVANE_FAST_NAME(f) f##Portable
#include "libre/fast/GenerateImpl.h"
